#include "mainwin/ui/mdi.h"

#include "core/cardcommands.h"
#include "core/configfile.h"
#include "core/globals.h"
#include "core/iconregistry.h"
#include "core/iwindowregistry.h"
#include "core/ui/itemlistview.h"
#include "mainwin/cdradar.h"
#include "mainwin/ui/mdimenus.h"
#include "platform/ui/modalrunner.h"
#include "support/fakecdrom.h"
#include "support/fakedesktop.h"
#include "support/mainwindowtest.h"
#include "support/qtprinters.h"
#include "support/recordingwindowfactory.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace vl::test {
namespace {

using C = CardCommand;

// A card, work or picture window as the main window sees it: it answers every member, logs each call, and
// shows the panel its loaders bring forward.
class FakeChild : public IFormWindow, public ICardCommandTarget
{
public:
    FakeChild(QString name, QString tag) : m_name(std::move(name)), m_tag(std::move(tag)) {}
    QString formName() const override { return m_name; }
    QString formTag() const override { return m_tag; }
    void bringToFront() override { log << QStringLiteral("front"); }
    bool isMinimized() const override { return false; }
    void restoreNormal() override {}
    void setUpdatesSuspended(bool) override {}
    ICardCommandTarget *commandTarget() override { return this; }

    bool runCardCommand(const CardCommandCall &call) override
    {
        QString entry = cardCommandName(call.command);
        if (call.command == C::InvertiColoriLinguette || call.command == C::SetStatus)
            entry += QString::number(call.index);
        if (call.replace)
            entry += QStringLiteral(" replace");
        if (call.command == C::Zoom || call.command == C::Image1 || call.command == C::ResizeForm)
            entry += QStringLiteral(" ") + QString::number(call.zoom);
        log << entry;
        switch (call.command) {
        case C::SetStatus: state.Status = cardPanelKey(CardPanel(call.index)); break;
        case C::SwitchToCompositions: state.Status = QStringLiteral("Comp"); break;
        case C::LoadRecordings: state.Status = QStringLiteral("Rec"); break;
        case C::LoadMedia: state.Status = QStringLiteral("Media"); break;
        case C::LoadWeb: state.Status = QStringLiteral("Web"); break;
        case C::LoadRelations: state.Status = QStringLiteral("Rel"); break;
        default: break;
        }
        return true;
    }
    CardState cardState() const override { return state; }

    CardState state;
    QStringList log;

private:
    QString m_name;
    QString m_tag;
};

// The loaded windows are the test's fakes.
class FakeRegistry : public IWindowRegistry
{
public:
    FakeRegistry() { setWindowRegistry(this); }
    ~FakeRegistry() override { setWindowRegistry(nullptr); }
    QList<IFormWindow *> loadedWindows() const override { return windows; }
    QList<IFormWindow *> windows;
};

// The factory that records every tool window asked for and opens those it is told it can.
class ToolFactory : public RecordingWindowFactory
{
public:
    QuickSearchResult quickSearch() override
    {
        tools << QStringLiteral("frmQuick");
        return quick;
    }
    void manageClass() override { tools << QStringLiteral("frmClass"); }
    void searchAllCps(const QString &tipo) override { tools << QStringLiteral("frmSearchAllCps ") + tipo; }
    void catalogUploads() override { tools << QStringLiteral("frmUpload"); }
    void catalogDownloads() override { tools << QStringLiteral("frmDownload"); }
    void catalogList() override { tools << QStringLiteral("frmCatList"); }
    void allmusic() override { tools << QStringLiteral("frmAllmusic"); }
    void queryWeb() override { tools << QStringLiteral("frmQueryWeb"); }
    void freeDb() override { tools << QStringLiteral("frmFreeDB"); }
    void importWizard() override { tools << QStringLiteral("frmImportWiz"); }
    void query() override { tools << QStringLiteral("frmQuery"); }
    void webBuilder() override { tools << QStringLiteral("frmWeb"); }
    void statistics() override
    {
        tools << QStringLiteral("frmStat");
        throw std::runtime_error("cannot open");
    }
    void recCheck() override { tools << QStringLiteral("frmRecCheck"); }
    void align() override { tools << QStringLiteral("frmAlign"); }
    bool mediaPath(const QList<qint32> &, const QStringList &) override
    {
        tools << QStringLiteral("frmMediaPath");
        return false;
    }
    bool cleanup() override
    {
        tools << QStringLiteral("frmCleanup");
        return false;
    }
    void settings(qint32) override { tools << QStringLiteral("frmSettings"); }
    void massChanges(const QString &tipo, qint32 id) override
    {
        tools << QStringLiteral("frmMassChanges %1 %2").arg(tipo).arg(id);
    }
    qint32 recList(qint32 workId, const QString &title) override
    {
        tools << QStringLiteral("frmRecList %1 %2").arg(workId).arg(title);
        return recListAnswer;
    }

