/*
 * Drives the card window through the assembled program, with the main window, its menus and its
 * dialogs in place. A test inserts rows through the catalogue connection, writes the files those
 * rows name, opens a card, and then triggers menu actions by object name. Dialogs are answered by
 * handlers kept in one map under the dialog's object name, so a handler has to be in the map
 * before the action that opens its dialog. What is checked is what a user would meet: painted
 * pixels, popups, window titles, the clipboard, and the files and settings left behind.
 */
#include "app/assembledprogramtest.h"
#include "app/programwindows.h"

#include "attachments/ui/frmrtb.h"
#include "core/datafolderowner.h"
#include "core/configfile.h"
#include "core/globals.h"
#include "core/launchers.h"
#include "html/clsreport.h"
#include "core/itemkind.h"
#include "items/ui/programitems.h"
#include "mainwin/ui/mdi.h"
#include "mainwin/ui/cardshowmenus.h"
#include "platform/richtext/richtext.h"
#include "works/workdata.h"
#include "core/ui/itemlistview.h"
#include "platform/ui/modalrunner.h"
#include "support/fakedesktop.h"
#include "support/mainwindowtest.h"
#include "support/widgetfinder.h"
#include "support/windowinput.h"

#include <QAction>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryFile>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>

namespace vl::test {
namespace {

// One paragraph of 9,000 characters: 1,500 numbers of five digits, each with a blank after it.
QByteArray numberedNotes()
{
    // Adding 100000 and keeping the last five digits pads with zeros: 7 becomes 100007 and then
    // "00007". The numbers run from 00000 to 01499 and none repeats, so a piece cut from the text
    // shows where it came from and whether anything was lost.
    QByteArray notes;
    for (int i = 0; i < 1500; ++i)
        notes += QByteArray::number(100000 + i).right(5) + ' ';
    return notes;
}

// The card window in the assembled program: the main window and its menus, the program's window factory
// and every part a card gets.
class CardWindowProgramTest : public AssembledProgramTest
{
protected:
    // The order matters: the base makes the catalogue and its folders, the data folders and the
    // desktop are set next, and only then are the program's windows made, so that they find these
    // in place from the start.
    void SetUp() override
    {
        AssembledProgramTest::SetUp();
        DataFolders.Images = folder(QStringLiteral("images"));
        DataFolders.Documents = folder(QStringLiteral("docs"));
        WorkFolder = folder(QStringLiteral("work"));
        setDesktop(&desktop);
        startProgram();
        frame->showNormal();
        frame->resize(1100, 760);
        // Stands in for a dialog's own modal loop: the dialog is shown, its handler runs to the
        // end, and the dialog is closed. One without a handler is just shown and closed, so a test
        // does not hang on it. A handler may open a second dialog, which comes through here again
        // before the first one returns.
        setModalRunner([this](QDialog &d) {
            d.show();
            const auto answer = modals.find(d.objectName());
            if (answer != modals.end())
                answer->second(d);
            // By QDialog's default, closing a dialog that is still open rejects it, while one its
            // handler has already accepted is hidden by now and keeps its result.
            d.close();
            // As the window manager does: the dialog's parent is active again, and with it its active card.
            frame->activateWindow();
            return d.result();
        });
    }
    // The base goes first because it closes and deletes the windows, which may still use the
    // desktop. The desktop is a member of this fixture, so the pointer to it must be withdrawn
    // before the fixture is destroyed.
    void TearDown() override
    {
        AssembledProgramTest::TearDown();
        setDesktop(nullptr);
        WorkFolder.clear();
    }

