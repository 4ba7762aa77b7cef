// Pages from the network in the assembled program: whatever the page reader's process does (the parser
// aborts on a page, the reader crashes, writes garbage, hangs or is missing), the page reads as unreadable,
// the window says so and the program goes on.
#include "app/assembledprogramtest.h"
#include "app/programwindows.h"

#include "cdlookup/ui/frmfreedb.h"
#include "core/globals.h"
#include "online/adapters/ui/frmallmusic.h"
#include "online_adapters/worklistsite.h"
#include "platform/html/htmlreaderprocess.h"
#include "platform/html/htmltreeformat.h"
#include "platform/settings/inifile.h"
#include "support/cddbfixtures.h"
#include "support/cddbtestserver.h"
#include "support/fakecdrom.h"
#include "support/scriptedinteractive.h"
#include "support/widgetfinder.h"
#include "support/windowinput.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

const QByteArray kAssertingPage = "<html><body><table><svg><select><title><select><td>";

// How a case spoils the page reader; the reader comes back whole before the next search.
struct ReaderFault
{
    const char *what;
    QByteArray page;  // served instead of the site's page, when not empty
    const char *mode; // the reader's test switch, when set
    bool missing;     // the reader gone from the program folder
};

const ReaderFault kFaults[] = {
    {"the parser aborts on the page", kAssertingPage, nullptr, false},
    {"the reader crashes", {}, "crash", false},
    {"the reader writes garbage", {}, "garbage", false},
    {"the reader is missing", {}, nullptr, true},
};

class WebPageReading : public AssembledProgramTest
{
protected:
    void SetUp() override
    {
        AssembledProgramTest::SetUp();
        startProgram();
    }
    void TearDown() override
    {
        qunsetenv(htmltree::kTestSwitch);
        AssembledProgramTest::TearDown();
    }

    QString reader() const { return programFile(HtmlReaderProcess::programName()); }
    void spoil(const ReaderFault &f)
    {
        if (f.mode)
            qputenv(htmltree::kTestSwitch, f.mode);
        if (f.missing) {
            ASSERT_TRUE(QFile::remove(reader()));
        }
    }
    void mend()
    {
        qunsetenv(htmltree::kTestSwitch);
        if (!QFile::exists(reader())) {
            ASSERT_TRUE(QFile::link(testReader(), reader()));
        }
    }
    // Opens a window from the main window's Tools menu; `script` runs while it is shown.
    void openFromMenu(const char *menuItem, std::function<void(QDialog &)> script)
    {
        bool ran = false;
        setModalRunner([&](QDialog &d) {
            d.show();
            script(d);
            ran = true;
            d.close();
            return d.result();
        });
        QAction *item = frame->findChild<QAction *>(QString::fromLatin1(menuItem));
        ASSERT_TRUE(item);
        item->trigger();
        EXPECT_TRUE(ran);
    }
};

TEST_F(WebPageReading, TheCddbWebSearchSaysTheResultPageCannotBeRead)
{
    CddbTestServer server;
    FakeCdRom drives;
    MiscSettings.FreeDB = server.host();
    WriteIni(QStringLiteral("Misc"), QStringLiteral("FreeDBSite"), server.root(), ConfigFile);
    const QList<SiteDisc> discs{siteDisc(1), siteDisc(2)};
    openFromMenu("mnuToolsWebImportFreeDB", [&](QDialog &d) {
        auto *window = dynamic_cast<frmFreeDB *>(&d);
        ASSERT_TRUE(window);
        const auto search = [&] {
            WindowInput::typeInto(d, QStringLiteral("txtSearch"), QStringLiteral("bach"));
            WindowInput::key(WidgetFinder::box(d, QStringLiteral("txtSearch")), Qt::Key_Return);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window->searching(); }, 20000));
        };
        auto *found = WidgetFinder::child<QTreeWidget>(d, QStringLiteral("LVA"));
        auto *status = WidgetFinder::child<QLabel>(d, QStringLiteral("lblStatus"));
        for (const ReaderFault &f : kFaults) {
            SCOPED_TRACE(f.what);
            server.addPage(QStringLiteral("freedb_search.php"), f.page.isEmpty() ? siteResultPage(2, discs) : f.page);
            server.addPage(QStringLiteral("freedb_search.php"), siteResultPage(2, discs), 1);
            spoil(f);
            search();
            EXPECT_EQ(found->topLevelItemCount(), 0);
            if (f.missing) {
                // Named, with what to do, on the window's status line.
                EXPECT_EQ(status->text(), QStringLiteral("FreeDbError: Please reinstall Velloran (./setup.sh install): "
                                                         "the page reader %1 is missing or cannot be run.")
                                              .arg(reader()));
                EXPECT_EQ(status->toolTip(), status->text());
                WidgetFinder::snapshot(d, QStringLiteral("frmfreedb-noreader.png"));
            } else {
                EXPECT_EQ(status->text(),
                          QStringLiteral("FreeDbError: The result page of the web site cannot be read."));
            }
            mend();
            server.addPage(QStringLiteral("freedb_search.php"), siteResultPage(2, discs));
            search();
            EXPECT_EQ(found->topLevelItemCount(), 2);
        }
    });
}