    QStringList tools;
    QuickSearchResult quick;
    qint32 recListAnswer = 0;
};

class MdiCardTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        delete frame.data();
        setModalRunner({});
        CardPopupActive = false;
        PendingCommand.reset();
        QGuiApplication::clipboard()->clear();
        MainWindowTest::TearDown();
    }
    void open()
    {
        frame = new MDI;
        frame->show();
    }
    QAction *action(const QString &name) const { return frame->findChild<QAction *>(name); }
    bool enabled(const QString &name) const
    {
        QAction *a = action(name);
        EXPECT_TRUE(a) << name.toStdString();
        return a && a->isEnabled();
    }
    void activate(FakeChild &child)
    {
        registry.windows << &child;
        frame->childActivated(child);
    }
    // The Card items (not the submenu headings but "Add new media", which a rule sets) that are enabled now.
    QSet<QString> enabledCardItems() const
    {
        QSet<QString> out;
        QSet<QString> parents;
        for (const MdiMenuItem &i : mdiMenuItems())
            parents << QString::fromUtf16(i.parent);
        for (const MdiMenuItem &i : mdiMenuItems()) {
            const QString name = QString::fromUtf16(i.name);
            if (!name.startsWith(QLatin1String("mnuCard")) || QString::fromUtf16(i.caption) == QLatin1String("-"))
                continue;
            if (parents.contains(name) && name != QLatin1String("mnuCardMediaAdd"))
                continue;
            if (QAction *a = action(name); a && a->isEnabled())
                out << name;
        }
        return out;
    }

    FakeRegistry registry;
    ToolFactory factory;
    QPointer<MDI> frame;
};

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
    std::function<void(CardState &)> state;
    std::function<void()> clipboard;
    bool back1, forward1, back2, forward2;
    QSet<QString> expected;
};

void pictureOnClipboard()
{
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(img);
}

void filesOnClipboard()
{
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.mp3"))});
    QGuiApplication::clipboard()->setMimeData(data);
}

TEST_F(MdiCardTest, CardMenuFollowsTheRulesOfTheActiveWindow)
{
    const auto status = [](const char *s) { return [s](CardState &c) { c.Status = QString::fromLatin1(s); }; };
    const std::function<void()> none;
    const QSet<QString> imageItems =
        names({"mnuCardImagesCopy", "mnuCardImagesAll", "mnuCardImagesSort", "mnuCardImagesExport",
               "mnuCardImagesAddFile", "mnuCardImagesReplaceFile", "mnuCardImagesRename", "mnuCardImagesRemove"});
    const QSet<QString> docItems =
        names({"mnuCardDocCopy", "mnuCardDocList", "mnuCardDocSort", "mnuCardDocAdd", "mnuCardDocExport",
               "mnuCardDocReport", "mnuCardDocEdit", "mnuCardDocRename", "mnuCardDocRemove"});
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
             c.imageCount = 3;
         },
         pictureOnClipboard, false, true, false, false,
         imageItems | names({"mnuCardImagesForward", "mnuCardImagesAddClip", "mnuCardImagesReplaceClip",
                             "mnuCardRelManage"})},
        {"hidden image panel", "frmItem",
         [](CardState &c) {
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
             c.lv7Count = 2;
         },
         none, false, false, false, false, names({"mnuCardRelManage", "mnuCardRelReport", "mnuCardRelGoTo"})},
        {"recording contents, artists list focused", "frmItem",
         [](CardState &c) {
             c.Status = QStringLiteral("RecContents");
             c.activeControlName = QStringLiteral("LvRec");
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
             c.Status = QStringLiteral("Docs");
             c.activeControlName = QStringLiteral("RTB");
         },
         none, false, false, false, false, names({"mnuCardWorkCardEdit", "mnuCardWorkCardExport"})},
        {"work window, recordings focused", "frmWork",
         [](CardState &c) {
             c.activeControlName = QStringLiteral("LV");
             c.lv3Count = 1;
         },
         none, false, false, false, false, names({"mnuCardWorkCardGoto"})},
        {"work window, empty recordings focused", "frmWork",
         [](CardState &c) { c.activeControlName = QStringLiteral("LV"); }, none, false, false, false, false, {}},
        {"picture window", "frmPic",
         [](CardState &c) {
             c.Status = QStringLiteral("Docs");
             c.Panel = true;
             c.imageCount = 2;
         },
         none, true, true, true, true, names({"mnuCardDocBack", "mnuCardDocForward"})},
    };
    open();
    for (const CardRow &row : rows) {
        SCOPED_TRACE(row.what);
        QGuiApplication::clipboard()->clear();
        if (row.clipboard)
            row.clipboard();
        FakeChild child(row.form ? QString::fromLatin1(row.form) : QString(), QStringLiteral("1#Cps"));
        if (row.state)
            row.state(child.state);
        if (row.form)
            frame->childActivated(child);
        frame->ManageImagesDocsTextBox(QString(), QString(), row.back1, row.forward1, row.back2, row.forward2);
        emit frame->findChild<QMenu *>(QStringLiteral("mnuCard"))->aboutToShow();
        EXPECT_EQ(enabledCardItems(), row.expected);
        frame->childClosed(child);
    }
    // Submenu headings stay open to browse.
    EXPECT_TRUE(enabled(QStringLiteral("mnuCardComp")));
    EXPECT_TRUE(enabled(QStringLiteral("mnuCardImagesReplace")));
}