    // Creates the folder on the way, and also succeeds when it is there already.
    QString folder(const QString &name) const
    {
        QString path = programFile(name);
        QDir().mkpath(path);
        return path;
    }
    // The id is the one of the connection's latest insert, so it has to be read before another
    // statement runs on it.
    qint32 insert(const QString &sql, const QVariantList &values = {})
    {
        cn.exec(sql, values);
        return qint32(cn.lastInsertId());
    }
    // The row comes first because its id is the file's name: document 7 is the file "7" in the
    // documents folder, without an extension. The order number decides the document's place on the
    // card and may leave gaps.
    qint32 addDocument(qint32 owner, const QString &title, int order, const QByteArray &rtf)
    {
        const qint32 id = insert(QStringLiteral("INSERT INTO Cards (CardTitle, RelatedID, RelatedCat, OrderNbr) "
                                                "VALUES (?, ?, 'Cps', ?)"),
                                 {title, owner, order});
        QFile f(DataFolders.Documents + QLatin1Char('/') + QString::number(id));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rtf);
        return id;
    }
    // A work of the composer with a stored description of the given RTF, and the description's file.
    std::pair<qint32, QString> addDescribedWork(qint32 cps, const QByteArray &rtf)
    {
        const qint32 work =
            insert(QStringLiteral("INSERT INTO Compositions (CompTitle, CpsID) VALUES ('Aida', ?)"), {cps});
        const qint32 card = insert(QStringLiteral("INSERT INTO Cards (CardTitle, RelatedID, RelatedCat, OrderNbr) "
                                                  "VALUES ('Aida', ?, 'Comp', 1)"),
                                   {work});
        // The work and its description's card refer to each other. The card needs the work's id as
        // its owner, so the work is inserted without a description and gets the card's id only
        // here.
        cn.exec(QStringLiteral("UPDATE Compositions SET Descr = ? WHERE CompID = ?"), {card, work});
        EXPECT_TRUE(DataFolderOwner::claim(cn, DataFolders.Documents, nullptr)); // as the start claims it
        const QString file = WorkData::DescriptionFile(DataFolders.Documents, card);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rtf);
        return {work, file};
    }
    // The work editor on the work, from the composer's card as the user opens it.
    void editWork(qint32 cps, qint32 work)
    {
        // A failed ASSERT here leaves only this helper and the calling test runs on. A caller
        // therefore has to check for itself that the editor was reached, for instance by a flag
        // set in a dialog's handler.
        ASSERT_TRUE(openCard(cps, QStringLiteral("Cps")));
        menu("mnuShowComp");
        ItemListView *works = nullptr;
        // Several lists can live under the main window, hidden ones among them. The loop keeps the
        // last one that is both tagged "Comp" and visible, and leaves null if there is none.
        for (ItemListView *lv : frame->findChildren<ItemListView *>())
            works = lv->Tag() == QLatin1String("Comp") && lv->isVisible() ? lv : works;
        ASSERT_TRUE(works);
        works->selectById(work);
        menu("mnuCardCompManageEdit");
    }
    // The card the program opens for the item, made the active child.
    QWidget *openCard(qint32 id, const QString &kind)
    {
        // The short wait lets the event loop finish opening and activating the child before the
        // active one is asked for. The result is null when no child is active.
        OpenCard(id, kind);
        QTest::qWait(20);
        QMdiSubWindow *sub = frame->mdiArea()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    // The entries' states are brought up to date before they are tested, since the action is
    // triggered without its menu being opened. Triggering a disabled QAction does nothing, so
    // without the check a test would go on as if the command had run.
    void menu(const char *item)
    {
        QAction *a = frame->findChild<QAction *>(QString::fromLatin1(item));
        ASSERT_TRUE(a) << item;
        // What opening the menus does first.
        frame->EnableMnuCard();
        frame->cardMenus()->EnableMnuShow();
        ASSERT_TRUE(a->isEnabled()) << item;
        // The connected slots run inside this call, so a dialog the command opens has been
        // answered and closed by the time it returns.
        a->trigger();
        QTest::qWait(10);
    }
    // What the screen shows of the widget: the main window's painted pixels, not a fresh rendering.
    QImage onScreen(QWidget *w)
    {
        // Lets pending paint events through first. The grab takes its offset in the main window's
        // coordinates, hence the mapping of the widget's corner.
        QTest::qWait(30);
        const QPoint at = w->mapTo(frame.data(), QPoint(0, 0));
        return frame->screen()->grabWindow(frame->winId(), at.x(), at.y(), w->width(), w->height()).toImage();
    }
    // The names of the popup menus that open while action runs; each is closed as it comes up.
    static QStringList popupsDuring(const std::function<void()> &action)
    {
        // A menu run with exec() holds action back until it closes, so the closing has to come
        // from a timer, which still fires inside the menu's own event loop.
        QStringList seen;
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&seen] {
            // Popups that are not menus, such as a combo box's list, are neither recorded nor
            // closed.
            if (auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                seen << m->objectName();
                m->close();
            }
        });
        closer.start();
        action();
        // A menu may also open without blocking, or only after action has returned. At 20 ms a
        // tick, this leaves about five more looks.
        QTest::qWait(100);
        return seen;
    }

    // Handed to the program by pointer, so it has to outlive the windows; TearDown sees to that.
    RecordingDesktop desktop;
    // Handlers by the dialog's object name; a later assignment replaces the earlier one. They
    // often capture a test's local variables by reference, which holds because the runner is
    // cleared at the start of the teardown, before closing windows could call them.
    std::map<QString, std::function<void(QDialog &)>> modals;
};

