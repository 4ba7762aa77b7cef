#include "app/assembledprogramtest.h"
#include "app/programwindows.h"

#include "core/globals.h"
#include "core/irtbsavetarget.h"
#include "core/itemkind.h"
#include "core/launchers.h"
#include "mainwin/ui/mdi.h"
#include "platform/idesktop.h"
#include "support/fakecdrom.h"
#include "support/fakedesktop.h"
#include "support/mainwindowtest.h"
#include "support/modalscripts.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace vl::test {
namespace {

// The rows of a small catalogue that the windows open on.
struct SmallCatalogue
{
    qint32 cps = 0, pfr = 0, rec = 0, user = 0, label = 0, work = 0;
    qint32 image = 0, doc = 0, web = 0, media = 0;
    QString mediaFolder, mediaPath;
    // Items of each kind without cards open, for the card windows themselves.
    qint32 otherCps = 0, otherPfr = 0, otherRec = 0, otherUser = 0;
};

// What a case opens its window with: the program's own factory over the main window, and the catalogue.
struct Program
{
    WindowFactory &windows;
    const SmallCatalogue &data;
    quintptr composerCardHandle; // the composer card as the document editor's caller
};

struct WindowCase
{
    const char *label;  // the trace of the case
    const char *window; // the object name of the window it opens
    bool child;         // a child of the main window (else modal)
    std::function<void(Program &)> open;
};

QString str(const char *s)
{
    return QString::fromLatin1(s);
}

const QList<WindowCase> &windowCases()
{
    static const QList<WindowCase> cases{
        // Every window the factory's canOpen names, through the member that opens it.
        {"input box", "frmInputBox", false,
         [](Program &p) {
             p.windows.inputBox({str("Rename"), str("Rename document"), str("Document title"), 100, str("Notes"),
                                 str("Doc"), str("Rename document"), true});
         }},
        {"character map", "frmChar", false, [](Program &p) { p.windows.charMap(); }},
        {"shared lists", "frmManageFull", false,
         [](Program &p) { p.windows.manageFull(ItemKind::info(ItemKind::Label)->code); }},
        {"classification", "frmClass", false, [](Program &p) { p.windows.manageClass(); }},
        {"key names", "frmKeys", false, [](Program &p) { p.windows.keys(1); }},
        {"disc lookup", "frmFreeDB", false, [](Program &p) { p.windows.freeDb(); }},
        {"web import", "frmImportRecWeb", false,
         [](Program &p) { p.windows.importRecWeb(true, str("Goldberg Variations")); }},
        {"recordings of a work", "frmRecList", false,
         [](Program &p) { p.windows.recList(p.data.work, str("Goldberg Variations")); }},
        {"recording checks", "frmRecCheck", false, [](Program &p) { p.windows.recCheck(); }},
        {"web link", "frmNewWeb", false,
         [](Program &p) { p.windows.newWeb(p.data.cps, str("Cps"), str("Bach"), p.data.web); }},
        {"file properties", "frmFileInfo", false, [](Program &p) { p.windows.fileInfo(p.data.mediaPath); }},
        {"media paths", "frmMediaPath", false,
         [](Program &p) { p.windows.mediaPath({p.data.media}, {p.data.mediaFolder}); }},
        {"main works", "frmCatMainWks", false, [](Program &p) { p.windows.catMainWks(p.data.cps, str("Bach")); }},
        {"catalogue list", "frmCatList", false, [](Program &p) { p.windows.catalogList(); }},
        {"catalogue downloads", "frmDownload", false, [](Program &p) { p.windows.catalogDownloads(); }},
        {"catalogue uploads", "frmUpload", false, [](Program &p) { p.windows.catalogUploads(); }},
        {"document editor", "frmRTB", false,
         [](Program &p) {
             p.windows.rtb({QString::number(p.data.doc), str("Notes"), p.composerCardHandle, true, str("Doc")});
         }},
        {"picture", "frmPic", true,
         [](Program &p) {
             p.windows.pic({str("Bach, Johann Sebastian"), str("Portrait"), QString::number(p.data.image), 120, 120});
         }},
        {"settings", "frmSettings", false, [](Program &p) { p.windows.settings(0); }},
        {"query", "frmQuery", true, [](Program &p) { p.windows.query(); }},
        {"statistics", "frmStat", false, [](Program &p) { p.windows.statistics(); }},
        {"align", "frmAlign", false, [](Program &p) { p.windows.align(); }},
        {"clean-up", "frmCleanup", false, [](Program &p) { p.windows.cleanup(); }},
        {"mass changes", "frmMassChanges", false, [](Program &p) { p.windows.massChanges(str("Work"), p.data.cps); }},
        {"migrate", "frmMigrate", false,
         [](Program &p) { p.windows.Migra(ItemKind::Composer, p.data.cps, str("Bach, Johann Sebastian")); }},
        {"import wizard", "frmImportWiz", true, [](Program &p) { p.windows.importWizard(); }},
        {"batch import", "frmSearchAllCps", false, [](Program &p) { p.windows.searchAllCps(str("Cps")); }},
        {"web pages builder", "frmWeb", false, [](Program &p) { p.windows.webBuilder(); }},
        {"online search", "frmQueryWeb", false, [](Program &p) { p.windows.queryWeb(); }},
        {"item picker", "frmChooseItem", false,
         [](Program &p) {
             p.windows.chooseItem({str("Label"), p.data.label, false});
         }},
        {"quick search", "frmQuick", false, [](Program &p) { p.windows.quickSearch(); }},
        {"music guide", "frmAllmusic", false, [](Program &p) { p.windows.allmusic(); }},
        // The item editors.
        {"composer editor", "frmNewCps_Pfr", false,
         [](Program &p) { p.windows.EditCpsPfr(p.data.cps, str("Cps"), false); }},
        {"performer editor", "frmNewCps_Pfr", false,
         [](Program &p) { p.windows.EditCpsPfr(p.data.pfr, str("Pfr"), false); }},
        {"recording editor", "frmRec", false, [](Program &p) { p.windows.EditRec(p.data.rec, false); }},
        {"custom item editor", "frmNewUserDef", false, [](Program &p) { p.windows.EditUserDef(p.data.user, false); }},
        {"label editor", "frmNewLabel", false, [](Program &p) { p.windows.EditLabel(p.data.label); }},
        {"work editor", "frmNewComposition", false, [](Program &p) { p.windows.EditWork(p.data.cps, p.data.work); }},
        // The card and work windows.
        {"composer card", "frmItem", true, [](Program &p) { p.windows.openCardWindow(p.data.otherCps, str("Cps")); }},
        {"performer card", "frmItem", true, [](Program &p) { p.windows.openCardWindow(p.data.otherPfr, str("Pfr")); }},
        {"recording card", "frmItem", true, [](Program &p) { p.windows.openCardWindow(p.data.otherRec, str("Rec")); }},
        {"custom item card", "frmItem", true,
         [](Program &p) { p.windows.openCardWindow(p.data.otherUser, str("UserDef")); }},
        {"work window", "frmWork", true, [](Program &p) { p.windows.openWorkWindow(p.data.work); }},
    };
    return cases;
}

// The program's windows over a small catalogue, with a card of each kind open in the main window.
class AllWindowsTest : public AssembledProgramTest
{
protected:
    void SetUp() override
    {
        AssembledProgramTest::SetUp();
        setDesktop(&desktop);
        DataFolders.Images = folder(QStringLiteral("Velloran_Images"));
        DataFolders.Documents = folder(QStringLiteral("Velloran_Docs"));
        DataFolders.Labels = folder(QStringLiteral("Velloran_Labels"));
        fill();
        startProgram();
        frame->show();
        QApplication::processEvents();
        for (const auto &[id, kind] :
             {std::pair{data.cps, "Cps"}, {data.pfr, "Pfr"}, {data.rec, "Rec"}, {data.user, "UserDef"}}) {
            OpenCard(id, QString::fromLatin1(kind));
            QApplication::processEvents();
        }
        for (QMdiSubWindow *sub : subWindows())
            cards << sub;
        ASSERT_EQ(cards.size(), 4);
    }
    void TearDown() override
    {
        if (frame)
            frame->mdiArea()->closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AssembledProgramTest::TearDown();
        setDesktop(nullptr);
    }

