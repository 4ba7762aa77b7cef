/*
 * Tests the two windows that build the web site: the one where the kinds of pages are chosen, and
 * the one that runs the builder and shows its progress. The fixture points the program's global
 * settings, data folders and configuration file at test data, and a recording desktop notes what
 * would have been opened. Runs are started by showing the window and followed by polling its
 * caption, labels and buttons. After each outcome the tests compare three things: what the window
 * says, what lies on disk and whether the site was opened.
 */
#include "core/configfile.h"
#include "core/globals.h"
#include "html/ui/frmweb.h"
#include "html/websitefixture.h"
#include "html/websitefolder.h"
#include "platform/desktop/idesktop.h"
#include "support/diskflushfailure.h"
#include "support/fakedesktop.h"
#include "support/modalscripts.h"
#include "support/windowinput.h"
#include "support/recordingwindowfactory.h"
#include "support/widgetfinder.h"
#include "core/ui/cprogressbar.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <optional>
#include <thread>

#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace vl;
using namespace vl::test;

namespace {

// Notes the tab number in place of opening the settings window.
class SettingsFactory : public RecordingWindowFactory
{
public:
    void settings(qint32 tabToShow) override { settingsTabs << tabToShow; }
    QList<qint32> settingsTabs;
};

// Joins the web site fixture with the widget lookup, and gives the tests short names for the parts
// of both windows they read most.
class WebPagesWindows : public WebSiteTest, protected WidgetFinder
{
protected:
    void SetUp() override
    {
        WebSiteTest::SetUp();
        ConfigFile = programFile(QStringLiteral("vrc.cfg"));
        // The windows work from globals, so the fixture's environment is copied into them. A test
        // that needs another folder changes the global after this point.
        const WebSiteEnvironment env = environment();
        ReportSettings = env.settings;
        DataFolders = env.folders;
        setDesktop(&desktop);
    }
    void TearDown() override
    {
        // Taken back before the fixture goes, because the desktop is one of its members.
        setDesktop(nullptr);
        WebSiteTest::TearDown();
    }
    QCheckBox *box(QWidget &w, int i) { return child<QCheckBox>(w, QStringLiteral("CheckArr(%1)").arg(i)); }
    QString stored() const { return ReadIni(QStringLiteral("Checks"), QStringLiteral("Web"), ConfigFile); }
    QString label(QWidget &w, int i) { return child<QLabel>(w, QStringLiteral("Label(%1)").arg(i))->text(); }
    // The run counts as over once Cancel is disabled, whether it succeeded, was cancelled or was
    // refused. What came of it has to be read from the caption and the labels.
    bool finished(QWidget &w) { return !button(w, QStringLiteral("cmdCancel"))->isEnabled(); }

    std::unique_ptr<frmWebPages> pagesWindow(const WebSiteOptions &o)
    {
        auto w = std::make_unique<frmWebPages>();
        w->Options = o;
        // Shortens the window's timer so that the start delay hardly counts. The test that cancels
        // within this delay sets a longer one.
        w->TickMs = 5;
        return w;
    }

    RecordingDesktop desktop;
};

// Boxes 0 to 3 choose composers, performers, recordings and custom pages, and Start needs at least
// one of them. Box 4, the related recordings, is enabled while box 2 and at least one of boxes 0
// and 1 are ticked. Losing that condition also clears it, and getting it back does not tick it
// again.
TEST_F(WebPagesWindows, OptionBoxesFollowTheirRules)
{
    const struct
    {
        const char *clicks; // boxes clicked in turn
        bool box4Enabled;
        bool box4Checked;
        bool start;
    } cases[] = {
        {"", true, true, true},        {"012", false, false, true}, // only Custom left
        {"0123", false, false, false},                              // nothing to build
        {"2", false, false, true},                                  // no recordings: no related recordings
        {"22", true, false, true},                                  // back again: enabled, not checked
        {"01", false, false, true},                                 // neither composers nor performers
        {"011", true, false, true},                                 // performers back: enabled, still cleared
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clicks);
        // The dialog stores its boxes when it closes, so without this a case would start from the
        // choices of the one before.
        QFile::remove(ConfigFile);
        frmWeb dlg;
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), u" Web pages builder"_s);
        // Each digit names the box to click. A check box reacts on its tick and its text, so the
        // click goes near the left edge, as the centre of a wide box could miss both.
        for (const char *p = c.clicks; *p; ++p)
            QTest::mouseClick(box(dlg, *p - '0'), Qt::LeftButton, {}, QPoint(6, 6));
        EXPECT_EQ(box(dlg, 4)->isEnabled(), c.box4Enabled);
        EXPECT_EQ(box(dlg, 4)->isChecked(), c.box4Checked);
        EXPECT_EQ(button(dlg, QStringLiteral("cmdStart"))->isEnabled(), c.start);
        dlg.reject();
    }
}