// Pixels darker than the view's background: the text it shows.
int inkPixels(const QImage &image)
{
    // Grey runs from 0 to 255 and 128 is its middle: black strokes count, the pale edges of
    // smoothed letters do not. This needs a light background, as a dark one would count as ink
    // itself.
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++ink;
    return ink;
}

// RTF as the program's own writer makes it, for comparison with RTF typed by hand. The temporary
// file must be opened before it has a name, and the result is read back by that name. A failure
// gives an empty array, which the caller notices as an empty view.
QByteArray writtenByTheProgram(const QString &text)
{
    QTextDocument doc;
    doc.setPlainText(text);
    QTemporaryFile f;
    if (!f.open() || !RichText::saveFile(f.fileName(), doc))
        return {};
    QFile back(f.fileName());
    return back.open(QIODevice::ReadOnly) ? back.readAll() : QByteArray();
}

TEST_F(CardWindowProgramTest, TheDocumentsPanelPaintsTheDocumentWhereverTheCardShowsIt)
{
    const struct
    {
        const char *what;
        QByteArray rtf;
    } documents[] = {
        {"one line the program wrote", writtenByTheProgram(QStringLiteral("A single line of notes"))},
        {"one paragraph by hand", "{\\rtf1\\ansi Notes on the Goldberg Variations.\\par}"},
        {"two paragraphs", "{\\rtf1\\ansi First paragraph.\\par Second paragraph.\\par}"},
    };
    for (const auto &d : documents) {
        SCOPED_TRACE(d.what);
        const qint32 cps = insert(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES ('Bach')"));
        // Both documents carry the same text, so one check serves on the first, on the second and
        // on the way back.
        addDocument(cps, QStringLiteral("Notes"), 1, d.rtf);
        addDocument(cps, QStringLiteral("More"), 2, d.rtf);
        QWidget *card = openCard(cps, QStringLiteral("Cps"));
        ASSERT_TRUE(card);
        auto *view = card->findChild<QTextEdit *>(QStringLiteral("VBARTB1"));
        ASSERT_TRUE(view);
        ASSERT_FALSE(view->toPlainText().isEmpty());
        // Every paragraph shows ink where the view lays it out.
        const auto shows = [&](const char *when) {
            const QImage shot = onScreen(view->viewport());
            const QTextDocument *doc = view->document();
            for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
                // The layout gives a paragraph's place within the document, and taking off the
                // scroll position turns it into a place in the viewport: a paragraph at 300 with
                // the view scrolled by 120 is painted at 180.
                const QRect r = doc->documentLayout()->blockBoundingRect(b).toRect().translated(
                    0, -view->verticalScrollBar()->value());
                // The rectangle is cut to the picture because QImage::copy fills what lies outside
                // with zero pixels, which would count as black ink.
                EXPECT_GT(inkPixels(shot.copy(r & shot.rect())), 10) << when << ", paragraph " << b.blockNumber();
            }
        };
        shows("opened on Documents");
        menu("mnuCardDocForward");
        shows("the next document");
        // Going to another tab and back hides the view and shows it again, so it has to paint the
        // document once more without loading a new one.
        menu("mnuShowWeb");
        menu("mnuShowDoc");
        shows("back from another tab");
        menu("mnuCardDocBack");
        shows("the document before");
        // The next round opens a card of its own, and none from this round should be left to be
        // taken for the active child.
        frame->mdiArea()->closeAllSubWindows();
    }
}