    QString folder(const QString &name) const
    {
        QString d = programFile(name);
        QDir().mkpath(d);
        return d;
    }
    qint32 insert(const QString &table, const QStringList &columns, const QVariantList &values)
    {
        const QStringList marks(columns.size(), QStringLiteral("?"));
        cn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')),
                values);
        return qint32(cn.lastInsertId());
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
    }

    // A composer, a performer, a custom item and a label; a recording on two discs with tracks, a disc id and
    // a work; a picture, a document and a web link on the composer, a media file on the recording.
    void fill()
    {
        using L = QStringList;
        data.cps = insert(u"Cps"_s, L{u"CpsLname"_s, u"CpsFname"_s, u"CpsY"_s},
                          {u"Bach"_s, u"Johann Sebastian"_s, u"1685-1750"_s});
        data.pfr = insert(u"Pfr"_s, L{u"PfrLname"_s, u"PfrFname"_s}, {u"Gould"_s, u"Glenn"_s});
        data.user = insert(u"UserDef"_s, L{u"UserDefTitle"_s}, {u"Keyboard music"_s});
        data.label = insert(u"Labels"_s, L{u"LabelName"_s}, {u"Sony"_s});
        const qint32 support = cn.scalar(QStringLiteral("SELECT min(SupportID) FROM Supports")).toInt();
        data.rec = insert(u"Rec"_s, L{u"RecTitle"_s, u"LabelID"_s, u"SupportID"_s, u"UnitsNbr"_s},
                          {u"Goldberg Variations"_s, data.label, support, 2});
        data.work = insert(u"Compositions"_s, L{u"CompTitle"_s, u"CpsID"_s, u"InCollection"_s, u"CompNbr"_s},
                           {u"Goldberg Variations"_s, data.cps, 1, u"BWV 988"_s});
        const qint32 onRec = insert(u"CompOnRec"_s, L{u"CompID"_s, u"RecID"_s, u"CpsID"_s, u"Pos"_s},
                                    {data.work, data.rec, data.cps, 1});
        insert(u"CompOnRecPfr"_s, L{u"CompOnRecID"_s, u"PfrID"_s}, {onRec, data.pfr});
        insert(u"CpsOnRec"_s, L{u"RecID"_s, u"CpsID"_s}, {data.rec, data.cps});
        insert(u"PfrOnRec"_s, L{u"RecID"_s, u"PfrID"_s, u"Pos"_s}, {data.rec, data.pfr, 1});
        for (int disc = 1; disc <= 2; ++disc)
            for (int track = 1; track <= 3; ++track)
                insert(u"Tracks"_s, L{u"RecID"_s, u"Disc"_s, u"TrackNbr"_s, u"TrackName"_s, u"TrackLen"_s},
                       {data.rec, disc, track, QStringLiteral("Variatio %1").arg((disc - 1) * 3 + track), u"02:10"_s});
        insert(u"DiscIds"_s, L{u"RecID"_s, u"DiscNbr"_s, u"DiscId"_s}, {data.rec, 1, u"8a0b5f0c"_s});
        insert(u"Relations"_s, L{u"UserDefID"_s, u"ItemID"_s, u"ItemType"_s}, {data.user, data.rec, u"Rec"_s});

        const L owner{u"RelatedID"_s, u"RelatedCat"_s, u"OrderNbr"_s};
        data.image = insert(u"Images"_s, L{u"ImageTitle"_s} + owner, {u"Portrait"_s, data.cps, u"Cps"_s, 1});
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(DataFolders.Images + u'/' + QString::number(data.image), "PNG"));
        data.doc = insert(u"Cards"_s, L{u"CardTitle"_s} + owner, {u"Notes"_s, data.cps, u"Cps"_s, 1});
        write(DataFolders.Documents + u'/' + QString::number(data.doc),
              "{\\rtf1\\ansi Notes on the Goldberg Variations.\\par}");
        data.web = insert(u"Web"_s, L{u"WebAlias"_s, u"RelatedID"_s, u"RelatedCat"_s, u"WebUrl"_s},
                          {u"Biography"_s, data.cps, u"Cps"_s, u"https://example.org/bach"_s});
        data.mediaFolder = folder(QStringLiteral("Media"));
        data.mediaPath = data.mediaFolder + QStringLiteral("/aria.flac");
        write(data.mediaPath, QByteArray(4096, 'a'));
        data.media = insert(
            u"Media"_s,
            L{u"RelatedID"_s, u"RelatedCat"_s, u"MediaTitle"_s, u"MediaFile"_s, u"MediaFolder"_s, u"MediaSize"_s},
            {data.rec, u"Rec"_s, u"Aria"_s, u"aria.flac"_s, data.mediaFolder, 4096});

