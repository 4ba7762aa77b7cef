/*
 * Checks how menu choices reach the active child window as commands, and how a choice made inside
 * a popup is held until the popup has closed. Fake windows write the calls they answer to one
 * shared log, and the tests compare its lines. RunCardMenuCommand runs a command at once or stores
 * it in PendingCommand while CardPopupActive is set; RunCardPopup sets that flag around the popup
 * and afterwards runs a held command that its owner handles. Both variables and the main window
 * pointer are global, so the fixture resets them before a test. Name, panel key and panel index
 * conversions are checked as well.
 */
#include "core/cardcommands.h"
#include "core/globals.h"
#include "core/iformwindow.h"
#include "core/imainwindow.h"

#include "support/qtprinters.h"
#include "support/recordingmainwindow.h"

#include <QSet>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

using C = CardCommand;

// The members the main window calls on its active child: its Card menu, the work window's and picture
// window's items, the Show items and tabs, and the two copy items.
const char *const memberNames[] = {"PreviousImage",
                                   "NextImage",
                                   "ImportImageFromFile",
                                   "PasteImageFromClipboard",
                                   "Rename_Image",
                                   "Remove_Image",
                                   "ImagesAllToPic",
                                   "LoadImagesForSort",
                                   "ExportImageToFile",
                                   "PreviousDoc",
                                   "NextDoc",
                                   "New_Doc",
                                   "Edit_Doc",
                                   "Rename_Doc",
                                   "Remove_Doc",
                                   "LoadDocList",
                                   "LoadDocsForSort",
                                   "ExportDocToFile",
                                   "New_Work",
                                   "Edit_Work",
                                   "Remove_Work",
                                   "Manage_Catalog",
                                   "ShowWorkAsCard",
                                   "LoadCompositions",
                                   "LoadRecordings",
                                   "ModificaItem",
                                   "GoToArtistCard",
                                   "RefreshRecordingContents",
                                   "ImportMediaFromFile",
                                   "ImportMediaFromClipboard",
                                   "Rename_Media",
                                   "Remove_Media",
                                   "Update_Media",
                                   "OpenMediaFile",
                                   "ExploreMedia",
                                   "ShowMediaProperties",
                                   "LoadMedia",
                                   "New_Web",
                                   "Edit_Web",
                                   "Remove_Web",
                                   "OpenWeb",
                                   "Manage_Relations",
                                   "GoToRelationCard",
                                   "MakeReport",
                                   "ModificaWork",
                                   "ExportToFile",
                                   "GoToCard",
                                   "Zoom",
                                   "Image1",
                                   "ResizeForm",
                                   "InvertiColoriLinguette",
                                   "SwitchToCompositions",
                                   "LoadWeb",
                                   "LoadRelations",
                                   "SetStatus",
                                   "CopyImage",
                                   "CopyDocText"};

TEST(CardCommandNames, AreExactlyTheMembersAndRoundTrip)
{
    // The hand-written names and the enumeration are compared as sets, so a command added on one
    // side alone fails the test.
    QSet<QString> expected;
    for (const char *n : memberNames)
        expected << QString::fromLatin1(n);
    QSet<QString> named;
    for (CardCommand c : allCardCommands()) {
        // A name must not occur twice and must lead back to the command it came from, otherwise a
        // lookup by name could run the wrong command.
        const QString name = cardCommandName(c);
        EXPECT_FALSE(named.contains(name)) << name << " names two commands";
        named << name;
        EXPECT_EQ(cardCommandFromName(name), c) << name;
    }
    EXPECT_EQ(named.size(), allCardCommands().size());
    EXPECT_EQ(named, expected);
}

TEST(CardCommandNames, OtherTextsNameNothing)
{
    // Names match exactly: a different case, a space at either end or a missing underscore is
    // enough for no result.
    const char *const others[] = {
        "",       "new_work",      " New_Work", "New_Work ", "NewWork", "EditFormWork", "LoadItemData",
        "Status", "lblShow_Click", "Copy"};
    for (const char *n : others)
        EXPECT_FALSE(cardCommandFromName(QString::fromLatin1(n)).has_value()) << n;
    // A value outside the enumeration gives an empty name.
    EXPECT_TRUE(cardCommandName(static_cast<CardCommand>(9999)).isEmpty());
}

TEST(CardCommandDeferral, OnlyTheSixDialogCommandsWait)
{
    const QSet<CardCommand> deferrable = {C::New_Work, C::Edit_Work, C::Manage_Catalog,
                                          C::New_Doc,  C::Edit_Doc,  C::ModificaWork};
    // Checked in both directions: the six must be deferrable, and the remaining commands must not
    // be, since those run even while a popup is open.
    for (CardCommand c : allCardCommands())
        EXPECT_EQ(isDeferrableCardCommand(c), deferrable.contains(c)) << cardCommandName(c);
}

