/*
 * Drives the main window's Card menu, Show menu and card toolbars through child windows whose
 * state the tests set by hand. Each test calls open() first, then hands a child to the frame,
 * fires a menu signal, an action or a frame method, and compares what is enabled, checked or
 * shown. Commands that reach a child are read back from its log, and the tools and cards the main
 * window opens itself are read from the factory. A child's state has to be set before the menu
 * signal, because the enabled items are worked out from it at that moment.
 */
#include "mdicardtest.h"

using namespace Qt::StringLiterals;

namespace vl::test {
namespace {

using C = CardCommand;

// Returning a set makes the later comparisons ignore order, so a row fails only on an item that is
// missing or one too many.
QSet<QString> names(std::initializer_list<const char *> list)
{
    QSet<QString> out;
    for (const char *n : list)
        out << QString::fromLatin1(n);
    return out;
}

// One row of the Card menu's rules: the window, what it shows, the clipboard and the four navigation buttons.
struct CardRow
{
    const char *what;
    const char *form; // nullptr: no child window
    // Left empty, the child keeps the defaults of CardState.
    std::function<void(CardState &)> state;
    // Left empty, the clipboard stays cleared for the row.
    std::function<void()> clipboard;
    // Passed on in this order to ManageImagesDocsTextBox. The first pair drives mnuCardImagesBack
    // and mnuCardImagesForward, the second pair mnuCardDocBack and mnuCardDocForward.
    bool back1, forward1, back2, forward2;
    QSet<QString> expected;
};

void pictureOnClipboard()
{
    QImage img(4, 4, QImage::Format_RGB32);
    // A QImage built from a size starts with uninitialised pixels, so it is filled before use.
    img.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(img);
}

void filesOnClipboard()
{
    // The clipboard takes ownership in setMimeData, so this object must not be deleted here or put
    // on the clipboard twice.
    auto *data = new QMimeData;
    // Only the URL goes on the clipboard; nothing here creates the file.
    data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.mp3"))});
    QGuiApplication::clipboard()->setMimeData(data);
}

// Runs each row on a fresh child and compares the complete set of enabled items, so an item that
// wrongly stays enabled fails the row just as a missing one does.
TEST_F(MdiCardTest, CardMenuFollowsTheRulesOfTheActiveWindow)
{
    // Builds the setter for rows that need nothing but a status. The inner lambda keeps the bare
    // pointer, which is fine for string literals because they live as long as the program; a
    // temporary buffer would dangle by the time the row runs.
    const auto status = [](const char *s) { return [s](CardState &c) { c.Status = QString::fromLatin1(s); }; };
    const std::function<void()> none;
    // What an image panel with images offers before navigation and clipboard items are added. The
    // row with three images joins the forward, clipboard and relation items to it.
    const QSet<QString> imageItems =
        names({"mnuCardImagesCopy", "mnuCardImagesAll", "mnuCardImagesSort", "mnuCardImagesExport",
               "mnuCardImagesAddFile", "mnuCardImagesReplaceFile", "mnuCardImagesRename", "mnuCardImagesRemove"});
    // Back and forward are left out because they follow the button flags, not the number of
    // documents.
    const QSet<QString> docItems =
        names({"mnuCardDocCopy", "mnuCardDocList", "mnuCardDocSort", "mnuCardDocAdd", "mnuCardDocExport",
               "mnuCardDocReport", "mnuCardDocEdit", "mnuCardDocRename", "mnuCardDocRemove"});
    // Neighbouring rows often differ in a single field, so a failure points at the rule for that
    // field. The first row passes true for all four buttons and still expects no navigation item,
    // since without a window the buttons are not carried over to the menu.
    const QList<CardRow> rows{
        // "Add new media" is a heading enabled in the design, which no rule touches without a window.
        {"no child window", nullptr, {}, none, true, true, true, true, names({"mnuCardMediaAdd"})},
        {"documents panel without documents", "frmItem", status("Docs"), none, false, false, false, false,
         names({"mnuCardDocAdd"})},
        {"documents panel with documents", "frmItem",
         [](CardState &c) {
             c.Status = QStringLiteral("Docs");
             c.docCount = 2;
         },
         none, false, false, false, false, docItems},
        {"documents of another panel follow only the buttons", "frmItem",
         [](CardState &c) {
             // Two documents exist, but the status is not Docs, so the copy, list and edit items
             // stay off. Only the two document navigation items come on, from the true flags of
             // the second pair.
             c.Status = QStringLiteral("Web");
             c.docCount = 2;
         },
         none, false, false, true, true, names({"mnuCardDocBack", "mnuCardDocForward", "mnuCardWebAdd"})},
        {"image panel without images", "frmItem",
         [](CardState &c) {
             c.Status = QStringLiteral("Rel");
             c.Panel = true;
         },
         none, true, true, false, false,
         names({"mnuCardImagesBack", "mnuCardImagesForward", "mnuCardImagesAddFile", "mnuCardRelManage"})},
        {"image panel with a picture on the clipboard", "frmItem",
         [](CardState &c) {
             c.Status = QStringLiteral("Rel");
             c.Panel = true;
         },
         pictureOnClipboard, false, false, false, false,
         names({"mnuCardImagesAddFile", "mnuCardImagesAddClip", "mnuCardRelManage"})},
        {"image panel with images and a picture on the clipboard", "frmItem",
         [](CardState &c) {
             c.Status = QStringLiteral("Rel");
             c.Panel = true;
             // With the flags false, true for the images, as on the first of several pictures,
             // forward is expected and back is not. Having images as well as a clipboard picture
             // also adds mnuCardImagesReplaceClip, which the previous row lacks.
             c.imageCount = 3;
         },
         pictureOnClipboard, false, true, false, false,
         imageItems
             | names({"mnuCardImagesForward", "mnuCardImagesAddClip", "mnuCardImagesReplaceClip", "mnuCardRelManage"})},
        {"hidden image panel", "frmItem",
         [](CardState &c) {
             // Panel is not set here, and that alone outweighs three images, a clipboard picture
             // and both image buttons: none of the image items is expected.
             c.Status = QStringLiteral("Rel");
             c.imageCount = 3;
         },
         pictureOnClipboard, true, true, false, false, names({"mnuCardRelManage"})},
        {"works panel without works", "frmItem", status("Comp"), none, false, false, false, false,
         names({"mnuCardCompManageAdd", "mnuCardCompManageCatalog", "mnuCardCompManageRefresh"})},
        {"a selected work not on a recording", "frmItem",
         [](CardState &c) {
             c.Status = QStringLiteral("Comp");
             c.lv1Count = 4;
             c.hasSelectedWork = true;
         },
         none, false, false, false, false,
         names({"mnuCardCompManageAdd", "mnuCardCompManageCatalog", "mnuCardCompManageRefresh",
                "mnuCardCompManageReport", "mnuCardCompManageMassiveChanges", "mnuCardCompManageEdit",
                "mnuCardCompManageRemove", "mnuCardCompManageShowAsCard"})},
        {"a selected work on a recording", "frmItem",
         [](CardState &c) {
             c.Status = QStringLiteral("Comp");
             c.lv1Count = 4;
             c.hasSelectedWork = true;
             // The only difference from the row above, and it adds mnuCardCompManageOnRec.
             c.selectedWorkInCollection = true;
         },
         none, false, false, false, false,
         names({"mnuCardCompManageAdd", "mnuCardCompManageCatalog", "mnuCardCompManageRefresh",
                "mnuCardCompManageReport", "mnuCardCompManageMassiveChanges", "mnuCardCompManageEdit",
                "mnuCardCompManageRemove", "mnuCardCompManageShowAsCard", "mnuCardCompManageOnRec"})},
        {"recordings listed, none selected", "frmItem",
         [](CardState &c) {
             c.Status = QStringLiteral("Rec");
             c.lv3Count = 2;
         },
         none, false, false, false, false, names({"mnuCardRecRefresh", "mnuCardRecReport"})},
        {"a selected recording", "frmItem",
         [](CardState &c) {
             c.Status = QStringLiteral("Rec");
             c.lv3Count = 2;
             // The tag is what marks a recording as selected; with it mnuCardRecGoto joins the
             // refresh and report items.
             c.selectedRecordingTag = QStringLiteral("5");
         },
         none, false, false, false, false, names({"mnuCardRecRefresh", "mnuCardRecReport", "mnuCardRecGoto"})},
        {"media panel, files on the clipboard", "frmItem", status("Media"), filesOnClipboard, false, false, false,
         false, names({"mnuCardMediaAdd", "mnuCardMediaAddFind", "mnuCardMediaAddPaste", "mnuCardMediaRefresh"})},
        {"a selected media file that is missing", "frmItem",
         [](CardState &c) {
             c.Status = QStringLiteral("Media");
             c.lv5Count = 1;
             c.hasSelectedMedia = true;
             // A ghosted file loses mnuCardMediaOpen and mnuCardMediaProperties, as the next row
             // shows by leaving this flag out. Rename, remove and explore stay available.
             c.selectedMediaGhosted = true;
         },
         none, false, false, false, false,
         names({"mnuCardMediaAdd", "mnuCardMediaAddFind", "mnuCardMediaRefresh", "mnuCardMediaUpdate",
                "mnuCardMediaRename", "mnuCardMediaRemove", "mnuCardMediaReport", "mnuCardMediaExplore"})},
        {"a selected media file that is there", "frmItem",
         [](CardState &c) {
             c.Status = QStringLiteral("Media");
             c.lv5Count = 1;
             c.hasSelectedMedia = true;
         },
         none, false, false, false, false,
         names({"mnuCardMediaAdd", "mnuCardMediaAddFind", "mnuCardMediaRefresh", "mnuCardMediaUpdate",
                "mnuCardMediaRename", "mnuCardMediaRemove", "mnuCardMediaReport", "mnuCardMediaExplore",
                "mnuCardMediaOpen", "mnuCardMediaProperties"})},
        {"web links listed, none selected", "frmItem",
         [](CardState &c) {
             c.Status = QStringLiteral("Web");
             c.lv6Count = 1;
         },
         none, false, false, false, false, names({"mnuCardWebAdd", "mnuCardWebReport"})},
        {"a selected web link", "frmItem",
         [](CardState &c) {
             c.Status = QStringLiteral("Web");
             c.lv6Count = 1;
             c.hasSelectedWebLink = true;
         },
         none, false, false, false, false,
         names({"mnuCardWebAdd", "mnuCardWebReport", "mnuCardWebEdit", "mnuCardWebRemove", "mnuCardWebOpen"})},
        {"relations listed", "frmItem",
         [](CardState &c) {
             c.Status = QStringLiteral("Rel");
             // The count alone is enough for mnuCardRelGoTo. Web links differ: there the open item
             // also needs hasSelectedWebLink.
             c.lv7Count = 2;
         },
         none, false, false, false, false, names({"mnuCardRelManage", "mnuCardRelReport", "mnuCardRelGoTo"})},
        {"recording contents, artists list focused", "frmItem",
         [](CardState &c) {
             c.Status = QStringLiteral("RecContents");
             c.activeControlName = QStringLiteral("LvRec");
             // The control name is the same in the next row, so the index is what tells the lists
             // apart. Without it mnuCardRecContentsGoTo is off although lvRec1Count is still 2.
             c.activeControlIndex = 1;
             c.lvRec1Count = 2;
         },
         none, false, false, false, false,
         names({"mnuCardRecContentsRefresh", "mnuCardRecContentsManage", "mnuCardRecContentsGoTo",
                "mnuCardRecContentsReport"})},
        {"recording contents, another list focused", "frmItem",
         [](CardState &c) {
             c.Status = QStringLiteral("RecContents");
             c.activeControlName = QStringLiteral("LvRec");
             c.lvRec1Count = 2;
         },
         none, false, false, false, false,
         names({"mnuCardRecContentsRefresh", "mnuCardRecContentsManage", "mnuCardRecContentsReport"})},
        {"work window, sheet focused", "frmWork",
         [](CardState &c) {
             // Has no effect in a work window: mnuCardDocAdd, which the same status enables in
             // frmItem, is not expected. The focused control decides instead.
             c.Status = QStringLiteral("Docs");
             c.activeControlName = QStringLiteral("RTB");
         },
         none, false, false, false, false, names({"mnuCardWorkCardEdit", "mnuCardWorkCardExport"})},
        {"work window, recordings focused", "frmWork",
         [](CardState &c) {
             c.activeControlName = QStringLiteral("LV");
             // With the list focused but this count left at its default, the next row expects no
             // item at all.
             c.lv3Count = 1;
         },
         none, false, false, false, false, names({"mnuCardWorkCardGoto"})},
        {"work window, empty recordings focused",
         "frmWork",
         [](CardState &c) { c.activeControlName = QStringLiteral("LV"); },
         none,
         false,
         false,
         false,
         false,
         {}},
        {"picture window", "frmPic",
         [](CardState &c) {
             // Status, panel and image count would enable many items in frmItem. A picture window
             // offers only the document navigation, and the image buttons are ignored even though
             // their flags are true.
             c.Status = QStringLiteral("Docs");
             c.Panel = true;
             c.imageCount = 2;
         },
         none, true, true, true, true, names({"mnuCardDocBack", "mnuCardDocForward"})},
    };
    open();
    for (const CardRow &row : rows) {
        SCOPED_TRACE(row.what);
        // The clipboard is shared by the whole application, so a picture left by one row would
        // enable paste items in the next.
        QGuiApplication::clipboard()->clear();
        if (row.clipboard)
            row.clipboard();
        // The child is built even for the row without a window, but then it is never activated, so
        // the frame does not see it as active.
        MdiCardChild child(row.form ? QString::fromLatin1(row.form) : QString(), QStringLiteral("1#Cps"));
        if (row.state)
            row.state(child.state);
        if (row.form)
            frame->childActivated(child);
        frame->ManageImagesDocsTextBox(QString(), QString(), row.back1, row.forward1, row.back2, row.forward2);
        // Emitting the signal runs the menu's refresh without opening the menu, which would need
        // user input to close.
        emit frame->findChild<QMenu *>(QStringLiteral("mnuCard"))->aboutToShow();
        EXPECT_EQ(enabledCardItems(), row.expected);
        // The child is destroyed at the end of this pass, so the frame has to let go of it first.
        // This also makes the next row start without an active window.
        frame->childClosed(child);
    }
    // Submenu headings stay open to browse.
    EXPECT_TRUE(enabled(QStringLiteral("mnuCardComp")));
    EXPECT_TRUE(enabled(QStringLiteral("mnuCardImagesReplace")));
}

// Triggers menu items directly and checks which member of the active child each one reaches, then
// covers the items that the main window handles through the factory.
TEST_F(MdiCardTest, CardItemsRunTheirMembersOnTheActiveWindow)
{
    open();
    MdiCardChild card(QStringLiteral("frmItem"), QStringLiteral("3#Cps"));
    activate(card);
    const std::pair<const char *, const char *> rows[] = {
        {"mnuCardImagesReplaceFile", "ImportImageFromFile replace"},
        {"mnuCardImagesAddClip", "PasteImageFromClipboard"},
        {"mnuCardImagesCopy", "CopyImage"},
        {"mnuCardDocCopy", "CopyDocText"},
        {"mnuCardDocReport", "MakeReport"},
        {"mnuCardCompManageAdd", "New_Work"},
        {"mnuCardMediaAddPaste", "ImportMediaFromClipboard"},
        {"mnuCardRecContentsManage", "ModificaItem"},
        {"mnuCardWorkCardGoto", "GoToCard"},
    };
    for (const auto &[item, member] : rows) {
        // Emptied for each item so that the comparison below proves exactly one call was made, not
        // merely that the expected one is among several.
        card.log.clear();
        QAction *a = action(QString::fromLatin1(item));
        ASSERT_TRUE(a) << item;
        // A disabled QAction ignores trigger(), and the child's default state would leave many of
        // these items off.
        a->setEnabled(true);
        a->trigger();
        EXPECT_EQ(card.log, QStringList{QString::fromLatin1(member)}) << item;
    }
    // The steps the main window runs itself: the recordings of a work, a recording's card, the mass changes.
    card.state.selectedWorkTag = QStringLiteral("42");
    card.state.selectedWorkText = QStringLiteral("Mass in B minor");
    card.state.selectedRecordingTag = QStringLiteral("9");
    // The recording that the list hands back. It is what makes mnuCardCompManageOnRec open 17#Rec.
    factory.recListAnswer = 17;
    for (const char *item : {"mnuCardCompManageOnRec", "mnuCardRecGoto", "mnuCardCompManageMassiveChanges"}) {
        action(QString::fromLatin1(item))->setEnabled(true);
        action(QString::fromLatin1(item))->trigger();
    }
    // The work's tag 42 and its text go to frmRecList, while the 3 given to frmMassChanges comes
    // from the card's own tag, 3#Cps. mnuCardRecGoto opens no tool.
    EXPECT_EQ(factory.tools, (QStringList{u"frmRecList 42 Mass in B minor"_s, u"frmMassChanges Work 3"_s}));
    // The order follows the loop: 17 from the list's answer, then 9 from selectedRecordingTag.
    EXPECT_EQ(factory.opened, (QStringList{u"17#Rec"_s, u"9#Rec"_s}));

    // With no active window nothing runs and nothing fails.
    frame->childClosed(card);
    // The card object outlives its closing here, so a command still sent to it would show up in
    // this log.
    card.log.clear();
    action(QStringLiteral("mnuCardDocReport"))->trigger();
    EXPECT_TRUE(card.log.isEmpty());
}

// Checks the order of two log entries: the popup's closing mark must come before the command
// chosen in it. A command run straight from the trigger would be logged first.
TEST_F(MdiCardTest, ADialogCommandFromACardPopupRunsAfterThePopupClosed)
{
    open();
    MdiCardChild card(QStringLiteral("frmItem"), QStringLiteral("3#Cps"));
    activate(card);
    // Needed for the refresh inside the popup to enable mnuCardCompManageAdd; otherwise the
    // trigger in the timer would do nothing.
    card.state.Status = QStringLiteral("Comp");
    QAction *add = action(QStringLiteral("mnuCardCompManageAdd"));
    auto *menu = frame->findChild<QMenu *>(QStringLiteral("mnuCardCompMenu"));
    ASSERT_TRUE(add && menu);

    // Plays one popup from start to end. With choose false it is closed without picking an item.
    const auto popup = [&](bool choose) {
        // Queued before the popup opens, because the callback can run only once an event loop is
        // turning, which happens while the menu is up. The choice is copied, so the callback does
        // not depend on this lambda's parameter.
        QTimer::singleShot(0, frame, [&, choose] {
            if (choose)
                add->trigger();
            card.log << QStringLiteral("popup closed");
            menu->close();
        });
        RunCardPopup(card,
                     [&] {
                         // The items are refreshed before the menu is shown, so the popup and the
                         // trigger both see the state of this card.
                         frame->EnableMnuCard();
                         frame->ShowCardPopup(CardMenu::CardComp);
                     },
                     {C::New_Work, C::Edit_Work, C::Manage_Catalog});
    };
    popup(true);
    EXPECT_EQ(card.log, (QStringList{u"popup closed"_s, u"New_Work"_s}));
    // A popup dismissed without a choice leaves the menu bar running its items at once.
    card.log.clear();
    popup(false);
    // Outside a popup the command must reach the log during this call, as no event loop runs
    // before the check.
    add->trigger();
    EXPECT_EQ(card.log, (QStringList{u"popup closed"_s, u"New_Work"_s}));
    // Both outlive the popup call, so they must be back at rest: a leftover would affect commands
    // run later.
    EXPECT_FALSE(CardPopupActive);
    EXPECT_FALSE(PendingCommand.has_value());
}

// First checks which panels each kind of card offers, then that choosing a panel loads it once and
// moves the mark.
TEST_F(MdiCardTest, ShowMenuFollowsTheKindAndSwitchesThePanelOnce)
{
    open();
    // The part of the tag after # decides the panels. Cps offers works and recordings, Pfr drops
    // works, Rec replaces both with its contents, and UserDef has none of the three.
    const struct
    {
        const char *form;
        const char *tag;
        QSet<QString> expected;
    } rows[] = {
        {"frmItem", "1#Cps",
         names({"mnuShowDoc", "mnuShowComp", "mnuShowRec", "mnuShowWeb", "mnuShowMedia", "mnuShowRel"})},
        {"frmItem", "1#Pfr", names({"mnuShowDoc", "mnuShowRec", "mnuShowWeb", "mnuShowMedia", "mnuShowRel"})},
        {"frmItem", "1#Rec", names({"mnuShowDoc", "mnuShowWeb", "mnuShowMedia", "mnuShowRel", "mnuShowRecContents"})},
        {"frmItem", "1#UserDef", names({"mnuShowDoc", "mnuShowWeb", "mnuShowMedia", "mnuShowRel"})},
        {"frmWork", "1#Work", {}},
        {nullptr, "", {}},
    };
    const QStringList show{u"mnuShowDoc"_s,   u"mnuShowComp"_s, u"mnuShowRec"_s,        u"mnuShowWeb"_s,
                           u"mnuShowMedia"_s, u"mnuShowRel"_s,  u"mnuShowRecContents"_s};
    auto *menu = frame->findChild<QMenu *>(QStringLiteral("mnuShow"));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.tag);
        MdiCardChild child(QString::fromLatin1(row.form ? row.form : ""), QString::fromLatin1(row.tag));
        if (row.form)
            frame->childActivated(child);
        emit menu->aboutToShow();
        // Only the seven panel items are gathered, so anything else in the Show menu cannot
        // disturb the comparison.
        QSet<QString> on;
        for (const QString &n : show)
            if (enabled(n))
                on << n;
        EXPECT_EQ(on, row.expected);
        frame->childClosed(child);
    }