TEST_F(MdiCardTest, CardItemsRunTheirMembersOnTheActiveWindow)
{
    open();
    FakeChild card(QStringLiteral("frmItem"), QStringLiteral("3#Cps"));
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
        card.log.clear();
        QAction *a = action(QString::fromLatin1(item));
        ASSERT_TRUE(a) << item;
        a->setEnabled(true);
        a->trigger();
        EXPECT_EQ(card.log, QStringList{QString::fromLatin1(member)}) << item;
    }
    // The steps the main window runs itself: the recordings of a work, a recording's card, the mass changes.
    card.state.selectedWorkTag = QStringLiteral("42");
    card.state.selectedWorkText = QStringLiteral("Mass in B minor");
    card.state.selectedRecordingTag = QStringLiteral("9");
    factory.recListAnswer = 17;
    for (const char *item : {"mnuCardCompManageOnRec", "mnuCardRecGoto", "mnuCardCompManageMassiveChanges"}) {
        action(QString::fromLatin1(item))->setEnabled(true);
        action(QString::fromLatin1(item))->trigger();
    }
    EXPECT_EQ(factory.tools, (QStringList{"frmRecList 42 Mass in B minor", "frmMassChanges Work 3"}));
    EXPECT_EQ(factory.opened, (QStringList{"17#Rec", "9#Rec"}));

    // With no active window nothing runs and nothing fails.
    frame->childClosed(card);
    card.log.clear();
    action(QStringLiteral("mnuCardDocReport"))->trigger();
    EXPECT_TRUE(card.log.isEmpty());
}

TEST_F(MdiCardTest, ADialogCommandFromACardPopupRunsAfterThePopupClosed)
{
    open();
    FakeChild card(QStringLiteral("frmItem"), QStringLiteral("3#Cps"));
    activate(card);
    card.state.Status = QStringLiteral("Comp");
    QAction *add = action(QStringLiteral("mnuCardCompManageAdd"));
    auto *menu = frame->findChild<QMenu *>(QStringLiteral("mnuCardCompMenu"));
    ASSERT_TRUE(add && menu);

    const auto popup = [&](bool choose) {
        QTimer::singleShot(0, frame, [&, choose] {
            if (choose)
                add->trigger();
            card.log << QStringLiteral("popup closed");
            menu->close();
        });
        RunCardPopup(card, [&] {
            frame->EnableMnuCard();
            frame->ShowCardPopup(CardMenu::CardComp);
        }, {C::New_Work, C::Edit_Work, C::Manage_Catalog});
    };
    popup(true);
    EXPECT_EQ(card.log, (QStringList{"popup closed", "New_Work"}));
    // A popup dismissed without a choice leaves the menu bar running its items at once.
    card.log.clear();
    popup(false);
    add->trigger();
    EXPECT_EQ(card.log, (QStringList{"popup closed", "New_Work"}));
    EXPECT_FALSE(CardPopupActive);
    EXPECT_FALSE(PendingCommand.has_value());
}

