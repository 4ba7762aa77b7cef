#include "support/widgetfinder.h"

#include <gtest/gtest-spi.h>

namespace {

using vl::test::WidgetFinder;

// A control the window does not have fails the test that asks for it; the test goes on against a stand-in
// instead of taking the whole test executable down.
TEST(WidgetFinder, AMissingControlFailsTheTestAndLeavesAStandIn)
{
    QWidget window;
    window.setObjectName(QStringLiteral("frmSample"));
    QLineEdit *box = nullptr;
    EXPECT_NONFATAL_FAILURE(box = WidgetFinder::box(window, QStringLiteral("txtMissing")),
                            "no control txtMissing in frmSample");
    ASSERT_NE(box, nullptr);
    box->setText(QStringLiteral("typed"));
    EXPECT_EQ(box->parent(), nullptr);
}

} // namespace