// A child window answering some members; it logs each call with its arguments.
class FakeChild : public IFormWindow, public ICardCommandTarget
{
public:
    // The log belongs to the caller and must outlive the window. Sharing it between windows keeps
    // their calls in one sequence.
    FakeChild(QString name, QSet<CardCommand> members, QStringList *log)
        : m_name(std::move(name)), m_members(std::move(members)), m_log(log)
    {}
    QString formName() const override { return m_name; }
    QString formTag() const override { return QStringLiteral("1#Cps"); }
    void bringToFront() override {}
    bool isMinimized() const override { return false; }
    void restoreNormal() override {}
    void setUpdatesSuspended(bool) override {}
    ICardCommandTarget *commandTarget() override { return this; }

    // Returning false means the window has no such member, and nothing is logged. An answered call
    // becomes one line of window, command, replace, index and zoom, such as "frmItem
    // ImportImageFromFile 1 0 0".
    bool runCardCommand(const CardCommandCall &call) override
    {
        if (!m_members.contains(call.command))
            return false;
        *m_log << QStringList({m_name, cardCommandName(call.command), QString::number(call.replace ? 1 : 0),
                               QString::number(call.index), QString::number(call.zoom)})
                      .join(QLatin1Char(' '));
        // The throw comes after the log entry, so a test can see that a failing member was
        // reached.
        if (call.command == failing)
            throw std::runtime_error("failed");
        return true;
    }
    CardState cardState() const override
    {
        CardState s;
        s.name = m_name;
        // ShowPanel compares this status with the panel's key to find out whether the panel is
        // already shown.
        s.Status = status;
        return s;
    }

    // The command that throws when it is run; while empty, none does.
    std::optional<CardCommand> failing;
    QString status;

private:
    QString m_name;
    QSet<CardCommand> m_members;
    QStringList *m_log;
};

class ActiveChildMainWindow : public test::RecordingMainWindow
{
public:
    // The tests switch the active window by setting the pointer below; null stands for no open
    // child.
    IFormWindow *activeChild() const override { return active; }
    IFormWindow *active = nullptr;
};

// A window that answers no command at all.
class PlainWindow : public IFormWindow
{
public:
    // Unlike FakeChild, this class does not override commandTarget, so it has no target of its own
    // to offer.
    QString formName() const override { return QStringLiteral("frmQuery"); }
    QString formTag() const override { return {}; }
    void bringToFront() override {}
    bool isMinimized() const override { return false; }
    void restoreNormal() override {}
    void setUpdatesSuspended(bool) override {}
};

// Remove_Work, ImportImageFromFile and InvertiColoriLinguette are not deferrable, which gives the
// tests commands that run at once beside those that wait.
const QSet<CardCommand> cardMembers = {C::New_Work, C::Edit_Work, C::Manage_Catalog,      C::Remove_Work,
                                       C::New_Doc,  C::Edit_Doc,  C::ImportImageFromFile, C::InvertiColoriLinguette};
// Shares no command with the card's set, so a log line also shows that the right window was asked.
const QSet<CardCommand> workMembers = {C::ModificaWork, C::ExportToFile, C::GoToCard};

class CardCommandRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These globals outlive a test: a flag left set would hold back the next test's commands,
        // and a pending command left behind could run in it.
        CardPopupActive = false;
        PendingCommand.reset();
        main.active = &card;
        setMainWindow(&main);
    }

    // Declared before the two windows that keep its address, so it is built before them and
    // destroyed after them.
    QStringList log;
    FakeChild card{QStringLiteral("frmItem"), cardMembers, &log};
    FakeChild work{QStringLiteral("frmWork"), workMembers, &log};
    ActiveChildMainWindow main;
};

TEST_F(CardCommandRun, RunsAtOnceOnTheActiveChildWithItsArguments)
{
    // The true lands in replace and is logged as 1, while the index of the next call is logged as
    // 3; the arguments not given stay 0.
    RunCardMenuCommand({C::ImportImageFromFile, true});
    RunCardMenuCommand({.command = C::InvertiColoriLinguette, .index = 3});
    RunCardMenuCommand({C::New_Work}); // deferrable, but no popup is open
    EXPECT_EQ(log, QStringList({u"frmItem ImportImageFromFile 1 0 0"_s, u"frmItem InvertiColoriLinguette 0 3 0"_s,
                                u"frmItem New_Work 0 0 0"_s}));
    EXPECT_FALSE(PendingCommand.has_value());
}