TEST_F(MdiCardTest, ShowMenuFollowsTheKindAndSwitchesThePanelOnce)
{
    open();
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
    const QStringList show{"mnuShowDoc", "mnuShowComp", "mnuShowRec", "mnuShowWeb",
                           "mnuShowMedia", "mnuShowRel", "mnuShowRecContents"};
    auto *menu = frame->findChild<QMenu *>(QStringLiteral("mnuShow"));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.tag);
        FakeChild child(QString::fromLatin1(row.form ? row.form : ""), QString::fromLatin1(row.tag));
        if (row.form)
            frame->childActivated(child);
        emit menu->aboutToShow();
        QSet<QString> on;
        for (const QString &n : show)
            if (enabled(n))
                on << n;
        EXPECT_EQ(on, row.expected);
        frame->childClosed(child);
    }

    FakeChild card(QStringLiteral("frmItem"), QStringLiteral("2#Cps"));
    card.state.Status = QStringLiteral("Docs");
    activate(card);
    frame->CheckMnuShow();
    EXPECT_TRUE(action(QStringLiteral("mnuShowDoc"))->isChecked());
    emit menu->aboutToShow();
    action(QStringLiteral("mnuShowRec"))->trigger();
    EXPECT_EQ(card.log, (QStringList{"InvertiColoriLinguette2", "LoadRecordings"}));
    QStringList checked;
    for (const QString &n : show)
        if (action(n)->isChecked())
            checked << n;
    EXPECT_EQ(checked, QStringList{"mnuShowRec"});
    // Showing the panel already shown changes nothing, not even the marks.
    card.log.clear();
    action(QStringLiteral("mnuShowRec"))->trigger();
    EXPECT_TRUE(card.log.isEmpty());
    EXPECT_TRUE(action(QStringLiteral("mnuShowRec"))->isChecked());
    action(QStringLiteral("mnuShowRecContents"))->setEnabled(true);
    action(QStringLiteral("mnuShowRecContents"))->trigger();
    EXPECT_EQ(card.log, (QStringList{"InvertiColoriLinguette3", "SetStatus3"}));
    EXPECT_TRUE(action(QStringLiteral("mnuShowRecContents"))->isChecked());
    EXPECT_FALSE(action(QStringLiteral("mnuShowRec"))->isChecked());
    // A work window has no panel: the marks stay.
    FakeChild work(QStringLiteral("frmWork"), QStringLiteral("4#Work"));
    activate(work);
    frame->CheckMnuShow();
    EXPECT_TRUE(action(QStringLiteral("mnuShowRecContents"))->isChecked());
}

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

    const struct
    {
        const char *image, *doc, *shownImage, *shownDoc;
    } texts[] = {{"-1", "-1", "", ""}, {"2 of 5", "-1", "2 of 5", ""}, {"-10", "-1 of 2", "-10", "-1 of 2"}};
    for (const auto &t : texts) {
        frame->EnableTbrsCard();
        frame->ManageImagesDocsTextBox(QString::fromLatin1(t.image), QString::fromLatin1(t.doc), true, false, false,
                                       true);
        EXPECT_EQ(txtImage->text(), QString::fromLatin1(t.shownImage));
        EXPECT_EQ(txtDoc->text(), QString::fromLatin1(t.shownDoc));
        EXPECT_TRUE(enabled(QStringLiteral("Back1")));
        EXPECT_FALSE(enabled(QStringLiteral("Forward1")));
        EXPECT_FALSE(enabled(QStringLiteral("Back2")));
        EXPECT_TRUE(enabled(QStringLiteral("Forward2")));
    }
    action(QStringLiteral("mnuShowDoc"))->setChecked(true);
    frame->DisableAllTbrButtons();
    EXPECT_TRUE(txtImage->text().isEmpty());
    EXPECT_TRUE(txtDoc->text().isEmpty());
    EXPECT_FALSE(action(QStringLiteral("mnuShowDoc"))->isChecked());
    for (const char *key : {"Images", "Docs", "Back1", "Forward1", "Back2", "Forward2"})
        EXPECT_FALSE(enabled(QString::fromLatin1(key))) << key;

    // The navigation buttons run their items on the active card.
    FakeChild card(QStringLiteral("frmItem"), QStringLiteral("3#Cps"));
    activate(card);
    frame->EnableTbrsCard();
    action(QStringLiteral("Forward1"))->trigger();
    action(QStringLiteral("Back2"))->trigger();
    EXPECT_EQ(card.log, (QStringList{"NextImage", "PreviousDoc"}));
}

TEST_F(MdiCardTest, TwoRowsOfToolbarsWithTheirButtons)
{
    open();
    for (const MdiToolbar &t : mdiToolbars())
        EXPECT_TRUE(frame->findChild<QToolBar *>(QString::fromUtf16(t.name))) << QString::fromUtf16(t.name);
    auto *images = frame->findChild<QToolBar *>(QStringLiteral("tbrImages"));
    auto *files = frame->findChild<QToolBar *>(QStringLiteral("tbrFiles"));
    EXPECT_TRUE(frame->toolBarBreak(images));
    EXPECT_FALSE(frame->toolBarBreak(files));
    EXPECT_LT(files->geometry().bottom(), images->geometry().top());
    for (const MdiToolbarButton &b : mdiToolbarButtons()) {
        if (b.style == MdiButtonStyle::Separator || b.style == MdiButtonStyle::Placeholder)
            continue;
        QAction *a = action(QString::fromUtf16(b.key));
        ASSERT_TRUE(a) << QString::fromUtf16(b.key);
        EXPECT_FALSE(a->icon().isNull()) << QString::fromUtf16(b.key);
    }
    EXPECT_EQ(IconRegistry::keys(ImageList::ILRadar), (QStringList{"Radar1", "Radar2", "Radar3", "Radar4"}));
    // The button repeats its menu item.
    action(QStringLiteral("ToolsChar"))->trigger();
    EXPECT_EQ(factory.charMaps, 1);
}