    MdiCardChild card(QStringLiteral("frmItem"), QStringLiteral("2#Cps"));
    card.state.Status = QStringLiteral("Docs");
    activate(card);
    // Takes the mark from the card's status, here Docs, without any item being triggered.
    frame->CheckMnuShow();
    EXPECT_TRUE(action(QStringLiteral("mnuShowDoc"))->isChecked());
    // Refreshes the enabled items for this card, so that the trigger on the next line is not
    // ignored.
    emit menu->aboutToShow();
    action(QStringLiteral("mnuShowRec"))->trigger();
    EXPECT_EQ(card.log, (QStringList{u"InvertiColoriLinguette2"_s, u"LoadRecordings"_s}));
    QStringList checked;
    for (const QString &n : show)
        if (action(n)->isChecked())
            checked << n;
    // A single entry shows that the mark on mnuShowDoc went away when the new one was set.
    EXPECT_EQ(checked, QStringList{u"mnuShowRec"_s});
    // Showing the panel already shown changes nothing, not even the marks.
    card.log.clear();
    // Triggering a checkable QAction outside an exclusive group flips its mark, so a handler that
    // merely returned early could leave the shown panel unmarked. Hence the check on the mark as
    // well as on the log.
    action(QStringLiteral("mnuShowRec"))->trigger();
    EXPECT_TRUE(card.log.isEmpty());
    EXPECT_TRUE(action(QStringLiteral("mnuShowRec"))->isChecked());
    // A Cps card does not offer this panel, so the item has to be enabled by hand before it can be
    // triggered.
    action(QStringLiteral("mnuShowRecContents"))->setEnabled(true);
    action(QStringLiteral("mnuShowRecContents"))->trigger();
    EXPECT_EQ(card.log, (QStringList{u"InvertiColoriLinguette3"_s, u"SetStatus3"_s}));
    EXPECT_TRUE(action(QStringLiteral("mnuShowRecContents"))->isChecked());
    EXPECT_FALSE(action(QStringLiteral("mnuShowRec"))->isChecked());
    // A work window has no panel: the marks stay.
    MdiCardChild work(QStringLiteral("frmWork"), QStringLiteral("4#Work"));
    activate(work);
    frame->CheckMnuShow();
    EXPECT_TRUE(action(QStringLiteral("mnuShowRecContents"))->isChecked());
}

