/*
 * Tests the functions that open, find and refresh windows, using fakes in place of the user
 * interface. A launcher asks the window registry whether a matching window is loaded and otherwise
 * asks the factory for one; the fake factory adds its new window to the fake registry, so the next
 * call finds it. Windows write what is done to them into one shared log, which lets tests compare
 * exact sequences of calls. The fixture has to install the registry and factory before a launcher
 * is called. Tests of the main list and of loading progress also install a FakeMain of their own.
 */
#include "core/icardwindow.h"
#include "core/iworkwindow.h"
#include "core/imainwindow.h"
#include "core/nullwindowfactory.h"
#include "core/iwindowregistry.h"
#include "core/launchers.h"
#include "core/windowrefresh.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>
#include <memory>

using namespace vl;

namespace {

// A loaded window that records what was done to it.
class FakeWindow : public IFormWindow, public ICardWindow, public IWorkWindow
{
public:
    // Keeps the log pointer without owning it, so the log has to outlive the window. Opening a
    // window logs nothing; entries come only from later calls.
    FakeWindow(QString name, QString tag, QStringList *log) : m_name(std::move(name)), m_tag(std::move(tag)), m_log(log)
    {}
    QString formName() const override { return m_name; }
    QString formTag() const override { return m_tag; }
    void bringToFront() override { note(QStringLiteral("front")); }
    bool isMinimized() const override { return minimized; }
    void restoreNormal() override
    {
        minimized = false;
        note(QStringLiteral("restore"));
    }
    void setUpdatesSuspended(bool s) override { note(s ? QStringLiteral("lock") : QStringLiteral("unlock")); }
    // Answers as a card and as a work window whatever it was opened as. A refresh that picked the
    // wrong kind of reload would therefore show up in the log instead of stopping at a null
    // pointer.
    ICardWindow *cardWindow() override { return this; }
    IWorkWindow *workWindow() override { return this; }

    void LoadRecData() override { note(QStringLiteral("LoadRecData")); }
    void LoadImages() override { note(QStringLiteral("LoadImages")); }
    void LoadRecSpecs() override { note(QStringLiteral("LoadRecSpecs")); }
    void LoadRecArtists() override
    {
        // Logged before the throw, so the failing step still appears in the sequence.
        note(QStringLiteral("LoadRecArtists"));
        if (failArtists)
            throw std::runtime_error("lost");
    }
    void LoadRecContents() override { note(QStringLiteral("LoadRecContents")); }
    void LoadRecTracks() override { note(QStringLiteral("LoadRecTracks")); }
    void LoadAllElements() override { note(QStringLiteral("LoadAllElements")); }

    bool minimized = false;
    bool failArtists = false;

private:
    // Entries read "tag:action", for example "12#Cps:front". With several windows open the tag
    // tells which one was touched.
    void note(const QString &what) { *m_log << m_tag + QLatin1Char(':') + what; }
    QString m_name, m_tag;
    QStringList *m_log;
};

class FakeRegistry : public IWindowRegistry
{
public:
    QList<IFormWindow *> loadedWindows() const override
    {
        QList<IFormWindow *> out;
        for (const auto &w : windows)
            out << w.get();
        return out;
    }
    // Owns the windows; loadedWindows() hands out plain pointers to them. Each window is held
    // through a unique_ptr, so it stays at its address when the vector grows.
    std::vector<std::unique_ptr<FakeWindow>> windows;
};

// Opens windows into the fake registry, as the user interface would.
class FakeFactory : public NullWindowFactory
{
public:
    explicit FakeFactory(FakeRegistry &r, QStringList &log) : m_r(r), m_log(log) {}
    bool openCardWindow(qint32 id, const QString &kind) override
    {
        // The tag is the id, '#' and the kind, as in "12#Cps", and has to match what the launchers
        // search for. With another format the second OpenCard() would not find the first window
        // and would open a duplicate.
        m_r.windows.push_back(std::make_unique<FakeWindow>(QStringLiteral("frmItem"),
                                                           QString::number(id) + QLatin1Char('#') + kind, &m_log));
        return true;
    }
    bool openWorkWindow(qint32 id) override
    {
        m_r.windows.push_back(std::make_unique<FakeWindow>(QStringLiteral("frmWork"),
                                                           QString::number(id) + QStringLiteral("#Work"), &m_log));
        return true;
    }
    qint32 newWeb(qint32, const QString &, const QString &, qint32) override { return savedWebId; }
    QString inputBox(const InputBoxArgs &a) override
    {
        lastInput = a;
        return inputAnswer;
    }
    void charMap() override
    {
        // Counts the calls and also registers a window. Without that window the next
        // OpenNewFormChar() would find nothing loaded and call the factory again.
        ++charMaps;
        m_r.windows.push_back(std::make_unique<FakeWindow>(QStringLiteral("frmChar"), QString(), &m_log));
    }
    void pic(const PicArgs &a) override { pics << a; }
    void fileInfo(const QString &path) override { fileInfos << path; }