TEST_F(MdiCardTest, TheWebSiteItemOpensTheSiteOnlyWhenOneIsSet)
{
    test::RecordingDesktop desk;
    setDesktop(&desk);
    MiscSettings.MakerSite.clear();
    open();
    EXPECT_FALSE(enabled(QStringLiteral("mnuHelpSite")));
    MiscSettings.MakerSite = QStringLiteral("https://example.org");
    emit frame->findChild<QMenu *>(QStringLiteral("mnuHelp"))->aboutToShow();
    ASSERT_TRUE(enabled(QStringLiteral("mnuHelpSite")));
    action(QStringLiteral("mnuHelpSite"))->trigger();
    EXPECT_EQ(desk.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org"))});
    MiscSettings.MakerSite.clear();
    setDesktop(nullptr);
}

TEST_F(MdiCardTest, ToolWindowsLightUpWhenTheFactoryCanOpenThem)
{
    const struct
    {
        const char *item;
        const char *form;
        const char *opened;
    } rows[] = {
        {"mnuToolsManageClass", "frmClass", "frmClass"},
        {"mnuToolsBatchImportCps", "frmSearchAllCps", "frmSearchAllCps Cps"},
        {"mnuToolsBatchImportPfr", "frmSearchAllCps", "frmSearchAllCps Pfr"},
        {"mnuToolsCatalogsUploads", "frmUpload", "frmUpload"},
        {"mnuToolsCatalogsDownloads", "frmDownload", "frmDownload"},
        {"mnuToolsCatalogsList", "frmCatList", "frmCatList"},
        {"mnuToolsWebImportFreeDB", "frmFreeDB", "frmFreeDB"},
        {"mnuToolsImport", "frmImportWiz", "frmImportWiz"},
        {"mnuToolsWebBuilder", "frmWeb", "frmWeb"},
        {"mnuToolsQuery", "frmQuery", "frmQuery"},
        {"mnuToolsRecCheck", "frmRecCheck", "frmRecCheck"},
        {"mnuToolsAlign", "frmAlign", "frmAlign"},
        {"mnuToolsUpdateMedia", "frmMediaPath", "frmMediaPath"},
        {"mnuToolsCleanup", "frmCleanup", "frmCleanup"},
        {"mnuToolsSettings", "frmSettings", "frmSettings"},
        {"mnuToolsGlobalStat", "frmStat", "frmStat"},
    };
    open();
    auto *tools = frame->findChild<QMenu *>(QStringLiteral("mnuTools"));
    for (const auto &row : rows)
        EXPECT_FALSE(enabled(QString::fromLatin1(row.item))) << row.item;
    EXPECT_FALSE(enabled(QStringLiteral("mnuToolsUtility")));
    EXPECT_FALSE(enabled(QStringLiteral("ToolsQuery")));
    for (const auto &row : rows)
        factory.openable << QString::fromLatin1(row.form);
    MaintenanceSettings.Compact = 0;
    MaintenanceSettings.Backup = 0;
    emit tools->aboutToShow();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.item);
        factory.tools.clear();
        ASSERT_TRUE(enabled(QString::fromLatin1(row.item)));
        action(QString::fromLatin1(row.item))->trigger();
        EXPECT_EQ(factory.tools, QStringList{QString::fromLatin1(row.opened)});
    }
    EXPECT_TRUE(enabled(QStringLiteral("ToolsQuery")));
    // A window that failed to open (frmStat throws) left the main window running.
    EXPECT_TRUE(frame->isVisible());
    // The cleanup that asks for no restart leaves the program and its maintenance settings as they were.
    EXPECT_EQ(MaintenanceSettings.Compact, 0);
    EXPECT_EQ(MaintenanceSettings.Backup, 0);
    EXPECT_FALSE(ExitWithoutPrompt);

    // The quick search opens the card chosen, and none when it was closed without a choice.
    factory.openable << QStringLiteral("frmQuick");
    emit tools->aboutToShow();
    factory.quick = {7, QStringLiteral("Pfr")};
    action(QStringLiteral("mnuToolsQuick"))->trigger();
    factory.quick = {};
    action(QStringLiteral("mnuToolsQuick"))->trigger();
    EXPECT_EQ(factory.opened, QStringList{"7#Pfr"});
}