        data.otherCps = insert(u"Cps"_s, L{u"CpsLname"_s}, {u"Vivaldi"_s});
        data.otherPfr = insert(u"Pfr"_s, L{u"PfrLname"_s}, {u"Argerich"_s});
        data.otherRec = insert(u"Rec"_s, L{u"RecTitle"_s, u"SupportID"_s}, {u"The Four Seasons"_s, support});
        data.otherUser = insert(u"UserDef"_s, L{u"UserDefTitle"_s}, {u"Gifts"_s});
    }

    QList<QMdiSubWindow *> subWindows() const { return frame->mdiArea()->subWindowList(); }
    static QStringList visibleDialogs()
    {
        QStringList out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(w) && w->isVisible())
                out << w->objectName();
        return out;
    }
    // The four cards opened in SetUp are still open, each with its item.
    void expectCardsOpen() const
    {
        const QList<QMdiSubWindow *> now = subWindows();
        for (const QPointer<QMdiSubWindow> &card : cards) {
            ASSERT_TRUE(card);
            EXPECT_TRUE(now.contains(card.data()));
            EXPECT_TRUE(card->isVisible());
            EXPECT_EQ(card->widget()->objectName(), QStringLiteral("frmItem"));
        }
    }
    quintptr composerCardHandle() const
    {
        auto *target = dynamic_cast<IRtbSaveTarget *>(cards.value(0)->widget());
        return target ? RtbCallerHandle(*target) : 0;
    }

    FakeCdRom drives; // none: nothing waits on a disc
    RecordingDesktop desktop;
    SmallCatalogue data;
    QList<QPointer<QMdiSubWindow>> cards;
};

