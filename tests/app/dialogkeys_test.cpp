// Keys of the X server's keyboard in the program's dialogs, as a person gives them: Esc leaves Report settings
// and the web pages builder open, F1 in Report settings opens the help on that window.
#include "app/programroadtest.h"
#include "app/xdisplay.h"

#include "support/helpprobe.h"
#include "support/scriptedinteractive.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

constexpr xcb_keysym_t Tab = 0xff09;
constexpr xcb_keysym_t F1 = 0xffbe;

class DialogKeysTest : public ProgramRoadTest
{
protected:
    void SetUp() override
    {
        ProgramRoadTest::SetUp();
        openMainWindow();
    }

    // The keys go to the dialog once the window manager has made it the active window.
    static void waitForKeys(XDisplay &x, QDialog &d, QWidget *focus = nullptr)
    {
        ASSERT_TRUE(x.waitForKeys(&d, focus))
            << d.objectName().toStdString() << ", the focus on " << focused().toStdString();
    }
    static QString focused()
    {
        const QWidget *f = QApplication::focusWidget();
        return f ? f->objectName() : QStringLiteral("nothing");
    }
    // Report settings as Make Report of the statistics window opens it; check runs in it.
    void inReportSettings(const std::function<void(QDialog &)> &check)
    {
        bool ran = false;
        openReportSettings([&](QDialog &d) {
            check(d);
            ran = true;
        });
        EXPECT_TRUE(ran) << "Report settings did not open";
    }
};

TEST_F(DialogKeysTest, EscLeavesReportSettingsOpen)
{
    inReportSettings([](QDialog &d) {
        XDisplay x;
        auto *from = child<QLineEdit>(d, QStringLiteral("txtRange(0)"));
        waitForKeys(x, d, from);
        x.press(Escape);
        // A key after Esc still reaches the box: the window stayed.
        x.press('7');
        EXPECT_TRUE(QTest::qWaitFor([&] { return from->text().contains(QLatin1Char('7')); })) << "Esc closed it";
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(modals->shownCount(QStringLiteral("frmReportChecks")), 1);
}

TEST_F(DialogKeysTest, F1InReportSettingsOpensItsSectionOfTheReportsPage)
{
    HelpProbe help;
    inReportSettings([](QDialog &d) {
        XDisplay x;
        waitForKeys(x, d);
        x.press(F1);
        EXPECT_TRUE(QTest::qWaitFor([] { return HelpProbe::shownPage() == QLatin1String("reports.html#settings"); }))
            << HelpProbe::shownPage().toStdString();
        HelpProbe::closeHelp();
    });
}

TEST_F(DialogKeysTest, EscLeavesTheWebPagesBuilderOpen)
{
    bool ran = false;
    modals->on(QStringLiteral("frmWeb"), [&](QDialog &d) {
        XDisplay x;
        waitForKeys(x, d);
        QWidget *first = QApplication::focusWidget();
        ASSERT_TRUE(first);
        x.press(Escape);
        // Tab after Esc still moves the focus: the window stayed.
        x.press(Tab);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != first; })) << "Esc closed it";
        EXPECT_TRUE(d.isVisible());
        ran = true;
        click(d, QStringLiteral("cmdCancel"));
    });
    pick(QStringLiteral("mnuToolsWebBuilder"));
    EXPECT_TRUE(ran) << "the web pages builder did not open";
    EXPECT_EQ(modals->shownCount(QStringLiteral("frmWebPages")), 0);
}

} // namespace
} // namespace vl::test