TEST_F(CardWindowProgramTest, TheCardReportPrintsTheDocumentTheCardShows)
{
    const qint32 cps = insert(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES ('Bach')"));
    // The order numbers 1, 5 and 9 leave gaps, so going forward has to find the next document
    // there is, not the one numbered one higher.
    for (const auto &[title, order] : {std::pair{"Life", 1}, {"Works", 5}, {"Letters", 9}})
        addDocument(cps, QString::fromLatin1(title), order, QByteArray("{\\rtf1\\ansi Text of ") + title + "\\par}");
    ASSERT_TRUE(openCard(cps, QStringLiteral("Cps")));
    menu("mnuCardDocForward");
    // Registered before the menu command, which opens this dialog and returns only when it has
    // closed. The option has to be chosen before OK is clicked.
    modals[QStringLiteral("frmReportItem")] = [](QDialog &d) {
        WindowInput::click(d.findChild<QRadioButton *>(QStringLiteral("OptArr(1)")));
        WindowInput::clickButton(d, QStringLiteral("cmdOk"));
    };
    menu("mnuCardDocReport");
    QFile f(clsReport::reportPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("Text of Works")));
    // The card opened on "Life" and was moved on to "Works". A report made from the first
    // document, or from all of them, would fail here.
    EXPECT_FALSE(html.contains(QStringLiteral("Text of Life")));
}