TEST_F(WebPagesWindows, StoredChoicesAreReadAndWrittenBack)
{
    // The stored text has one value for each of the eight boxes. Missing values fall back to the
    // defaults 1,1,1,1,1,0,0,0, so "1,0" becomes 1,0,1,1,1,0,0,0, and values after the eighth are
    // dropped. In the third case box 4 was stored as ticked but is cleared, because neither
    // composers nor performers are chosen.
    const struct
    {
        const char *stored;
        const char *after; // written back when the dialog closes
    } cases[] = {
        {nullptr, "1,1,1,1,1,0,0,0"},
        {"", "1,1,1,1,1,0,0,0"},
        {"0,0,1,0,1,0,0,0", "0,0,1,0,0,0,0,0"},
        {"1,0", "1,0,1,1,1,0,0,0"},
        {"1,x,,7,1,1,1,1,1,1", "1,1,1,1,1,1,1,1"},
        {"0,1,0,1,0,1,0,1", "0,1,0,1,0,1,0,1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        QFile::remove(ConfigFile);
        // A null pointer stands for no entry at all, which is a different case from an entry with
        // empty text.
        if (c.stored)
            WriteIni(QStringLiteral("Checks"), QStringLiteral("Web"), QString::fromLatin1(c.stored), ConfigFile);
        frmWeb dlg;
        dlg.show();
        // Cancel writes the choices too, so this click is enough to see them stored.
        click(dlg, QStringLiteral("cmdCancel"));
        EXPECT_EQ(stored(), QLatin1String(c.after));
    }
}

TEST_F(WebPagesWindows, SettingsOpensTheHtmlTab)
{
    // Has to exist before the button is clicked in order to receive the call.
    SettingsFactory factory;
    frmWeb dlg;
    dlg.show();
    click(dlg, QStringLiteral("cmdSettings"));
    EXPECT_EQ(factory.settingsTabs, QList<qint32>{6});
    EXPECT_TRUE(dlg.isVisible());
}

// Two modal windows are nested here: Return in the first starts the second, whose script cancels
// and closes it before the first can return. Both scripts are therefore registered before
// openWebBuilder is called.
TEST_F(WebPagesWindows, StartHandsTheChoicesToTheBuilderWindow)
{
    WriteIni(QStringLiteral("Checks"), QStringLiteral("Web"), QStringLiteral("1,0,1,0,1,1,0,1"), ConfigFile);
    ModalScripts modal;
    WebSiteOptions seen;
    modal.on(QStringLiteral("frmWebPages"), [&](QDialog &d) {
        // The options are copied out because the window no longer exists when they are checked.
        seen = static_cast<frmWebPages &>(d).Options;
        click(d, QStringLiteral("cmdCancel"));
        click(d, QStringLiteral("cmdClose"));
    });
    modal.on(QStringLiteral("frmWeb"), [](QDialog &d) {
        snapshot(d, QStringLiteral("frmWeb.png"));
        QTest::keyClick(&d, Qt::Key_Return);
    });
    openWebBuilder(nullptr);
    EXPECT_EQ(modal.shownCount(QStringLiteral("frmWebPages")), 1);
    // The eight stored values map to the options in this order, with 1,0,1,0,1,1,0,1 giving
    // alternate settings that would reveal two swapped ones.
    EXPECT_TRUE(seen.BuildCps && !seen.BuildPfr && seen.BuildRec && !seen.BuildCus && seen.BuildRecList
                && seen.SkipNoImage && !seen.SkipNoDoc && seen.OnlyFirstDoc);
    EXPECT_EQ(stored(), QStringLiteral("1,0,1,0,1,1,0,1"));
    // A cancelled run writes nothing.
    EXPECT_FALSE(QFile::exists(outputDir()));
}

TEST_F(WebPagesWindows, CompleteRunShowsItsCountAndCloseOpensTheSite)
{
    auto w = pagesWindow(allKinds());
    w->show();
    // Follows the caption through its three stages: deleting, building and built. The first is
    // read right after show(), before any events of the run have been handled.
    EXPECT_EQ(w->windowTitle(), u"Deleting existing files......"_s);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return w->windowTitle() == u" Building web pages........please wait"_s; }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished(*w); }, 30000));
    // The caption no longer asks to wait once the run is over.
    EXPECT_EQ(w->windowTitle(), u" Web pages built"_s);
    // Counts the pages on disk, so that the label and the progress bar are held to the real result
    // and not merely to each other.
    const int pages = int(QDir(outputDir()).entryList({QStringLiteral("*.htm")}).size());
    EXPECT_EQ(label(*w, 0), QStringLiteral("%1 pages created").arg(pages));
    EXPECT_EQ(label(*w, 1), u"Done"_s);
    auto *bar = child<cProgressBar>(*w, QStringLiteral("pic"));
    EXPECT_EQ(bar->Value(), bar->Max());
    EXPECT_EQ(bar->Max(), pages);
    EXPECT_TRUE(button(*w, QStringLiteral("cmdClose"))->isEnabled());
    // The two texts blink together.
    ASSERT_TRUE(QTest::qWaitFor([&] { return label(*w, 0).isEmpty(); }, 2000));
    // No events are handled between the two reads, so an empty first label must find the second
    // one empty as well.
    EXPECT_TRUE(label(*w, 1).isEmpty());
    click(*w, QStringLiteral("cmdClose"));
    ASSERT_EQ(desktop.opened.size(), 1);
    // Closing after a complete run opens the start page, once.
    EXPECT_EQ(desktop.opened[0].toLocalFile(), outputDir() + QStringLiteral("/Index.htm"));
    EXPECT_FALSE(w->isVisible());
}