    qint32 savedWebId = 0;
    QString inputAnswer;
    InputBoxArgs lastInput;
    int charMaps = 0;
    QList<PicArgs> pics;
    QStringList fileInfos;

private:
    FakeRegistry &m_r;
    QStringList &m_log;
};

class Launchers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setWindowRegistry(&registry);
        setWindowFactory(&factory);
    }
    // The globals point at objects that belong to a single test, so they are cleared before the
    // fixture's members are destroyed.
    void TearDown() override
    {
        setWindowRegistry(nullptr);
        setWindowFactory(nullptr);
        setMainWindow(nullptr);
    }
    FakeWindow &window(int i) { return *registry.windows.at(static_cast<size_t>(i)); }

    // The order of these members matters. The factory takes references to the registry and the
    // log, so it is built last and destroyed first, and the log outlives the windows that point to
    // it.
    QStringList log;
    FakeRegistry registry;
    FakeFactory factory{registry, log};
};

TEST_F(Launchers, OneCardWindowPerItem)
{
    OpenCard(12, QStringLiteral("Cps"));
    OpenCard(12, QStringLiteral("Cps"));
    ASSERT_EQ(registry.windows.size(), 1u);
    // A single entry: the first call creates the window without a "front", and only the second one
    // brings the existing window forward.
    EXPECT_EQ(log, QStringList{QStringLiteral("12#Cps:front")});

    // The same id with another kind is a different item and gets its own window. Id 0 opens
    // nothing.
    OpenCard(12, QStringLiteral("Pfr"));
    EXPECT_EQ(registry.windows.size(), 2u);
    OpenCard(0, QStringLiteral("Cps"));
    EXPECT_EQ(registry.windows.size(), 2u);
}

TEST_F(Launchers, MinimisedCardIsBroughtForwardButStaysMinimised)
{
    OpenCard(12, QStringLiteral("Cps"));
    window(0).minimized = true;
    OpenCard(12, QStringLiteral("Cps"));
    EXPECT_TRUE(window(0).minimized);
    // There is no "restore" entry beside "front". The character map behaves differently and is
    // restored when it is opened again.
    EXPECT_EQ(log, QStringList{QStringLiteral("12#Cps:front")});
}

TEST_F(Launchers, WorkWindowsAreTaggedApart)
{
    OpenWorkCard(12);
    OpenCard(12, QStringLiteral("Cps"));
    OpenWorkCard(12);
    EXPECT_EQ(registry.windows.size(), 2u);
    // Work 12 and composer card 12 share an id but not a tag, so the second OpenWorkCard(12) has
    // to pass over "12#Cps" and raise "12#Work".
    EXPECT_EQ(log, QStringList{QStringLiteral("12#Work:front")});
    OpenWorkCard(0);
    EXPECT_EQ(registry.windows.size(), 2u);
}

TEST_F(Launchers, ModalResultsComeBackThroughTheLaunchers)
{
    // The launcher turns the id from the dialog into a bool: 0 gives false and 44 gives true.
    factory.savedWebId = 0;
    EXPECT_FALSE(OpenNewFormNewWeb(5, QStringLiteral("Rec"), QStringLiteral("Title"), 0));
    factory.savedWebId = 44;
    EXPECT_TRUE(OpenNewFormNewWeb(5, QStringLiteral("Rec"), QStringLiteral("Title"), 0));

    factory.inputAnswer = QStringLiteral("Opera");
    EXPECT_EQ(OpenNewFormInputBox(QStringLiteral("Add"), QStringLiteral("  New genre"), QStringLiteral("Genre name"),
                                  50, QString(), QStringLiteral("Genre"), QStringLiteral("Add a new global genre"),
                                  false),
              QStringLiteral("Opera"));
    EXPECT_EQ(factory.lastInput.symbol, QStringLiteral("Genre"));
    EXPECT_EQ(factory.lastInput.length, 50);
    EXPECT_EQ(factory.lastInput.symbolText, QStringLiteral("Add a new global genre"));
    EXPECT_FALSE(factory.lastInput.okEnabled);
}

