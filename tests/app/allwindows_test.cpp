/*
 * Opens the program's windows one after another over a small catalogue and checks that each
 * appears, closes without leftovers and draws its captions uncut. One table of cases drives the
 * tests: each case names the window it expects and holds the call that opens it. The fixture fills
 * the database and folders, starts the program and opens four cards, which have to stay open
 * throughout. Modal windows are seen by a script while the opening call runs; child windows are
 * found afterwards as new subwindows of the main window. A last test compares the table with the
 * factory's own list of windows.
 */
#include "app/assembledprogramtest.h"
#include "app/programwindows.h"

#include "attachments/ui/frmdoclist.h"
#include "attachments/ui/frmsort.h"
#include "card/ui/frmitem.h"
#include "cdlookup/ui/frmfreedbservers.h"
#include "classification/ui/frmclassitem.h"
#include "core/ui/frmcombo.h"
#include "core/ui/frmcoverpreview.h"
#include "core/ui/frmdisclaimer.h"
#include "import/ui/frmbreakup.h"
#include "items/ui/frmsearchcps_pfr.h"
#include "online/adapters/ui/frmallmusicreplace.h"
#include "platform/ui/modalrunner.h"
#include "recording/ui/frmdiscid.h"
#include "recording/ui/frmtracktoworklist.h"

#include "core/globals.h"
#include "core/irtbsavetarget.h"
#include "core/itemkind.h"
#include "core/launchers.h"
#include "core/ui/headerband.h"
#include "html/ui/reportdialogs.h"
#include "mainwin/ui/mdi.h"
#include "platform/desktop/idesktop.h"
#include "support/fakecdrom.h"
#include "support/fakedesktop.h"
#include "support/mainwindowtest.h"
#include "support/modalscripts.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>
#include <optional>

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
    // The factory and the catalogue are held by reference, so a Program is of use only while the
    // fixture that made it lives.
    WindowFactory &windows;
    const SmallCatalogue &data;
    quintptr composerCardHandle; // the composer card as the document editor's caller
    frmItem *composerCard, *customCard;
};

// The child flag decides how a test finds the window: a modal one has come and gone by the time
// open returns, a child one is still there as a new subwindow.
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

// A dialog that needs nothing set, over the composer card's window.
template <typename Dialog>
void runPlain(Program &p)
{
    // The composer card's window is the parent, as it is for the other dialogs the table opens
    // directly.
    Dialog d(p.composerCard->window());
    d.runModal();
}