TEST_F(MdiCardTest, WebImportShowsItsNoticeAsItsSettingSays)
{
    const struct
    {
        const char *item;
        const char *key;
        const char *before;
        bool tick;
        bool shown;
        bool offered;
        const char *after;
    } rows[] = {
        {"mnuToolsWebImportRec", "QueryWebDisc", "", false, true, false, "0"},
        {"mnuToolsWebImportRec", "QueryWebDisc", "0", false, true, true, "0"},
        {"mnuToolsWebImportWorklist", "Allmusic", "0", true, true, true, "1"},
        {"mnuToolsWebImportWorklist", "Allmusic", "1", false, false, false, "1"},
        {"mnuToolsWebImportRec", "QueryWebDisc", "word", false, false, false, "word"},
    };
    open();
    factory.openable << QStringLiteral("frmQueryWeb") << QStringLiteral("frmAllmusic");
    emit frame->findChild<QMenu *>(QStringLiteral("mnuTools"))->aboutToShow();
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.key) + "=" + row.before);
        WriteIni(QStringLiteral("Checks"), QString::fromLatin1(row.key), QString::fromLatin1(row.before), ConfigFile);
        bool shown = false;
        bool offered = false;
        setModalRunner([&](QDialog &d) {
            shown = true;
            d.show();
            auto *box = d.findChild<QCheckBox *>(QStringLiteral("Check1"));
            offered = box && box->isVisible();
            if (row.tick && box)
                box->setChecked(true);
            d.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            return d.result();
        });
        factory.tools.clear();
        action(QString::fromLatin1(row.item))->trigger();
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(offered, row.offered);
        EXPECT_EQ(ReadIni(QStringLiteral("Checks"), QString::fromLatin1(row.key), ConfigFile),
                  QString::fromLatin1(row.after));
        // The import window opens whatever the notice did.
        EXPECT_EQ(factory.tools.size(), 1);
    }
}

TEST_F(MdiCardTest, WindowMenuAndTabStripFollowTheOpenWindows)
{
    open();
    auto *windowMenu = frame->findChild<QMenu *>(QStringLiteral("mnuWindow"));
    const QStringList items{"mnuWindowFit",   "mnuWindowCurrent", "mnuWindowPic",   "mnuWindowCards", "mnuWindowWorks",
                            "mnuWindowAll",   "mnuWindowTileH",   "mnuWindowTileV", "mnuWindowTileC"};
    const auto enabledItems = [&] {
        emit windowMenu->aboutToShow();
        QStringList on;
        for (const QString &n : items)
            if (enabled(n))
                on << n;
        return on;
    };
    EXPECT_TRUE(enabledItems().isEmpty());
    FakeChild pic(QStringLiteral("frmPic"), QStringLiteral("pic"));
    activate(pic);
    EXPECT_EQ(enabledItems(), (QStringList{"mnuWindowPic", "mnuWindowAll", "mnuWindowTileH", "mnuWindowTileV",
                                           "mnuWindowTileC"}));
    FakeChild work(QStringLiteral("frmWork"), QStringLiteral("4#Work"));
    FakeChild card(QStringLiteral("frmItem"), QStringLiteral("12#Cps"));
    registry.windows << &card;
    activate(work);
    EXPECT_EQ(enabledItems(), (QStringList{"mnuWindowFit", "mnuWindowCurrent", "mnuWindowPic", "mnuWindowCards",
                                           "mnuWindowWorks", "mnuWindowAll", "mnuWindowTileH", "mnuWindowTileV",
                                           "mnuWindowTileC"}));

    // Tabs: captions literally, tags exact, the first of a tag removed, a click brings its window forward.
    QTabBar *ts = frame->tabStrip();
    frame->AddWindowTab(QStringLiteral("Tom & Jerry\t#1"), QStringLiteral("12#Cps"), QStringLiteral("c"));
    frame->AddWindowTab(QStringLiteral("Mass"), QStringLiteral("4#Work"), QStringLiteral("Comp"));
    frame->AddWindowTab(QStringLiteral("100% Bach?"), QStringLiteral("12#cps"), QStringLiteral("c"));
    ASSERT_EQ(ts->count(), 3);
    EXPECT_EQ(ts->tabText(0), QStringLiteral("Tom && Jerry #1"));
    EXPECT_EQ(ts->tabText(2), QStringLiteral("100% Bach?"));
    frame->AttivaTab(QStringLiteral("4#Work"));
    EXPECT_EQ(ts->currentIndex(), 1);
    frame->AttivaTab(QStringLiteral("nothing"));
    EXPECT_EQ(ts->currentIndex(), 1);
    emit ts->tabBarClicked(0);
    EXPECT_EQ(card.log, QStringList{"front"});
    EXPECT_TRUE(work.log.isEmpty());
    emit ts->tabBarClicked(2); // no window carries "12#cps"
    EXPECT_EQ(card.log, QStringList{"front"});
    frame->RimuoviTab(QStringLiteral("12#Cps"));
    frame->RimuoviTab(QStringLiteral("missing"));
    ASSERT_EQ(ts->count(), 2);
    EXPECT_EQ(ts->tabData(0).toString(), QStringLiteral("4#Work"));
    EXPECT_EQ(ts->tabData(1).toString(), QStringLiteral("12#cps"));
}