TEST_F(Launchers, CharacterMapOpensOnceAtATime)
{
    OpenNewFormChar();
    OpenNewFormChar();
    EXPECT_EQ(factory.charMaps, 1);
    window(0).minimized = true;
    // The window is already loaded, so the count stays at 1 and the minimised window is restored
    // in place.
    OpenNewFormChar();
    EXPECT_EQ(factory.charMaps, 1);
    EXPECT_FALSE(window(0).minimized);
}

TEST_F(Launchers, PictureWindowsMayBeSeveral)
{
    OpenNewFormPic(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), 1.5f, 2.0f);
    OpenNewFormPic(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), 1.5f, 2.0f);
    ASSERT_EQ(factory.pics.size(), 2);
    EXPECT_EQ(factory.pics.first().text3, QStringLiteral("c"));
    EXPECT_FLOAT_EQ(factory.pics.first().number1, 1.5f);
}

TEST_F(Launchers, FilePropertiesOnlyForAnExistingFile)
{
    ShowFileProperties(QStringLiteral("/no/such/file"));
    EXPECT_TRUE(factory.fileInfos.isEmpty());
    ShowFileProperties(QStringLiteral(VL_SOURCE_DIR "/CMakeLists.txt"));
    EXPECT_EQ(factory.fileInfos.size(), 1);
}

TEST_F(Launchers, WindowsMissingFromTheBuildOpenNothing)
{
    // Without a factory the launchers must return a neutral result instead of calling through a
    // null pointer: 0 for the list, false for the bool. The input box does not hand back its
    // preset text "start", which would look like a confirmed entry.
    setWindowFactory(nullptr);
    OpenCard(3, QStringLiteral("Rec"));
    EXPECT_TRUE(registry.windows.empty());
    EXPECT_EQ(OpenNewFormRecList(1, QStringLiteral("x")), 0);
    EXPECT_FALSE(OpenNewFormCatMainWks(1, QStringLiteral("x")));
    EXPECT_EQ(OpenNewFormInputBox({}, {}, {}, 0, QStringLiteral("start"), {}, {}, true), QString());
}

TEST_F(Launchers, FormLookupsByName)
{
    registry.windows.push_back(std::make_unique<FakeWindow>(QStringLiteral("frmQuery"), QString(), &log));
    registry.windows.push_back(std::make_unique<FakeWindow>(QStringLiteral("frmWork"), QStringLiteral("1#Work"), &log));
    registry.windows.push_back(std::make_unique<FakeWindow>(QStringLiteral("frmWork"), QStringLiteral("2#Work"), &log));
    // The lookups differ in strictness. IsFormLoaded() ignores case and surrounding blanks and
    // CountFormInstances() ignores case, but GetFormByName() needs the exact spelling, so
    // "frmquery" gives null and "frmQuery" gives the window.
    EXPECT_TRUE(IsFormLoaded(QStringLiteral(" frmquery ")));
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmItem")));
    EXPECT_EQ(GetFormByName(QStringLiteral("frmquery")), nullptr);
    EXPECT_EQ(GetFormByName(QStringLiteral("frmQuery")), &window(0));
    EXPECT_EQ(CountFormInstances(QStringLiteral("FRMWORK")), 2);
}

TEST_F(Launchers, RecordingCardReloadsItsPartsInOrder)
{
    OpenCard(7, QStringLiteral("Rec"));
    log.clear();
    // One part fails halfway through. The contents and tracks must still load after it, and the
    // final "unlock" must still come, or the window would stay with its updates suspended.
    window(0).failArtists = true;
    RefreshOpenCard(QStringLiteral("Rec"), 7);
    const QStringList expected{QStringLiteral("7#Rec:lock"),           QStringLiteral("7#Rec:LoadRecData"),
                               QStringLiteral("7#Rec:LoadImages"),     QStringLiteral("7#Rec:LoadRecSpecs"),
                               QStringLiteral("7#Rec:LoadRecArtists"), QStringLiteral("7#Rec:LoadRecContents"),
                               QStringLiteral("7#Rec:LoadRecTracks"),  QStringLiteral("7#Rec:unlock")};
    EXPECT_EQ(log, expected);
}