TEST_F(CardCommandRun, WhatTheActiveWindowCannotAnswerDoesNothing)
{
    // The member throws, but the error must not leave RunCardMenuCommand, or the rest of this test
    // would not run.
    card.failing = C::Remove_Work;
    RunCardMenuCommand({C::Remove_Work}); // fails
    main.active = &work;
    RunCardMenuCommand({C::New_Doc}); // the work window has no such member
    RunCardMenuCommand({C::ModificaWork});
    PlainWindow plain;
    main.active = &plain;
    RunCardMenuCommand({C::GoToCard});
    main.active = nullptr;
    RunCardMenuCommand({C::GoToCard});
    // Without a main window there is no active child to ask, and the call must simply return.
    setMainWindow(nullptr);
    RunCardMenuCommand({C::GoToCard});
    // Two of the six calls reach a member: the failing Remove_Work, logged before its throw, and
    // ModificaWork on the work window. The ones that found no receiver are dropped and not kept as
    // pending.
    EXPECT_EQ(log, QStringList({u"frmItem Remove_Work 0 0 0"_s, u"frmWork ModificaWork 0 0 0"_s}));
    EXPECT_FALSE(PendingCommand.has_value());
    EXPECT_FALSE(CardPopupActive);
}

// One choice in one popup. The expected calls are split at the moment the popup closes, since a
// deferrable command has to appear after it and others before it.
struct PopupCase
{
    const char *what;
    bool onWorkWindow;
    std::initializer_list<CardCommand> handled; // what the popup's owner runs after it closes
    std::optional<CardCommand> chosen;          // the item chosen in the popup; none: dismissed
    QStringList whileOpen;                      // calls made while the popup is still open
    QStringList afterClose;
    std::optional<CardCommand> leftPending;
};

const std::initializer_list<CardCommand> worksList = {C::Manage_Catalog, C::Edit_Work, C::New_Work};
const std::initializer_list<CardCommand> docText = {C::New_Doc, C::Edit_Doc};
const std::initializer_list<CardCommand> workText = {C::ModificaWork};

// In the last case New_Work waits as usual, but the document text's popup handles just New_Doc and
// Edit_Doc, so the command is neither run nor discarded.
const PopupCase popupCases[] = {
    {"new work from the works list", false, worksList, C::New_Work, {}, {u"frmItem New_Work 0 0 0"_s}, {}},
    {"edit work from the works list", false, worksList, C::Edit_Work, {}, {u"frmItem Edit_Work 0 0 0"_s}, {}},
    {"catalog from the works list", false, worksList, C::Manage_Catalog, {}, {u"frmItem Manage_Catalog 0 0 0"_s}, {}},
    {"new document from the text", false, docText, C::New_Doc, {}, {u"frmItem New_Doc 0 0 0"_s}, {}},
    {"edit document from the text", false, docText, C::Edit_Doc, {}, {u"frmItem Edit_Doc 0 0 0"_s}, {}},
    {"edit from the work window", true, workText, C::ModificaWork, {}, {u"frmWork ModificaWork 0 0 0"_s}, {}},
    {"dismissed", false, worksList, std::nullopt, {}, {}, {}},
    {"an item that opens nothing runs at once",
     false,
     worksList,
     C::Remove_Work,
     {u"frmItem Remove_Work 0 0 0"_s},
     {},
     {}},
    {"another window's command is left for it", false, docText, C::New_Work, {}, {}, C::New_Work},
};

class CardPopup : public CardCommandRun, public ::testing::WithParamInterface<PopupCase>
{};