TEST_F(AllWindowsTest, EveryWindowOfTheFactoryOpensAndClosesOverTheCards)
{
    QStringList shown;
    ModalScripts modals;
    modals.onEvery([&shown](QDialog &d) {
        shown << d.objectName();
        QApplication::processEvents(); // what the window starts once shown runs before it closes
    });
    Program p{program->windows(), data, composerCardHandle()};
    ASSERT_NE(p.composerCardHandle, 0u);
    for (const WindowCase &c : windowCases()) {
        SCOPED_TRACE(c.label);
        shown.clear();
        ui->clear();
        const QList<QMdiSubWindow *> before = subWindows();
        c.open(p);
        QApplication::processEvents();
        if (c.child) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(u' ').toStdString();
            QList<QMdiSubWindow *> added = subWindows();
            added.removeIf([&](QMdiSubWindow *s) { return before.contains(s); });
            ASSERT_EQ(added.size(), 1);
            QPointer<QMdiSubWindow> sub = added[0];
            EXPECT_EQ(sub->widget()->objectName(), QString::fromLatin1(c.window));
            EXPECT_TRUE(sub->isVisible());
            sub->close();
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(sub);
        } else {
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_EQ(shown[0], QString::fromLatin1(c.window)) << shown.join(u' ').toStdString();
            EXPECT_EQ(subWindows(), before);
        }
        EXPECT_TRUE(visibleDialogs().isEmpty()) << visibleDialogs().join(u' ').toStdString();
        EXPECT_EQ(ui->unexpected(), 0) << ui->messages().join(u'\n').toStdString();
        expectCardsOpen();
    }
    EXPECT_EQ(subWindows().size(), 4);
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST(AllWindowsCases, EveryWindowTheFactoryCanOpenHasACase)
{
    QSet<QString> covered;
    for (const WindowCase &c : windowCases())
        covered << QString::fromLatin1(c.window);
    WindowFactory factory;
    for (const QString &name : WindowFactory::openableForms()) {
        EXPECT_TRUE(factory.canOpen(name)) << name.toStdString();
        EXPECT_TRUE(covered.contains(name)) << "no case opens " << name.toStdString();
    }
}

} // namespace
} // namespace vl::test