TEST_F(Launchers, OtherCardsOnlyLockAndUnlock)
{
    OpenCard(7, QStringLiteral("Cps"));
    log.clear();
    RefreshOpenCard(QStringLiteral("Cps"), 7);
    EXPECT_EQ(log, (QStringList{QStringLiteral("7#Cps:lock"), QStringLiteral("7#Cps:unlock")}));
    log.clear();
    RefreshOpenCard(QStringLiteral("cps"), 7); // tags compare exactly
    RefreshOpenCard(QStringLiteral("Cps"), 8);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(Launchers, WorkWindowReloads)
{
    OpenWorkCard(9);
    log.clear();
    // Only work 9 is open, so the call for 10 adds nothing. Unlike a card refresh, this one logs
    // no lock or unlock around the reload.
    RefreshOpenWorkWindow(9);
    RefreshOpenWorkWindow(10);
    EXPECT_EQ(log, QStringList{QStringLiteral("9#Work:LoadAllElements")});
}

class FakeBar : public IProgressBar
{
public:
    void setMin(qint32 v) override { min = v; }
    void setMax(qint32 v) override { max = v; }
    void setValue(qint32 v) override { value = v; }
    void setText(const QString &t) override { text = t; }
    // The guard avoids dividing by zero when the range is empty. The factor 100.0 keeps the
    // calculation in floating point, so half percents survive until the launcher rounds them.
    double percent() const override { return max > min ? 100.0 * (value - min) / (max - min) : 0; }
    qint32 min = 0, max = 100, value = 0;
    QString text;
};

class FakeMain : public IMainWindow
{
public:
    qint16 listKind() const override { return kind; }
    bool isItemListVisible() const override { return listVisible; }
    void PopolaLV2(qint32 selectId) override { refills << selectId; }
    IProgressBar *mainProgressBar() override { return &bar; }
    void setProgressHolderVisible(bool v) override { holderVisible = v; }
    void setStatusText(const QString &t) override { status = t; }
    QSize clientAreaSize() const override { return {800, 600}; }

    qint16 kind = 1;
    bool listVisible = true;
    QList<qint32> refills;
    FakeBar bar;
    bool holderVisible = false;
    QString status;
};

TEST_F(Launchers, MainListRefillsOnlyForTheKindItShows)
{
    FakeMain main;
    setMainWindow(&main);
    main.kind = 2;
    // The first argument is the kind that changed and the second the record to select. Kinds 3 and
    // 5 do not match the shown kind 2, so only the third call refills, with 5 as the id to select.
    // A hidden list is not refilled even when the kind matches.
    RefreshMainList(3, 5);
    RefreshMainList(5, 5);
    EXPECT_TRUE(main.refills.isEmpty());
    RefreshMainList(2, 5);
    EXPECT_EQ(main.refills, QList<qint32>{5});
    main.listVisible = false;
    RefreshMainList(2, 6);
    EXPECT_EQ(main.refills.size(), 1);
}

TEST_F(Launchers, LoadingProgressDrivesTheStatusBar)
{
    FakeMain main;
    setMainWindow(&main);
    // A value of 0 starts a run: the holder appears and the range becomes 1 to the given maximum.
    // Step 3 of 6 is then 100 * (3 - 1) / (6 - 1) = 40 percent. A value of -1 ends the run, hiding
    // the holder and setting the bar back to 0, after which a new run can start.
    ShowLoadingProgress(0, 6);
    EXPECT_TRUE(main.holderVisible);
    EXPECT_EQ(main.bar.min, 1);
    EXPECT_EQ(main.bar.max, 6);
    ShowLoadingProgress(3);
    EXPECT_EQ(main.bar.text, QStringLiteral("Loading.. 40%"));
    ShowLoadingProgress(-1);
    EXPECT_FALSE(main.holderVisible);
    EXPECT_EQ(main.bar.value, 0);
    ShowLoadingProgress(0, 4);
    EXPECT_TRUE(main.holderVisible);
    SetStatusText(QStringLiteral("Ready"));
    EXPECT_EQ(main.status, QStringLiteral("Ready"));
}

// Needs both values to pin the rule down. Rounding halves up would turn 2.5 into 3, and cutting
// off the fraction would turn 3.5 into 3; only rounding to the even neighbour gives 2 and 4. Both
// fractions are exact in binary, so they are true ties.
TEST_F(Launchers, HalfPercentsRoundToEven)
{
    FakeMain main;
    setMainWindow(&main);
    ShowLoadingProgress(0, 201); // (v - 1) / 200: 1 step = 0.5 %
    ShowLoadingProgress(6);      // 2.5 %
    EXPECT_EQ(main.bar.text, QStringLiteral("Loading.. 2%"));
    ShowLoadingProgress(8); // 3.5 %
    EXPECT_EQ(main.bar.text, QStringLiteral("Loading.. 4%"));
}

} // namespace