// The table is built on the first call and shared by the tests. The functions capture nothing and
// take what they need from the Program, so the same table serves a fresh fixture each time, and
// can be read for its names with no program running.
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
             // The handle stands for the composer card as the window that asked for the editor;
             // the opening test makes sure beforehand that it is not 0.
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
        // Dialogs that other windows open, as they open them.
        {"relations of a card", "frmNewRelations", false, [](Program &p) { p.composerCard->Manage_Relations(); }},
        {"relations of a custom item", "frmNewRelations", false, [](Program &p) { p.customCard->Manage_Relations(); }},
        {"report range", "frmReportItem", false,
         [](Program &p) {
             ReportDialogs dialogs;
             dialogs.setOwner(p.composerCard->window());
             dialogs.askDocumentRange(3, 1);
         }},
        {"report settings", "frmReportChecks", false,
         [](Program &p) {
             // A list of three empty rows under four headed columns gives the dialog both columns
             // and rows to offer.
             QStandardItemModel list(3, 4);
             list.setHorizontalHeaderLabels({str("Title"), str("Composer"), str("Performers"), str("Year")});
             ReportDialogs dialogs;
             dialogs.setOwner(p.composerCard->window());
             dialogs.askColumnsAndRows(list);
         }},
        {"web colours", "frmWebColors", false, [](Program &p) { PickHtmlColor(p.composerCard->window(), 0xff); }},
        {"documents of a card", "frmDocList", false,
         [](Program &p) { OpenDocList(p.composerCard->window(), p.data.cps, str("Cps"), str("Bach")); }},
        {"order of documents", "frmSort", false,
         [](Program &p) {
             openSort(p.composerCard->window(), frmSort::Table::Cards, p.data.cps, str("Cps"), str("Bach"));
         }},
        {"classes of an item", "frmClassItem", false,
         [](Program &p) {
             frmClassItem d(p.composerCard->window());
             d.ItemName = str("Bach, Johann Sebastian");
             d.Tipo = str("Cps");
             d.runModal();
         }},
        {"pick from a list", "frmCombo", false,
         [](Program &p) {
             frmCombo d(p.composerCard->window());
             d.Titolo = str("Labels");
             d.TestoLabel1 = str("Choose the label");
             d.TestoLabel2 = str("Labels:");
             d.ArrId = {p.data.label};
             d.ArrString = {str("Sony")};
             d.ask();
         }},
        {"composer search", "frmSearchCps_Pfr", false, runPlain<frmSearchCps_Pfr>},
        {"tracks as works", "frmTrackToWorklist", false,
         [](Program &p) {
             frmTrackToWorklist d(p.composerCard->window());
             d.addComposer(str("Bach, Johann Sebastian"), p.data.cps);
             d.setTitles({str("Aria"), str("Variatio 1")});
             d.runModal();
         }},
        {"disc id", "frmDiscId", false, runPlain<frmDiscId>},
        {"music guide replacement", "frmAllmusicReplace", false, runPlain<frmAllmusicReplace>},
        {"disc lookup servers", "frmFreeDbServers", false, runPlain<frmFreeDbServers>},
        {"text break-up", "frmBreakUp", false,
         [](Program &p) {
             frmBreakUp d(p.composerCard->window());
             d.FilePath = p.data.mediaPath;
             d.runModal();
         }},
        {"cover preview", "frmCoverPreview", false,
         [](Program &p) {
             frmCoverPreview d(p.composerCard->window());
             d.objPicture = QImage(64, 64, QImage::Format_RGB32);
             d.objPicture.fill(Qt::darkCyan);
             d.run();
         }},
        {"notice before an online search", "frmDisclaimer", false,
         [](Program &p) {
             frmDisclaimer d(p.composerCard->window());
             d.Message = str("We are not responsible of the accuracy of the information.");
             d.fIcon = str("Info");
             d.ShowCheck = true;
             execModal(d);
         }},
    };
    return cases;
}

// The program's windows over a small catalogue, with a card of each kind open in the main window.
class AllWindowsTest : public AssembledProgramTest
{
protected:
    // The order matters: the folders have to be set before fill writes files into them, and the
    // rows have to exist before the program starts and the cards open on them.
    void SetUp() override
    {
        AssembledProgramTest::SetUp();
        // From here on the recording desktop takes the program's requests, and the opening test
        // can check that nothing was sent to it.
        setDesktop(&desktop);
        DataFolders.Images = folder(QStringLiteral("Velloran_Images"));
        DataFolders.Documents = folder(QStringLiteral("Velloran_Docs"));
        DataFolders.Labels = folder(QStringLiteral("Velloran_Labels"));
        fill();
        startProgram();
        frame->show();
        QApplication::processEvents();
        // programOver picks cards by position, so this order fixes the composer card at 0 and the
        // custom item's card at 3.
        for (const auto &[id, kind] :
             {std::pair{data.cps, "Cps"}, {data.pfr, "Pfr"}, {data.rec, "Rec"}, {data.user, "UserDef"}}) {
            OpenCard(id, QString::fromLatin1(kind));
            QApplication::processEvents();
        }
        for (QMdiSubWindow *sub : subWindows())
            cards << sub;
        // A wrong count stops the test here, before programOver reaches for the first and the last
        // card without a check.
        ASSERT_EQ(cards.size(), 4);
    }
    // The frame is missing when SetUp stopped early. Closed subwindows are only marked for
    // deletion, so the pending deletions are carried out before the base class takes the program
    // down. The desktop is withdrawn last, because closing windows may still turn to it.
    void TearDown() override
    {
        if (frame)
            frame->mdiArea()->closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AssembledProgramTest::TearDown();
        setDesktop(nullptr);
    }