// Covers the position texts and navigation buttons, first without a card, then after everything is
// switched off, and last with a card receiving the commands.
TEST_F(MdiCardTest, CardToolbarsShowTheActiveCardsPositions)
{
    open();
    auto *txtImage = frame->findChild<QLineEdit *>(QStringLiteral("txtImage"));
    auto *txtDoc = frame->findChild<QLineEdit *>(QStringLiteral("txtDoc"));
    ASSERT_TRUE(txtImage && txtDoc);
    EXPECT_TRUE(txtImage->isReadOnly());
    for (const char *key : {"Back1", "Forward1", "Back2", "Forward2"})
        EXPECT_FALSE(enabled(QString::fromLatin1(key))) << key;
    EXPECT_TRUE(enabled(QStringLiteral("Images")));
    EXPECT_TRUE(enabled(QStringLiteral("Docs")));

    // Only a text that is exactly -1 is shown as blank. The last row guards against matching by
    // prefix: -10 and -1 of 2 both start with -1 and must appear unchanged.
    const struct
    {
        const char *image, *doc, *shownImage, *shownDoc;
    } texts[] = {{"-1", "-1", "", ""}, {"2 of 5", "-1", "2 of 5", ""}, {"-10", "-1 of 2", "-10", "-1 of 2"}};
    for (const auto &t : texts) {
        frame->EnableTbrsCard();
        // The flags true, false, false, true differ within each pair and between the pairs, so
        // swapped buttons or swapped toolbars would fail the checks below.
        frame->ManageImagesDocsTextBox(QString::fromLatin1(t.image), QString::fromLatin1(t.doc), true, false, false,
                                       true);
        EXPECT_EQ(txtImage->text(), QString::fromLatin1(t.shownImage));
        EXPECT_EQ(txtDoc->text(), QString::fromLatin1(t.shownDoc));
        EXPECT_TRUE(enabled(QStringLiteral("Back1")));
        EXPECT_FALSE(enabled(QStringLiteral("Forward1")));
        EXPECT_FALSE(enabled(QStringLiteral("Back2")));
        EXPECT_TRUE(enabled(QStringLiteral("Forward2")));
    }
    // Marked first so that its clearing can be seen. The two text fields likewise still hold the
    // values of the last row.
    action(QStringLiteral("mnuShowDoc"))->setChecked(true);
    frame->DisableAllTbrButtons();
    EXPECT_TRUE(txtImage->text().isEmpty());
    EXPECT_TRUE(txtDoc->text().isEmpty());
    EXPECT_FALSE(action(QStringLiteral("mnuShowDoc"))->isChecked());
    for (const char *key : {"Images", "Docs", "Back1", "Forward1", "Back2", "Forward2"})
        EXPECT_FALSE(enabled(QString::fromLatin1(key))) << key;

    // The navigation buttons run their items on the active card.
    MdiCardChild card(QStringLiteral("frmItem"), QStringLiteral("3#Cps"));
    activate(card);
    // The buttons were switched off above and a disabled action ignores trigger(), so the toolbars
    // are enabled again first.
    frame->EnableTbrsCard();
    action(QStringLiteral("Forward1"))->trigger();
    action(QStringLiteral("Back2"))->trigger();
    EXPECT_EQ(card.log, (QStringList{u"NextImage"_s, u"PreviousDoc"_s}));
}