TEST_F(WebPageReading, TheMusicGuideSaysThePageCannotBeReadAndEscStopsTheReader)
{
    WorklistSite site;
    const QByteArray search = "/cg/amg.dll?p=amg&sql=1:Bach~C";
    const QByteArray works = "/cg/amg.dll?p=amg&sql=11:1~1~T2BB";
    site.addPage(search, guidePage(composerRow(QStringLiteral("Johann Sebastian Bach"),
                                               QStringLiteral("/cg/amg.dll?p=amg&sql=11:1"),
                                               QStringLiteral("Classical"), QString())));
    WriteIni(QStringLiteral("Misc"), QStringLiteral("AllmusicHost"), site.host(), ConfigFile);
    WriteIni(QStringLiteral("Checks"), QStringLiteral("Allmusic"), QStringLiteral("1"), ConfigFile); // disclaimer seen
    const QByteArray worksPage = guidePage(workRow(QStringLiteral("1723"), QStringLiteral("Magnificat"),
                                                   QStringLiteral("Choral"), QStringLiteral("Vocal")));
    openFromMenu("mnuToolsWebImportWorklist", [&](QDialog &d) {
        auto *window = dynamic_cast<frmAllmusic *>(&d);
        ASSERT_TRUE(window);
        auto *rows = WidgetFinder::child<QTreeWidget>(d, QStringLiteral("LV"));
        // The main window has notes of its own on the test's folders.
        const auto unread = [&] { return ui->messages().count(QStringLiteral("Allmusic: the page cannot be read.")); };
        const auto noReader = [&] {
            return ui->messages().count(QStringLiteral("Allmusic: ") + HtmlReaderProcess::cannotRunText());
        };
        const auto idle = [&] { return QTest::qWaitFor([&] { return !window->busy(); }, 20000); };
        // The composer's page is read by a sound reader; `spoil` spoils the one of the work list.
        const auto fetch = [&](const std::function<void()> &spoil) {
            WindowInput::typeInto(d, QStringLiteral("txtSearch"), QStringLiteral("Bach"));
            WindowInput::clickButton(d, QStringLiteral("cmdSearch"));
            EXPECT_TRUE(idle());
            spoil();
            WindowInput::clickButton(d, QStringLiteral("cmdGet"));
        };
        for (const ReaderFault &f : kFaults) {
            SCOPED_TRACE(f.what);
            site.addPage(works, f.page.isEmpty() ? worksPage : f.page);
            const qsizetype shown = unread(), shownNoReader = noReader();
            fetch([&] { spoil(f); });
            EXPECT_TRUE(idle());
            EXPECT_EQ(rows->topLevelItemCount(), 0);
            EXPECT_EQ(unread(), shown + (f.missing ? 0 : 1));
            EXPECT_EQ(noReader(), shownNoReader + (f.missing ? 1 : 0));
            mend();
        }

        // A reader that never ends is killed on Esc, long before its time is up.
        site.addPage(works, worksPage);
        const qsizetype shown = unread();
        fetch([] { qputenv(htmltree::kTestSwitch, "hang"); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return site.requests.contains(works); }, 10000));
        QTest::qWait(200);
        QElapsedTimer clock;
        clock.start();
        WindowInput::keyToWindow(&d, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->busy(); }, HtmlReaderProcess::kWallLimitMs));
        EXPECT_LT(clock.elapsed(), HtmlReaderProcess::kWallLimitMs);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(unread(), shown);
        mend();
        fetch([] {});
        EXPECT_TRUE(idle());
        EXPECT_EQ(rows->topLevelItemCount(), 1);
    });
}

} // namespace
} // namespace vl::test