    // Makes the folder when it is not there yet; one that exists already is left as it is.
    QString folder(const QString &name) const
    {
        QString d = programFile(name);
        QDir().mkpath(d);
        return d;
    }
    // The values have to follow the order of the columns. Columns PfrLname and PfrFname of table
    // Pfr give "INSERT INTO Pfr (PfrLname,PfrFname) VALUES (?,?)". Table and column names go into
    // the statement as text, the values are bound.
    qint32 insert(const QString &table, const QStringList &columns, const QVariantList &values)
    {
        const QStringList marks(columns.size(), QStringLiteral("?"));
        cn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')),
                values);
        return qint32(cn.lastInsertId());
    }
    // The file is closed when the method returns, so its bytes are on hand for whoever reads it
    // next. A failed assertion leaves this method only; the caller goes on and the test is marked
    // as failed.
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
        // Rows that others point to come first, since each insert hands back the id that the later
        // rows store.
        data.cps = insert(u"Cps"_s, L{u"CpsLname"_s, u"CpsFname"_s, u"CpsY"_s},
                          {u"Bach"_s, u"Johann Sebastian"_s, u"1685-1750"_s});
        data.pfr = insert(u"Pfr"_s, L{u"PfrLname"_s, u"PfrFname"_s}, {u"Gould"_s, u"Glenn"_s});
        data.user = insert(u"UserDef"_s, L{u"UserDefTitle"_s}, {u"Keyboard music"_s});
        data.label = insert(u"Labels"_s, L{u"LabelName"_s}, {u"Sony"_s});
        // Takes the lowest support the database already holds, so the test does not depend on a
        // fixed id.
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
        // Six tracks, numbered on across the discs: disc 2, track 1 is named "Variatio 4", from (2
        // - 1) * 3 + 1.
        for (int disc = 1; disc <= 2; ++disc)
            for (int track = 1; track <= 3; ++track)
                insert(u"Tracks"_s, L{u"RecID"_s, u"Disc"_s, u"TrackNbr"_s, u"TrackName"_s, u"TrackLen"_s},
                       {data.rec, disc, track, QStringLiteral("Variatio %1").arg((disc - 1) * 3 + track), u"02:10"_s});
        insert(u"DiscIds"_s, L{u"RecID"_s, u"DiscNbr"_s, u"DiscId"_s}, {data.rec, 1, u"8a0b5f0c"_s});
        insert(u"Relations"_s, L{u"UserDefID"_s, u"ItemID"_s, u"ItemType"_s}, {data.user, data.rec, u"Rec"_s});

        // Images and Cards name their owner through the same three columns; each insert puts its
        // own title column in front, so the title also leads the values.
        const L owner{u"RelatedID"_s, u"RelatedCat"_s, u"OrderNbr"_s};
        data.image = insert(u"Images"_s, L{u"ImageTitle"_s} + owner, {u"Portrait"_s, data.cps, u"Cps"_s, 1});
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        // The file's name is the row's id without an extension, so the format has to be given: Qt
        // could not tell it from the name.
        ASSERT_TRUE(picture.save(DataFolders.Images + u'/' + QString::number(data.image), "PNG"));
        data.doc = insert(u"Cards"_s, L{u"CardTitle"_s} + owner, {u"Notes"_s, data.cps, u"Cps"_s, 1});
        write(DataFolders.Documents + u'/' + QString::number(data.doc),
              "{\\rtf1\\ansi Notes on the Goldberg Variations.\\par}");
        data.web = insert(u"Web"_s, L{u"WebAlias"_s, u"RelatedID"_s, u"RelatedCat"_s, u"WebUrl"_s},
                          {u"Biography"_s, data.cps, u"Cps"_s, u"https://example.org/bach"_s});
        data.mediaFolder = folder(QStringLiteral("Media"));
        data.mediaPath = data.mediaFolder + QStringLiteral("/aria.flac");
        // The length matches the MediaSize stored in the row below. The content is filler, not
        // sound.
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

    // Qt lists subwindows in the order they were created unless asked otherwise, so lists taken at
    // different times can be compared directly.
    QList<QMdiSubWindow *> subWindows() const { return frame->mdiArea()->subWindowList(); }
    // Subwindows of the main window are not top-level widgets, so an open card does not show up
    // here; a dialog left on the screen does.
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
            // The pointer turns null once its subwindow is deleted. The assertion ends this method
            // only, and the calling test carries on with its next case.
            ASSERT_TRUE(card);
            EXPECT_TRUE(now.contains(card.data()));
            EXPECT_TRUE(card->isVisible());
            EXPECT_EQ(card->widget()->objectName(), QStringLiteral("frmItem"));
        }
    }
    // Needs the four cards of SetUp to be open. A card whose widget is not an frmItem comes out as
    // a null pointer.
    Program programOver() const
    {
        return {program->windows(), data, composerCardHandle(), qobject_cast<frmItem *>(cards.value(0)->widget()),
                qobject_cast<frmItem *>(cards.value(3)->widget())};
    }
    // Gives 0 when the card's widget does not implement the save target.
    quintptr composerCardHandle() const
    {
        auto *target = dynamic_cast<IRtbSaveTarget *>(cards.value(0)->widget());
        return target ? RtbCallerHandle(*target) : 0;
    }

    FakeCdRom drives; // none: nothing waits on a disc
    // Has to stay in place until TearDown withdraws it with setDesktop(nullptr).
    RecordingDesktop desktop;
    SmallCatalogue data;
    // In the order SetUp opened them. Guarded pointers, so that a card deleted by some case is
    // noticed instead of being read after its end.
    QList<QPointer<QMdiSubWindow>> cards;
};