// Checks the built toolbars against the tables that describe them, so a new table entry is covered
// without changing the test.
TEST_F(MdiCardTest, TwoRowsOfToolbarsWithTheirButtons)
{
    open();
    for (const MdiToolbar &t : mdiToolbars())
        EXPECT_TRUE(frame->findChild<QToolBar *>(QString::fromUtf16(t.name))) << QString::fromUtf16(t.name);
    auto *images = frame->findChild<QToolBar *>(QStringLiteral("tbrImages"));
    auto *files = frame->findChild<QToolBar *>(QStringLiteral("tbrFiles"));
    // A break before tbrImages starts the second row, while tbrFiles has none and stays in the
    // first.
    EXPECT_TRUE(frame->toolBarBreak(images));
    EXPECT_FALSE(frame->toolBarBreak(files));
    // Compares real positions as well, which have meaning only after the window has been laid out.
    EXPECT_LT(files->geometry().bottom(), images->geometry().top());
    for (const MdiToolbarButton &b : mdiToolbarButtons()) {
        // These two styles are entries without an icon or command to check.
        if (b.style == MdiButtonStyle::Separator || b.style == MdiButtonStyle::Placeholder)
            continue;
        QAction *a = action(QString::fromUtf16(b.key));
        // Stops the test on a missing action, since the next check dereferences it.
        ASSERT_TRUE(a) << QString::fromUtf16(b.key);
        EXPECT_FALSE(a->icon().isNull()) << QString::fromUtf16(b.key);
    }
    // The comparison is between lists, so the order of the keys counts too.
    EXPECT_EQ(IconRegistry::keys(ImageList::ILRadar),
              (QStringList{u"Radar1"_s, u"Radar2"_s, u"Radar3"_s, u"Radar4"_s}));
    // The button repeats its menu item.
    action(QStringLiteral("ToolsChar"))->trigger();
    EXPECT_EQ(factory.charMaps, 1);
}

} // namespace
} // namespace vl::test