TEST_P(CardPopup, ChoiceRunsOnceAfterThePopupCloses)
{
    const PopupCase &c = GetParam();
    SCOPED_TRACE(c.what);
    // The owner is also made the active child, since a choice goes to the active window while the
    // held command is run by the popup's owner.
    FakeChild &owner = c.onWorkWindow ? work : card;
    main.active = &owner;
    QStringList whileOpen;
    bool flagWhileOpen = false;
    RunCardPopup(
        owner,
        [&] {
            // Sampled inside the callback, because the flag is cleared again by the time
            // RunCardPopup returns.
            flagWhileOpen = CardPopupActive;
            // A dismissed popup chooses nothing and so leaves nothing to run.
            if (c.chosen)
                RunCardMenuCommand({*c.chosen});
            // This copy marks where the popup ends: lines added to the log later belong to the
            // time after closing.
            whileOpen = log;
        },
        c.handled);
    EXPECT_TRUE(flagWhileOpen);
    EXPECT_FALSE(CardPopupActive);
    EXPECT_EQ(whileOpen, c.whileOpen);
    // The log without its first whileOpen.size() lines. For Edit_Doc nothing was logged while
    // open, so the whole log must be its single call; for Remove_Work one line was, and mid(1)
    // must be empty.
    EXPECT_EQ(log.mid(whileOpen.size()), c.afterClose);
    EXPECT_EQ(PendingCommand, c.leftPending);

    // The menu bar's next choice runs at once, and nothing held runs a second time.
    PendingCommand.reset();
    log.clear();
    // Both commands are deferrable, so running at once shows that the closed popup no longer holds
    // choices back.
    RunCardMenuCommand({c.onWorkWindow ? C::ModificaWork : C::Edit_Doc});
    EXPECT_EQ(log.size(), 1);
    // A second popup that chooses nothing must add no line; a command still held from before would
    // show up here.
    RunCardPopup(owner, {}, c.handled);
    EXPECT_EQ(log.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Choices, CardPopup, ::testing::ValuesIn(popupCases));

TEST_F(CardCommandRun, AFailingPopupOrMemberLeavesNoPopupMarked)
{
    // New_Work is held while the popup is open and throws when the owner runs it afterwards. The
    // pending command must be gone by then, or it would be tried again.
    card.failing = C::New_Work;
    RunCardPopup(
        card, [] { RunCardMenuCommand({C::New_Work}); }, worksList);
    EXPECT_FALSE(CardPopupActive);
    EXPECT_FALSE(PendingCommand.has_value());
    // Here the popup itself throws. The flag must still be cleared, because otherwise later
    // deferrable commands would wait for a popup that no longer exists.
    RunCardPopup(
        card, [] { throw std::runtime_error("menu"); }, worksList);
    EXPECT_FALSE(CardPopupActive);
}

// The Show handlers and the card's tabs: each panel marks its tab, then loads or brings forward its host;
// the panel already shown is left alone.
TEST_F(CardCommandRun, ShowPanelMarksTheTabThenShowsThePanel)
{
    const QList<CardCommand> commands = allCardCommands();
    const QSet<CardCommand> all(commands.cbegin(), commands.cend());
    // Answers every command, so the log shows exactly which ones ShowPanel calls.
    FakeChild full(QStringLiteral("frmItem"), all, &log);
    main.active = &full;
    const struct
    {
        CardPanel panel;
        const char *show;
    } cases[] = {
        {CardPanel::Docs, "SetStatus 0 0 0"},     {CardPanel::Comp, "SwitchToCompositions 0 0 0"},
        {CardPanel::Rec, "LoadRecordings 0 0 0"}, {CardPanel::RecContents, "SetStatus 0 3 0"},
        {CardPanel::Media, "LoadMedia 0 0 0"},    {CardPanel::Web, "LoadWeb 0 0 0"},
        {CardPanel::Rel, "LoadRelations 0 0 0"},
    };
    for (const auto &c : cases) {
        log.clear();
        // A status that is no panel's key makes ShowPanel treat the panel as not yet shown.
        full.status = QStringLiteral("Other");
        main.ShowPanel(c.panel);
        // The order counts: the tab is marked with the panel's number as index, and the panel's
        // own command follows. RecContents, for instance, ends with "SetStatus 0 3 0".
        EXPECT_EQ(log, QStringList({QStringLiteral("frmItem InvertiColoriLinguette 0 %1 0").arg(int(c.panel)),
                                    QStringLiteral("frmItem ") + QLatin1String(c.show)}));
        log.clear();
        // With the status equal to the panel's key, not even the tab is marked again.
        full.status = cardPanelKey(c.panel);
        main.ShowPanel(c.panel);
        EXPECT_TRUE(log.isEmpty()) << c.show;
    }
    main.active = &work; // a window without those members
    main.ShowPanel(CardPanel::Rec);
    EXPECT_TRUE(log.isEmpty());
}

TEST(CardPanelKeys, RoundTripAndRejectTheRest)
{
    for (int i = 0; i < CardPanelCount; ++i) {
        const auto p = cardPanelFromIndex(i);
        // Stops the test before an empty result is dereferenced below.
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(cardPanelFromKey(cardPanelKey(*p)), p);
    }
    EXPECT_EQ(cardPanelKey(CardPanel::RecContents), QStringLiteral("RecContents"));
    // One below the first index, and values past the last panel.
    for (int bad : {-1, 7, 32767})
        EXPECT_FALSE(cardPanelFromIndex(bad).has_value());
    // Keys are compared exactly, with case and trailing space counting.
    for (const char *bad : {"", "docs", "Docs ", "Works"})
        EXPECT_FALSE(cardPanelFromKey(QString::fromLatin1(bad)).has_value());
}

} // namespace