// Takes the cases in turn within one running program, so whatever a window leaves behind shows up
// either in its own checks or in a later case.
TEST_F(AllWindowsTest, EveryWindowOfTheFactoryOpensAndClosesOverTheCards)
{
    QStringList shown;
    ModalScripts modals;
    modals.onEvery([&shown](QDialog &d) {
        shown << d.objectName();
        QApplication::processEvents(); // what the window starts once shown runs before it closes
    });
    // One Program serves the whole loop, because its card pointers stay good as long as the four
    // cards remain open, which is checked after each case.
    Program p = programOver();
    ASSERT_NE(p.composerCardHandle, 0u);
    for (const WindowCase &c : windowCases()) {
        SCOPED_TRACE(c.label);
        // Dialog names and messages of the previous case are dropped, so that each case is judged
        // by its own.
        shown.clear();
        ui->clear();
        // The subwindows open before the case. A child window is found as the one that is not
        // among them, and a modal case has to leave the list unchanged.
        const QList<QMdiSubWindow *> before = subWindows();
        c.open(p);
        QApplication::processEvents();
        if (c.child) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(u' ').toStdString();
            QList<QMdiSubWindow *> added = subWindows();
            added.removeIf([&](QMdiSubWindow *s) { return before.contains(s); });
            // A fatal check, since the next line takes the first element; it ends the whole test,
            // not just this case.
            ASSERT_EQ(added.size(), 1);
            QPointer<QMdiSubWindow> sub = added[0];
            EXPECT_EQ(sub->widget()->objectName(), QString::fromLatin1(c.window));
            EXPECT_TRUE(sub->isVisible());
            sub->close();
            QApplication::processEvents();
            // Processing events does not carry out deletions posted by close, so they are sent
            // explicitly. Only then does the empty pointer show that the window was deleted and
            // not merely hidden.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(sub);
        } else {
            // Also fatal, as the first name is read next. It has to be the expected window;
            // dialogs which that one opens in turn may follow it.
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_EQ(shown[0], QString::fromLatin1(c.window)) << shown.join(u' ').toStdString();
            // Compares members and order, so a subwindow that was added, closed or replaced fails
            // the case.
            EXPECT_EQ(subWindows(), before);
        }
        EXPECT_TRUE(visibleDialogs().isEmpty()) << visibleDialogs().join(u' ').toStdString();
        EXPECT_EQ(ui->unexpected(), 0) << ui->messages().join(u'\n').toStdString();
        expectCardsOpen();
    }
    EXPECT_EQ(subWindows().size(), 4);
    // None of the cases may have handed anything to the desktop to open.
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// The room a caption's text needs in the font it is drawn in, and the room its control gives it; a wrapping
// label by the height its text takes at its width.
struct Room
{
    int needs = 0, has = 0;
    // When set, needs and has are heights; otherwise they are widths.
    bool wraps = false;
};