// The files the builder skipped were once named only in its log, which no window showed.
TEST_F(WebPagesWindows, SkippedFilesAreNamedWhenTheBuildEnds)
{
    // A second name of a file outside the data folders, put among the labels' logos.
    const QString outside = m_out.path() + QStringLiteral("/private.gif");
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("GIF89a private");
    f.close();
    const QString label = DataFolders.Labels + QStringLiteral("/2");
    // link() fails when the new name already exists, so the fixture's logo has to go first.
    QFile::remove(label);
    // Both names now lead to the same file, which gives it a link count of 2. That count is what
    // the builder goes by when it skips the logo.
    ASSERT_EQ(::link(QFile::encodeName(outside).constData(), QFile::encodeName(label).constData()), 0);
    auto w = pagesWindow(allKinds());
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished(*w); }, 30000));
    EXPECT_EQ(w->windowTitle(), u" Web pages built"_s);
    EXPECT_FALSE(QFile::exists(outputDir() + QStringLiteral("/images/2Lab")));
    // All skipped files share one message; the fixture's own entry, Images/14, is listed along
    // with the logo.
    ASSERT_EQ(ui->messages().size(), 1);
    const QString shown = ui->messages()[0];
    EXPECT_TRUE(shown.startsWith(QStringLiteral("These files were not published:"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Skipped %1: it has other hard links.").arg(label)))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(
        QStringLiteral("Skipped %1: it is not a regular file.").arg(DataFolders.Images + QStringLiteral("/14"))))
        << shown.toStdString();
}