// Disabled until mended: in the assembled card window the works part still names the composer's old name, and
// a viewer made active again does not bring back its chosen zoom entry.
TEST_F(CardWindowProgramTest, TheWorksPanelOpensTheCatalogueUnderTheComposersName)
{
    const qint32 cps =
        insert(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Bach', 'Johann Sebastian')"));
    ASSERT_TRUE(openCard(cps, QStringLiteral("Cps")));
    menu("mnuShowComp");
    QString title;
    modals[QStringLiteral("frmCatMainWks")] = [&title](QDialog &d) { title = d.windowTitle(); };
    menu("mnuCardCompManageCatalog");
    EXPECT_TRUE(title.contains(QStringLiteral("Bach"))) << title.toStdString();
    EXPECT_TRUE(title.endsWith(QStringLiteral(" Catalog"))) << title.toStdString();

    // Renamed while his card is open: the catalogue and the names of its files follow.
    modals[QStringLiteral("frmNewCps_Pfr")] = [](QDialog &d) {
        // The rename goes through the item's own dialog while the card stays open, so the card has
        // to learn of the new name from outside.
        WindowInput::typeInto(d, QStringLiteral("txtArr(0)"), QStringLiteral("Telemann"));
        WindowInput::clickButton(d, QStringLiteral("cmdArr(1)"));
    };
    ASSERT_TRUE(ProgramItems().ModificaItem(ItemKind::Composer, cps, QString()));
    modals[QStringLiteral("frmCatMainWks")] = [&title](QDialog &d) { title = d.windowTitle(); };
    menu("mnuCardCompManageCatalog");
    EXPECT_TRUE(title.contains(QStringLiteral("Telemann"))) << title.toStdString();
    // Needed beside the check before it, since a title naming both the new and the old surname
    // would pass that one.
    EXPECT_FALSE(title.contains(QStringLiteral("Bach"))) << title.toStdString();
}

TEST_F(CardWindowProgramTest, ThePictureViewerOwnsTheZoomBoxAndItsMenuWhileActive)
{
    const qint32 cps = insert(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES ('Bach')"));
    const qint32 image = insert(QStringLiteral("INSERT INTO Images (ImageTitle, RelatedID, RelatedCat, OrderNbr) "
                                               "VALUES ('Portrait', ?, 'Cps', 1)"),
                                {cps});
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // The file is named by the image's id alone, so the format is given outright: without an
    // extension QImage could not tell it from the name.
    ASSERT_TRUE(picture.save(DataFolders.Images + QLatin1Char('/') + QString::number(image), "PNG"));
    // 2400 and 1800 are the picture's 160 by 120 pixels times 15, the same factor that turns
    // pixels into the stored placements tested further down.
    OpenNewFormPic(QStringLiteral("Bach"), QStringLiteral("Portrait"), QString::number(image), 2400, 1800);
    QTest::qWait(20);
    auto *zoom = frame->findChild<QComboBox *>(QStringLiteral("cboPic"));
    ASSERT_TRUE(zoom);
    EXPECT_TRUE(zoom->isEnabled());
    EXPECT_EQ(zoom->count(), 11);
    QMdiSubWindow *viewer = frame->mdiArea()->activeSubWindow();
    ASSERT_TRUE(viewer);
    auto *image1 = viewer->widget()->findChild<QLabel *>(QStringLiteral("Image1"));
    ASSERT_TRUE(image1);
    EXPECT_EQ(popupsDuring([image1] { WindowInput::click(image1, Qt::RightButton, {}, QPoint(10, 10)); }),
              QStringList{QStringLiteral("mnuToolsZoomMenu")});

    // Another window active: the box is emptied and takes no choice; the viewer gets its entry back.
    WindowInput::key(zoom, Qt::Key_Down);
    QTest::qWait(20);
    const int chosen = zoom->currentIndex();
    // An entry other than the first, so that finding it again later shows it was remembered and
    // the box was not merely refilled and left at its start.
    EXPECT_GT(chosen, 0);
    ASSERT_TRUE(openCard(cps, QStringLiteral("Cps")));
    EXPECT_FALSE(zoom->isEnabled());
    EXPECT_EQ(zoom->count(), 0);
    frame->mdiArea()->setActiveSubWindow(viewer);
    QTest::qWait(20);
    EXPECT_TRUE(zoom->isEnabled());
    EXPECT_EQ(zoom->count(), 11);
    EXPECT_EQ(zoom->currentIndex(), chosen);
    // The card opened above is still there when the viewer goes, and the zoom box must again be
    // empty and disabled.
    viewer->close();
    QTest::qWait(20);
    EXPECT_FALSE(zoom->isEnabled());
    EXPECT_EQ(zoom->count(), 0);
}

TEST_F(CardWindowProgramTest, TheCardKeepsAPlacementStoredUnderTheFormerKey)
{
    // A placement is stored as left, top, width and height at 15 units to the pixel:
    // "600;900;7500;6000" gives 40, 60, 500 and 400. The second case stores different numbers
    // under the two keys, so the geometry shows which of them was read.
    const struct
    {
        const char *what;
        const char *former;  // Forms/Item before opening; nullptr for none
        const char *current; // Forms/frmItem before opening; nullptr for none
        QRect placed;        // the card's frame in pixels
    } cases[] = {
        {"only the former key", "600;900;7500;6000", nullptr, QRect(40, 60, 500, 400)},
        {"both keys", "600;900;7500;6000", "300;450;9000;4500", QRect(20, 30, 600, 300)},
    };
    const qint32 cps = insert(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES ('Bach')"));
    const QString forms = QStringLiteral("Forms");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WriteIni(forms, QStringLiteral("Item"), QString::fromLatin1(c.former), ConfigFile);
        // Both keys are written anew in each round, because closing the card in the round before
        // has stored a placement. An empty value stands for no current key.
        WriteIni(forms, QStringLiteral("frmItem"), c.current ? QString::fromLatin1(c.current) : QString(), ConfigFile);
        ASSERT_TRUE(openCard(cps, QStringLiteral("Cps")));
        QMdiSubWindow *sub = frame->mdiArea()->activeSubWindow();
        EXPECT_EQ(sub->geometry(), c.placed);
        sub->close();
        QTest::qWait(10);
        // Closing the card stores its placement under the current key. The window was not moved,
        // so this is the text it was opened from: the former key's in the first case, the current
        // key's in the second.
        EXPECT_EQ(ReadIni(forms, QStringLiteral("frmItem"), ConfigFile),
                  QString::fromLatin1(c.current ? c.current : c.former));
        // The former key is read but neither removed nor rewritten.
        EXPECT_EQ(ReadIni(forms, QStringLiteral("Item"), ConfigFile), QString::fromLatin1(c.former));
    }
}

TEST_F(CardWindowProgramTest, TheRecordingsListCaptionsTakeTheCardsHeaderColours)
{
    const qint32 rec = insert(QStringLiteral("INSERT INTO Rec (RecTitle) VALUES ('Goldberg Variations')"));
    QWidget *card = openCard(rec, QStringLiteral("Rec"));
    ASSERT_TRUE(card);
    // The panel titles carry the header colours.
    const QPalette header = card->findChild<QLabel *>(QStringLiteral("Label1"))->palette();
    // The expected colours are taken from a label of the same card and not written out, so the
    // test holds whatever colours the card is given.
    for (const char *name : {"lblLv(0)", "lblLv(1)"}) {
        const QPalette p = card->findChild<QLabel *>(QString::fromLatin1(name))->palette();
        EXPECT_EQ(p.color(QPalette::Window), header.color(QPalette::Window)) << name;
        EXPECT_EQ(p.color(QPalette::WindowText), header.color(QPalette::WindowText)) << name;
    }
}

TEST_F(CardWindowProgramTest, TheSortDialogSelectsTheRowItMoved)
{
    const qint32 cps = insert(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES ('Bach')"));
    for (const auto &[title, order] : {std::pair{"Life", 1}, {"Works", 2}, {"Letters", 3}})
        addDocument(cps, QString::fromLatin1(title), order, "{\\rtf1\\ansi text\\par}");
    ASSERT_TRUE(openCard(cps, QStringLiteral("Cps")));
    QStringList selected;
    QString current;
    // The rows are copied out as text while the dialog is open, since it is closed when the menu
    // command returns.
    modals[QStringLiteral("frmSort")] = [&](QDialog &d) {
        auto *lv = d.findChild<QTreeWidget *>(QStringLiteral("LV"));
        WindowInput::clickButton(d, QStringLiteral("cmdArr(1)"));
        for (QTreeWidgetItem *i : lv->selectedItems())
            selected << i->text(0);
        // A tree widget keeps its current item apart from its selection, so both are recorded: the
        // moved row has to be the only one selected and also the one the keyboard acts on.
        current = lv->currentItem() ? lv->currentItem()->text(0) : QString();
    };
    menu("mnuCardDocSort");
    EXPECT_EQ(selected, QStringList{QStringLiteral("Life")});
    EXPECT_EQ(current, QStringLiteral("Life"));
}

TEST_F(CardWindowProgramTest, TheDocumentViewShowsTheCardsPopupOnly)
{
    const qint32 cps = insert(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES ('Bach')"));
    addDocument(cps, QStringLiteral("Notes"), 1, "{\\rtf1\\ansi Notes\\par}");
    QWidget *card = openCard(cps, QStringLiteral("Cps"));
    ASSERT_TRUE(card);
    // A text edit receives its mouse input on its viewport, so the click goes there.
    QWidget *viewport = card->findChild<QTextEdit *>(QStringLiteral("VBARTB1"))->viewport();
    const QPoint at(20, 10);
    // The list must hold exactly one name: if the text edit's own context menu came up as well, it
    // would be closed and recorded as a second entry.
    EXPECT_EQ(popupsDuring([&] { WindowInput::click(viewport, Qt::RightButton, {}, at); }),
              QStringList{QStringLiteral("mnuCardDocMenu")});
}

// The description goes from the document editor back to the work editor as a copy of the document, and is
// saved from there on Apply: a long paragraph, shown in parts, is saved as the one paragraph it was.
TEST_F(CardWindowProgramTest, AWorkDescriptionEditedThroughTheWorkEditorKeepsItsLongParagraph)
{
    const qint32 cps = insert(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES ('Verdi')"));
    const QByteArray notes = numberedNotes();
    const auto [work, file] =
        addDescribedWork(cps, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard Opening.\\par\\pard\\fi360 "
                                  + notes + "\\par\\pard Closing.\\par}");
    bool edited = false;
    modals[QStringLiteral("frmRTB")] = [&edited](QDialog &d) {
        auto *text = d.findChild<QTextEdit *>(QStringLiteral("RTB"));
        ASSERT_TRUE(text);
        ASSERT_EQ(text->document()->blockCount(), 3) << "the long paragraph is edited whole";
        // Ctrl+End puts the cursor behind the last paragraph, so the typed text makes it "Closing.
        // X" and leaves the long paragraph untouched.
        WindowInput::key(text, Qt::Key_End, Qt::ControlModifier);
        WindowInput::type(text, QStringLiteral(" X"));
        d.findChild<QAction *>(QStringLiteral("Save"))->trigger();
        edited = true;
    };
    QString copied;
    modals[QStringLiteral("frmNewComposition")] = [&copied](QDialog &d) {
        d.findChild<QTabBar *>(QStringLiteral("TS"))->setCurrentIndex(1);
        // The document editor opens inside this click and its handler above runs to the end, so
        // the view read next already holds the edited description.
        WindowInput::clickButton(d, QStringLiteral("cmdDescrEdit"));
        // The description as the work editor now shows it, copied across the end of the paragraph's first part.
        auto *shown = d.findChild<QTextEdit *>(QStringLiteral("RTBComp"));
        // Block 0 is "Opening."; block 1 is the first part of the long paragraph and block 2 the
        // part that follows it.
        const QTextBlock part = shown->document()->findBlockByNumber(1);
        QTextCursor across(shown->document());
        // A block's length counts its separator, so this lies 19 characters before the end of the
        // part's text. With 20 characters of the next part, the selection spans 40 positions, one
        // of them the separator.
        across.setPosition(part.position() + part.length() - 20);
        across.setPosition(part.next().position() + 20, QTextCursor::KeepAnchor);
        shown->setTextCursor(across);
        WindowInput::key(shown, Qt::Key_C, Qt::ControlModifier);
        copied = QGuiApplication::clipboard()->text();
        WindowInput::clickButton(d, QStringLiteral("cmdSave"));
        WindowInput::clickButton(d, QStringLiteral("cmdClose"));
    };
    editWork(cps, work);
    ASSERT_TRUE(edited);
    // 19 and 20 characters: the break between the parts, which exists only in the view, must not
    // reach the clipboard.
    EXPECT_EQ(copied.size(), 39);
    EXPECT_TRUE(QString::fromLatin1(notes).contains(copied)) << "copied as one paragraph: " << copied.toStdString();

    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // One paragraph end for each of the three paragraphs. Had the parts been saved as paragraphs
    // of their own, there would be more.
    EXPECT_EQ(saved.readAll().count("\\par\r\n"), 3) << "three paragraphs, as before";
    QTextDocument stored;
    ASSERT_TRUE(RichText::loadFile(file, stored));
    EXPECT_EQ(RichText::plainText(stored),
              QStringLiteral("Opening.\r\n") + QString::fromLatin1(notes) + QStringLiteral("\r\nClosing. X"));
    // The work editor shows a description indented; the indent is the view's, not the file's.
    for (QTextBlock b = stored.begin(); b.isValid(); b = b.next())
        EXPECT_EQ(b.blockFormat().leftMargin(), 0) << b.blockNumber();
}

// A description with a paragraph over the editor's limit opens read-only, and the way out its message names works
// for a description: copied into another program, broken there and imported, it is stored as the description it
// was, in shorter paragraphs. (The work window's export, named before, writes the whole work sheet, which came
// back as a description beginning "Title:".)
TEST_F(CardWindowProgramTest, ADescriptionOverTheLimitNamesAWayOutThatGivesTheDescriptionBack)
{
    frmRTB::setParagraphLimitForTests(5000);
    // The limit is set through a static function and would carry over into later tests. The guard
    // passes 0 on every way out, a failed ASSERT included.
    const auto restore = qScopeGuard([] { frmRTB::setParagraphLimitForTests(0); });
    const qint32 cps = insert(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES ('Verdi')"));
    const QByteArray notes = numberedNotes();
    const auto [work, file] = addDescribedWork(
        cps, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard Opening.\\par\\pard " + notes + "\\par}");
    const QString broken = programFile(QStringLiteral("broken.txt"));
    // The other program: the long paragraph broken in two at a blank in its middle.
    QString pasted = QString::fromLatin1(notes);
    // A number and its blank take 6 characters, so index 4499 is the blank after the 750th number.
    // Replacing it leaves paragraphs of 4499 and 4500 characters, both under the limit of 5000
    // that the whole 9000 exceed.
    pasted[4499] = QLatin1Char('\n');
    QString said;
    QString copied;
    bool imported = false;
    modals[QStringLiteral("frmRTB")] = [&](QDialog &d) {
        auto *text = d.findChild<QTextEdit *>(QStringLiteral("RTB"));
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->isReadOnly());
        // Without such a message this gives an empty string, and the checks on its wording fail
        // instead of the access itself.
        said = ui->messages().filter(QStringLiteral("read-only")).value(0);
        // What the message says, through the Edit menu.
        for (const char *name : {"mnuEditSelectAll", "mnuEditCopy"}) {
            QAction *a = d.findChild<QAction *>(QString::fromLatin1(name));
            WindowInput::openMenusOf(a);
            ASSERT_TRUE(a->isEnabled()) << name;
            a->trigger();
        }
        copied = QGuiApplication::clipboard()->text();
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("Opening.\n").toUtf8() + pasted.toUtf8());
        f.close();
        // The file is written and closed and the answer to the file dialog laid ready before File
        // > Open is triggered, which asks for it at once.
        ui->answerFiles({broken});
        QAction *open = d.findChild<QAction *>(QStringLiteral("mnuFileOpen"));
        WindowInput::openMenusOf(open);
        open->trigger();
        // Noted before saving: the view leaves its read-only state only if the imported paragraphs
        // are accepted for editing.
        imported = !text->isReadOnly();
        d.findChild<QAction *>(QStringLiteral("Save"))->trigger();
    };
    modals[QStringLiteral("frmNewComposition")] = [](QDialog &d) {
        d.findChild<QTabBar *>(QStringLiteral("TS"))->setCurrentIndex(1);
        WindowInput::clickButton(d, QStringLiteral("cmdDescrEdit"));
        WindowInput::clickButton(d, QStringLiteral("cmdSave"));
        WindowInput::clickButton(d, QStringLiteral("cmdClose"));
    };
    editWork(cps, work);

    EXPECT_TRUE(said.contains(QStringLiteral("is shown read-only")));
    EXPECT_TRUE(said.contains(QStringLiteral("copy it into another program (Edit > Select all, then Edit > Copy)")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("import the file here with File > Open"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("Export"))) << said.toStdString();
    // The clipboard separates paragraphs with a single line feed, whereas the plain text of the
    // stored file, compared below, has a carriage return and a line feed.
    EXPECT_EQ(copied, QStringLiteral("Opening.\n") + QString::fromLatin1(notes)) << "the whole description";
    EXPECT_TRUE(imported) << "the broken paragraphs are edited";
    QTextDocument stored;
    ASSERT_TRUE(RichText::loadFile(file, stored, nullptr, nullptr, std::numeric_limits<qsizetype>::max()));
    EXPECT_EQ(RichText::plainText(stored),
              QStringLiteral("Opening.\r\n") + QString(pasted).replace(4499, 1, u"\r\n"_qs));
    // "Opening." and the two halves of the long paragraph.
    EXPECT_EQ(stored.blockCount(), 3);
    EXPECT_TRUE(ui->messages().filter(QRegularExpression(QStringLiteral("could not|cannot"))).isEmpty())
        << ui->messages().join(u'|').toStdString();
}

} // namespace
} // namespace vl::test