// The text a caption draws: its mnemonic marks taken out, its trailing blanks (no ink to cut) left off.
QString shown(const QString &caption)
{
    QString out = caption;
    // Only blanks at the end go; leading ones take up room in front of the text and still count.
    while (out.endsWith(u' '))
        out.chop(1);
    // Removes each ampersand that no other one follows: "&Save" becomes "Save", and "R&&B" is
    // already "R&B" after this step. Longer runs need the replacement below: "A&&&B" becomes
    // "A&&B" here and "A&B" there.
    out.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return out.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// Gives nothing for a widget that has no caption to measure: an empty one, a rich text label, or a
// kind not handled here. The caller passes over those.
std::optional<Room> roomOf(QWidget &w)
{
    const QFontMetrics fm = w.fontMetrics();
    // Measured as a block, so a caption with line breaks counts with its widest line and not with
    // all lines in a row.
    const auto textWidth = [&fm](const QString &text) { return fm.size(0, shown(text)).width(); };
    if (auto *l = qobject_cast<QLabel *>(&w)) {
        // Font metrics would count the tags of rich text as letters. A label set to plain text is
        // measured even if its text looks like markup, since it draws the tags as they are.
        if (l->text().trimmed().isEmpty() || (Qt::mightBeRichText(l->text()) && l->textFormat() != Qt::PlainText))
            return std::nullopt;
        // The width is fixed and the lines adapt to it, so it is the height that can run short.
        if (l->wordWrap())
            return Room{l->heightForWidth(l->width()), l->height(), true};
        // A label takes an ampersand as a mnemonic mark only when it has a buddy; without one the
        // ampersand is drawn and has to be counted.
        QString text = l->buddy() ? shown(l->text()) : l->text();
        while (text.endsWith(u' '))
            text.chop(1);
        const int m = l->margin();
        int indent = l->indent();
        // A negative indent leaves the choice to the label: half the width of an x when it has a
        // frame, otherwise none.
        if (indent < 0)
            indent = l->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        // The indent takes room only from text held to the left or right edge; centred text has
        // none.
        const bool horizontalIndent = (l->alignment() & (Qt::AlignLeft | Qt::AlignRight)) != 0;
        // The margin counts on both sides, the indent once: a contents width of 100 with margin 2
        // and indent 3 leaves 100 - 4 - 3 = 93 for the text.
        return Room{fm.size(0, text).width(), l->contentsRect().width() - 2 * m - (horizontalIndent ? indent : 0)};
    }
    if (auto *b = qobject_cast<QAbstractButton *>(&w)) {
        if (b->text().trimmed().isEmpty())
            return std::nullopt;
        // Filled by hand, because the method by which a button fills its own option is protected.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        QStyle *style = b->style();
        // The icon shares the contents rectangle with the text, so its width and 4 px more are
        // added to what the text needs: a 16 px icon adds 20.
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        // The contents rectangle leaves out the box that is ticked, so only the part for icon and
        // text is compared; the radio button below works the same way.
        if (qobject_cast<QCheckBox *>(b))
            return Room{textWidth(b->text()) + icon,
                        style->subElementRect(QStyle::SE_CheckBoxContents, &opt, b).width()};
        if (qobject_cast<QRadioButton *>(b))
            return Room{textWidth(b->text()) + icon,
                        style->subElementRect(QStyle::SE_RadioButtonContents, &opt, b).width()};
        if (auto *push = qobject_cast<QPushButton *>(b)) {
            if (push->isFlat() && push->text().isEmpty())
                return std::nullopt;
            return Room{textWidth(b->text()) + icon,
                        style->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width()};
        }
        // Other kinds of button, tool buttons among them, are not measured.
        return std::nullopt;
    }
    if (auto *g = qobject_cast<QGroupBox *>(&w)) {
        if (g->title().trimmed().isEmpty())
            return std::nullopt;
        // The style places the title in the room its own drawing takes, cut at the box's edge.
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title().trimmed();
        opt.lineWidth = 1;
        opt.textAlignment = g->alignment();
        // The check box of a checkable group takes part in the layout of the title, so the style
        // has to be told of it.
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame
                        | (g->isCheckable() ? QStyle::SC_GroupBoxCheckBox : QStyle::SC_None);
        // Asks the style where it would put the title in a box of the given size, with everything
        // else unchanged.
        const auto label = [&](const QRect &rect) {
            opt.rect = rect;
            return g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        };
        // In a box this wide nothing limits the title, so its rectangle shows the full need. The
        // second call uses the real box and keeps only what lies inside it: a title 120 px wide
        // that starts 10 px into a box of 90 has at most 80.
        const QRect whole = label(QRect(0, 0, 100000, g->height()));
        const QRect drawn = label(g->rect()).intersected(g->rect());
        return Room{whole.width(), drawn.width()};
    }
    return std::nullopt;
}

// Every caption of the window and of each page of its tabs that is drawn in less room than its text needs.
QStringList cutCaptions(QWidget &window)
{
    QStringList cut;
    // Measures what is visible at the moment of the call. Pending events run first, so that a page
    // just brought up has its final layout.
    const auto look = [&] {
        QApplication::processEvents();
        for (QWidget *w : window.findChildren<QWidget *>()) {
            if (!w->isVisible())
                continue;
            const std::optional<Room> room = roomOf(*w);
            // Text that fills its room exactly is not cut.
            if (!room || room->needs <= room->has)
                continue;
            // roomOf gives a value only for group boxes, labels and buttons, so the last branch
            // can take a button for granted. A kind added there needs its own branch here.
            const QString text = qobject_cast<QGroupBox *>(w) ? qobject_cast<QGroupBox *>(w)->title()
                               : qobject_cast<QLabel *>(w)    ? qobject_cast<QLabel *>(w)->text()
                                                              : qobject_cast<QAbstractButton *>(w)->text();
            const QString entry = QStringLiteral("%1 \"%2\" in %3 %4 pt (%5 %6 px, has %7)")
                                      .arg(w->objectName(), text, w->font().family())
                                      .arg(w->font().pointSizeF())
                                      .arg(room->wraps ? u"high"_s : u"wide"_s)
                                      .arg(room->needs)
                                      .arg(room->has);
            // A caption outside the tabs is met again on each page; it is listed once.
            if (!cut.contains(entry))
                cut << entry;
        }
    };
    look();
    for (QTabWidget *tabs : window.findChildren<QTabWidget *>()) {
        // The widgets of a page that is not current are hidden and were passed over by the first
        // look, so the pages are brought up one by one.
        if (!tabs->isVisible())
            continue;
        const int was = tabs->currentIndex();
        // Disabled pages are left out, since a user cannot turn to them either.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabEnabled(i)) {
                tabs->setCurrentIndex(i);
                look();
            }
        // Puts the page back that was current, so that measuring leaves the window as it was
        // found.
        tabs->setCurrentIndex(was);
    }
    return cut;
}