TEST_F(MdiCardTest, WindowMenuListsTheOpenWindows)
{
    open();
    auto *windowMenu = frame->findChild<QMenu *>(QStringLiteral("mnuWindow"));
    const auto listed = [&] {
        emit windowMenu->aboutToShow();
        QStringList out;
        bool after = false;
        for (QAction *a : windowMenu->actions()) {
            if (a->objectName() == QLatin1String("mnuWindowTileC")) {
                after = true;
                continue;
            }
            if (after && !a->isSeparator())
                out << a->text() + (a->isChecked() ? QStringLiteral(" *") : QString());
        }
        return out;
    };
    EXPECT_TRUE(listed().isEmpty());
    for (const char *title : {"Bach", "Tom & Jerry"}) {
        auto *w = new QWidget;
        w->setWindowTitle(QString::fromLatin1(title));
        frame->mdiArea()->addSubWindow(w)->show();
    }
    frame->mdiArea()->setActiveSubWindow(frame->mdiArea()->subWindowList().first());
    EXPECT_EQ(listed(), (QStringList{"&1 Bach *", "&2 Tom && Jerry"}));
    EXPECT_EQ(listed().size(), 2); // opening again replaces the entries
}

TEST_F(MdiCardTest, ZoomFollowsThePictureWindow)
{
    open();
    FakeChild pic(QStringLiteral("frmPic"), QStringLiteral("pic"));
    activate(pic);
    QStringList zoom{"57%"};
    for (int p = 100; p >= 10; p -= 10)
        zoom << QStringLiteral("%1%").arg(p);
    frame->FillZoomBox(zoom, 1);
    auto *zoomMenu = frame->findChild<QMenu *>(QStringLiteral("mnuToolsZoomMenu"));
    emit zoomMenu->aboutToShow();
    EXPECT_FALSE(enabled(QStringLiteral("mnuToolsZoomIn")));
    EXPECT_TRUE(enabled(QStringLiteral("mnuToolsZoomOut")));
    EXPECT_TRUE(enabled(QStringLiteral("mnuToolsZoomNone")));
    action(QStringLiteral("mnuToolsZoomOut"))->trigger();
    EXPECT_EQ(pic.log, (QStringList{"Image1 -1", "Zoom -1"}));

    auto *cbo = frame->findChild<QComboBox *>(QStringLiteral("cboPic"));
    pic.log.clear();
    frame->LockCboPic = true;
    cbo->setCurrentIndex(4);
    emit cbo->activated(4);
    EXPECT_TRUE(pic.log.isEmpty());
    EXPECT_FALSE(frame->LockCboPic);
    emit cbo->activated(4);
    EXPECT_EQ(pic.log, QStringList{"ResizeForm 70"});

    // With a card active nothing happens and the lock keeps its value.
    FakeChild card(QStringLiteral("frmItem"), QStringLiteral("1#Cps"));
    activate(card);
    frame->LockCboPic = true;
    emit cbo->activated(2);
    EXPECT_TRUE(frame->LockCboPic);
    EXPECT_TRUE(card.log.isEmpty());
    emit zoomMenu->aboutToShow();
    EXPECT_FALSE(enabled(QStringLiteral("mnuToolsZoomNone")));
}

TEST_F(MdiCardTest, GoToCardOpensTheFirstTenSelectedItems)
{
    for (int i = 0; i < 12; ++i)
        cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES (?, 'X')"), {QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0'))});
    open();
    auto *lv2 = frame->findChild<ItemListView *>(QStringLiteral("LV2"));
    ASSERT_TRUE(lv2);
    lv2->selectAll();
    action(QStringLiteral("mnuToolboxGoto"))->trigger();
    QStringList expected;
    for (int id = 1; id <= 10; ++id)
        expected << QStringLiteral("%1#Cps").arg(id);
    EXPECT_EQ(factory.opened, expected);
}