// An earlier build's staging folder that cannot be deleted is named when the build ends; the site is built all the
// same.
TEST_F(WebPagesWindows, ALeftoverThatCannotBeDeletedIsNamedWhenTheBuildEnds)
{
    const QString leftover = outputParent() + u"/.site.building-4242"_s;
    ASSERT_TRUE(QDir().mkpath(leftover + u"/images"_s));
    // The marker file makes the folder look like one the builder has made itself, and the image
    // gives the deletion something to fail on.
    for (const auto &[name, bytes] : {std::pair{QLatin1String(WebSiteMarker), QByteArray("Velloran web site\n")},
                                      std::pair{QLatin1String("images/Logo.gif"), QByteArray("GIF89a")}}) {
        QFile f(leftover + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Makes deleting this one file fail with EACCES. It has to be in place before the window
    // starts the run.
    DeletionFailure failing(leftover + u"/images/Logo.gif"_s, EACCES);
    auto w = pagesWindow(allKinds());
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished(*w); }, 30000));
    EXPECT_EQ(w->windowTitle(), u" Web pages built"_s);
    // Looks for a message equal to this whole text, with the folder and the system's reason in it.
    EXPECT_TRUE(
        ui->messages().contains(u"The folder "_s + leftover + u" cannot be deleted: "_s + qt_error_string(EACCES)))
        << ui->messages().join(u'|').toStdString();
    EXPECT_TRUE(QFile::exists(outputDir() + u"/Cps1.htm"_s));
}

// Builds a site first, then stops three further runs at different moments: in the start delay, by
// Cancel while pages are written, and by Close. The old site must come through all three
// unchanged.
TEST_F(WebPagesWindows, CancelAndCloseStopTheRunAndKeepTheOldSite)
{
    {
        auto w = pagesWindow(allKinds());
        w->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished(*w); }, 30000));
        click(*w, QStringLiteral("cmdClose"));
    }
    // Closing the finished window opened the site; this is cleared so that the check at the end
    // sees the stopped runs alone.
    desktop.opened.clear();
    const QMap<QString, QByteArray> old = TreeContents(outputDir());
    // A writer that waits until the run is cancelled.
    const auto hold = [](WebSiteBuilder &b) {
        // Holds the writing at a page until the run is cancelled. Without it a quick build could
        // finish before the test gets to click.
        b.setPageHook([&b](const QString &) {
            while (!b.cancelled())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
    };

    {
        // Cancel in the start delay stands: nothing is built.
        auto w = pagesWindow(allKinds());
        // One second a tick leaves time to cancel before the build begins.
        w->TickMs = 1000;
        w->show();
        click(*w, QStringLiteral("cmdCancel"));
        EXPECT_EQ(label(*w, 0), u"Aborted"_s);
        EXPECT_EQ(label(*w, 1), u"Aborted"_s);
        EXPECT_EQ(w->windowTitle(), u" Web pages not built"_s);
        // Waits for longer than two ticks, so that a start still pending after Cancel would show
        // in the labels and the caption.
        QTest::qWait(2200);
        EXPECT_EQ(label(*w, 0), u"Aborted"_s);
        EXPECT_EQ(w->windowTitle(), u" Web pages not built"_s);
    }
    {
        auto w = pagesWindow(allKinds());
        w->BuilderHook = hold;
        w->show();
        // This text means that a page is being worked on, so the cancel falls inside the build and
        // not in the delay before it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return label(*w, 1).startsWith(QLatin1String("Building:  ")); }, 30000));
        snapshot(*w, QStringLiteral("frmWebPages.png"));
        test::WindowInput::click(button(*w, QStringLiteral("cmdCancel")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished(*w); }, 30000));
        EXPECT_EQ(label(*w, 0), u"Aborted"_s);
        EXPECT_EQ(label(*w, 1), u"Aborted"_s);
        EXPECT_EQ(child<cProgressBar>(*w, QStringLiteral("pic"))->Text(), u"Aborted"_s);
        EXPECT_EQ(w->windowTitle(), u" Web pages not built"_s);
        snapshot(*w, QStringLiteral("frmWebPages-aborted.png"));
        click(*w, QStringLiteral("cmdClose"));
    }
    {
        // Close during the run: the window goes once the writers stopped.
        auto w = pagesWindow(allKinds());
        w->BuilderHook = hold;
        w->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->running() && !label(*w, 1).isEmpty(); }, 30000));
        test::WindowInput::click(button(*w, QStringLiteral("cmdClose")));
        // Checked without waiting: when the click has been handled, the run must have ended and
        // the window must be gone.
        EXPECT_FALSE(w->running());
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_EQ(TreeContents(outputDir()), old);
}