// Adds a choice of application font to the fixture; the test runs once for each name in the
// instantiation below.
class CaptionsTest : public AllWindowsTest, public ::testing::WithParamInterface<const char *>
{
protected:
    // The font is set before the base SetUp, so the main window and the cards are already created
    // with it. The parameter is compared as a string view, because comparing two char pointers
    // would compare addresses.
    void SetUp() override
    {
        startFont = QApplication::font();
        // The windows that take the desktop's font, at the platform's own or at the program's dialog font.
        QApplication::setFont(std::string_view(GetParam()) == "platform"
                                  ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                                  : dialogFont());
        AllWindowsTest::SetUp();
    }
    // The windows go first, so that none of them is laid out again when the old font returns.
    void TearDown() override
    {
        AllWindowsTest::TearDown();
        QApplication::setFont(startFont);
    }
    QFont startFont;
};

// Gathers the cut captions of all cases and fails once at the end, so that a single run shows the
// full list for the font.
TEST_P(CaptionsTest, NoCaptionOfAnyWindowIsCut)
{
    QStringList cut, seen;
    ModalScripts modals;
    // Modal windows are measured here, while they are open; once the case's opening call returns
    // they are gone.
    modals.onEvery([&cut, &seen](QDialog &d) {
        seen << d.objectName();
        for (const QString &c : cutCaptions(d))
            cut << d.objectName() + u": "_s + c;
    });
    Program p = programOver();
    for (const WindowCase &c : windowCases()) {
        SCOPED_TRACE(c.label);
        seen.clear();
        const QList<QMdiSubWindow *> before = subWindows();
        c.open(p);
        QApplication::processEvents();
        // The script has already measured a modal window. This check keeps a case from passing
        // when its window never appeared and so nothing was measured.
        if (!c.child) {
            EXPECT_TRUE(seen.contains(QString::fromLatin1(c.window))) << seen.join(u' ').toStdString();
            continue;
        }
        // The script sees dialogs only, so child windows are measured here and closed before the
        // next case.
        for (QMdiSubWindow *sub : subWindows())
            if (!before.contains(sub)) {
                for (const QString &cap : cutCaptions(*sub->widget()))
                    cut << sub->widget()->objectName() + u": "_s + cap;
                sub->close();
            }
        // Carries out the deletions that close only posted, so the next case does not start with
        // windows that are on their way out.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The main window with its cards.
    for (const QString &cap : cutCaptions(*frame))
        cut << frame->objectName() + u": "_s + cap;
    // One message holds every line, each starting with the name of the window the caption belongs
    // to.
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

// The font's name becomes the end of the test's name. GoogleTest takes only letters, digits and
// underscores there, so a new value has to keep to them.
INSTANTIATE_TEST_SUITE_P(Fonts, CaptionsTest, ::testing::Values("program", "platform"),
                         [](const ::testing::TestParamInfo<const char *> &font) { return std::string(font.param); });

// Fails when a window is added to the factory's list and no case opens it. Cases for windows
// outside that list are allowed, such as the dialogs that other windows open. It runs without the
// fixture, as it reads only names.
TEST(AllWindowsCases, EveryWindowTheFactoryCanOpenHasACase)
{
    QSet<QString> covered;
    for (const WindowCase &c : windowCases())
        covered << QString::fromLatin1(c.window);
    // No main window stands behind this factory: canOpen is asked about names alone, and nothing
    // is opened.
    WindowFactory factory;
    // Each listed name is checked twice: the factory has to agree that it can open it, and the
    // table has to hold it. Several cases may share a name, as the four kinds of card do with
    // frmItem.
    for (const QString &name : WindowFactory::openableForms()) {
        EXPECT_TRUE(factory.canOpen(name)) << name.toStdString();
        EXPECT_TRUE(covered.contains(name)) << "no case opens " << name.toStdString();
    }
}

} // namespace
} // namespace vl::test