// ---- CD radar ----

// Reads the drives through the fake and notes the thread each read ran on.
class ThreadProbeCdRom : public ICdRom
{
public:
    explicit ThreadProbeCdRom(FakeCdRom &inner) : m_inner(inner) { setCdRom(this); }
    ~ThreadProbeCdRom() override { setCdRom(nullptr); }
    QList<CdRomDrive> drives() override { return m_inner.drives(); }
    std::optional<CdToc> readToc(const QString &drive) override
    {
        threads << QThread::currentThread();
        return m_inner.readToc(drive);
    }
    QList<QThread *> threads;

private:
    FakeCdRom &m_inner;
};

class RadarTest : public MdiCardTest
{
protected:
    void poll()
    {
        QSignalSpy done(frame.data(), &MDI::radarPollDone);
        frame->radarPollTick();
        ASSERT_TRUE(frame->radarPolling());
        ASSERT_TRUE(done.wait(5000));
    }
};

TEST_F(RadarTest, OpensTheCardOfAKnownDiscOnceWhileItStays)
{
    FakeCdRom drives;
    const CdToc bach = FakeCdRom::toc({150, 20000, 40000}, 60000);
    const CdToc unknown = FakeCdRom::toc({150, 30000}, 50000);
    drives.discs.insert(QStringLiteral("/dev/sr0"), bach);
    drives.discs.insert(QStringLiteral("/dev/sr1"), unknown);
    drives.discs.insert(QStringLiteral("/dev/sr2"), bach);
    ThreadProbeCdRom probe(drives);
    const QString bachId = GetDiscIdOfDrive(QStringLiteral("/dev/sr0"));
    ASSERT_FALSE(bachId.isEmpty());
    probe.threads.clear();
    drives.asked.clear();
    // One disc id on two recordings: the first row wins.
    cn.exec(QStringLiteral("INSERT INTO DiscIds (RecID, DiscNbr, DiscId) VALUES (5, 1, ?), (6, 1, ?)"),
            {bachId, bachId});
    drives.driveList = {{QStringLiteral("/dev/sr0"), QString(), QStringLiteral("Audio CD")},
                        {QStringLiteral("/dev/sr1"), QString(), QStringLiteral("audio cd")},
                        {QStringLiteral("/dev/sr2"), QStringLiteral("/media/data"), QStringLiteral("BACKUP")}};
    open();
    QAction *radar = action(QStringLiteral("Radar"));
    ASSERT_TRUE(radar);
    EXPECT_FALSE(frame->discTimer()->isActive());
    radar->trigger();
    EXPECT_TRUE(frame->radarOn());
    EXPECT_TRUE(frame->discTimer()->isActive());
    EXPECT_TRUE(frame->radarTimer()->isActive());

    poll();
    EXPECT_EQ(factory.opened, QStringList{"5#Rec"});
    // The data disc is never read, and no read ran on the user-interface thread.
    EXPECT_FALSE(drives.asked.contains(QStringLiteral("/dev/sr2")));
    ASSERT_FALSE(probe.threads.isEmpty());
    for (QThread *t : probe.threads)
        EXPECT_NE(t, QApplication::instance()->thread());

    poll();
    EXPECT_EQ(factory.opened.size(), 1);
    // Out for a poll (unreadable), then back: opened again.
    drives.failNextReads = 2;
    poll();
    poll();
    EXPECT_EQ(factory.opened, (QStringList{"5#Rec", "5#Rec"}));
    // Off and on again with the disc still in: opened again; the button shows its first frame once off.
    frame->radarAnimationTick();
    frame->radarAnimationTick();
    radar->trigger();
    EXPECT_FALSE(frame->discTimer()->isActive());
    EXPECT_EQ(radar->icon().pixmap(16).toImage(),
              IconRegistry::icon(ImageList::ILRadar, QStringLiteral("Radar1")).pixmap(16).toImage());
    radar->trigger();
    poll();
    EXPECT_EQ(factory.opened.size(), 3);
}

TEST_F(RadarTest, NoDriveOrADriveGoneMidPollOpensNothing)
{
    FakeCdRom drives;
    open();
    frame->setRadarOn(true);
    poll();
    EXPECT_TRUE(factory.opened.isEmpty());
    // A listed drive that no longer answers.
    drives.driveList = {{QStringLiteral("/dev/sr0"), QString(), QStringLiteral("Audio CD")}};
    poll();
    EXPECT_TRUE(factory.opened.isEmpty());
    // Switched off while nothing polls: a tick does nothing.
    frame->setRadarOn(false);
    frame->radarPollTick();
    EXPECT_FALSE(frame->radarPolling());
}

} // namespace
} // namespace vl::test