// A share over quota takes each page and refuses it only at its close: the run ends as not built, with the reason,
// and the previous site as it was. When only the flush after the swap fails, the window says the new site is in.
TEST_F(WebPagesWindows, DiskFaultsAreToldAsWhatIsOnDisk)
{
    // The earlier site is built with performers alone, so it differs from the full one and the
    // tests can tell which of the two is in place.
    WebSiteOptions performers;
    performers.BuildPfr = true;
    const struct
    {
        const char *name;
        bool closesFail; // else only the flushes of a folder fail
        int error;
        bool built;
    } cases[] = {{"closes over quota", true, EDQUOT, false}, {"folder flush", false, EIO, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(builder(performers)->run(), WebSiteOutcome::Done);
        const QMap<QString, QByteArray> old = TreeContents(outputDir());
        // Drops what the direct build may have left behind, so that the counts below belong to the
        // window's run.
        ui->clear();
        desktop.opened.clear();
        // Set up after the first build, which has to succeed, and gone at the end of the round, so
        // that the failure does not reach the next case.
        std::optional<DiskFlushFailure> flushes;
        if (!c.closesFail)
            flushes.emplace(c.error, DiskFlushFailure::Flushes::OfFolders);
        auto w = pagesWindow(allKinds());
        if (c.closesFail)
            w->BuilderHook = [&c](WebSiteBuilder &b) { FailClosesOfPages(b, c.error); };
        w->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished(*w); }, 30000));
        // A site in place also has the fixture's skipped files listed after the reason.
        ASSERT_EQ(ui->messages().size(), c.built ? 2 : 1);
        const QString shown = ui->messages()[0];
        EXPECT_TRUE(shown.contains(qt_error_string(c.error))) << shown.toStdString();
        EXPECT_NE(label(*w, 1), u"Done"_s);
        // Neither outcome may leave a staging folder behind. Its name starts with a dot, hence the
        // Hidden filter.
        EXPECT_EQ(QDir(outputParent()).entryList({QStringLiteral(".*building*")}, QDir::AllEntries | QDir::Hidden),
                  QStringList());
        if (c.built) {
            EXPECT_EQ(w->windowTitle(), u" Web pages built"_s);
            EXPECT_TRUE(label(*w, 0).endsWith(QLatin1String(" pages created"))) << label(*w, 0).toStdString();
            EXPECT_TRUE(shown.startsWith(QStringLiteral("The new web site is in ") + outputDir()))
                << shown.toStdString();
            EXPECT_FALSE(shown.contains(QStringLiteral("previous"))) << shown.toStdString();
            // A composer page, which the performers build did not ask for, shows that the new site
            // has taken the place of the old one.
            EXPECT_TRUE(QFile::exists(outputDir() + QStringLiteral("/Cps1.htm")));
        } else {
            EXPECT_EQ(w->windowTitle(), u" Web pages not built"_s);
            EXPECT_EQ(label(*w, 0), u"Aborted"_s);
            EXPECT_EQ(label(*w, 1), u"Aborted"_s);
            EXPECT_TRUE(shown.endsWith(QStringLiteral("\nThe previous web site was left as it was.")))
                << shown.toStdString();
            EXPECT_EQ(TreeContents(outputDir()), old);
        }
        click(*w, QStringLiteral("cmdClose"));
        // The site is opened when a new one is in place, even though its flush failed, and not
        // after a run that built nothing.
        EXPECT_EQ(desktop.opened.size(), c.built ? 1 : 0);
    }
}

// A folder with someone's own file in it must not be taken over for the site. The run ends with
// one message that names the folder.
TEST_F(WebPagesWindows, RefusedFolderIsNamedAndLeftAlone)
{
    const QString foreign = m_out.path() + QStringLiteral("/mine");
    QDir().mkpath(foreign);
    QFile f(foreign + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    ReportSettings.OutputDir = foreign;
    auto w = pagesWindow(allKinds());
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished(*w); }, 30000));
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].contains(foreign));
    // A refused folder leaves this label empty, unlike a cancelled run, which shows "Aborted".
    EXPECT_TRUE(label(*w, 0).isEmpty());
    EXPECT_EQ(w->windowTitle(), u" Web pages not built"_s);
    // Hidden entries are listed too, so a staging folder or marker left inside would be noticed.
    EXPECT_EQ(QDir(foreign).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("notes.txt")});
    click(*w, QStringLiteral("cmdClose"));
    EXPECT_TRUE(desktop.opened.isEmpty());
}

} // namespace
