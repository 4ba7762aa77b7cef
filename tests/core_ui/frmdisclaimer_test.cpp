/*
 * Drives frmDisclaimer through a modal runner instead of a blocking loop. A test fills the
 * dialog's public fields, then run shows it, lets the test look at the widgets, ticks the box on
 * request and presses OK, after which the test reads Checked or compares what it saw. The flags
 * set by a look function start with the value that would fail the test, so a runner that was not
 * called shows up too.
 */
#include "core/ui/frmdisclaimer.h"

#include "core/globals.h"
#include "platform/ui/modalrunner.h"
#include "support/qtprinters.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vl;

namespace {

class DisclaimerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The runner holds references to the arguments of a finished run call, so it must not stay
        // installed for the next test.
        setModalRunner({});
        ConfigFile.clear();
    }

    // Shows the dialog modally; the runner looks at it, may tick the box, and presses OK.
    void run(frmDisclaimer &dlg, bool tick, std::function<void(frmDisclaimer &)> look = {})
    {
        // The order matters: isVisible needs the dialog shown, look has to see the box before it
        // is ticked, and the click on OK ends the dialog.
        setModalRunner([&](QDialog &d) {
            d.show();
            if (look)
                look(dlg);
            if (tick)
                d.findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(true);
            d.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            return d.result();
        });
        execModal(dlg);
    }
};

TEST_F(DisclaimerTest, HiddenCheckBoxReadsFalse)
{
    frmDisclaimer dlg;
    dlg.Message = QStringLiteral("Results come from a service on the Internet.");
    bool visible = true;
    run(dlg, false, [&](frmDisclaimer &d) {
        visible = d.findChild<QCheckBox *>(QStringLiteral("Check1"))->isVisible();
        EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("lblMessage"))->text(), dlg.Message);
    });
    EXPECT_FALSE(visible);
    EXPECT_FALSE(dlg.Checked);
}

TEST_F(DisclaimerTest, TickedBoxReadsTrueAfterOk)
{
    frmDisclaimer dlg;
    dlg.ShowCheck = true;
    bool visible = false;
    run(dlg, true, [&](frmDisclaimer &d) {
        auto *box = d.findChild<QCheckBox *>(QStringLiteral("Check1"));
        visible = box->isVisible();
        EXPECT_EQ(box->text(), QStringLiteral("Don't show me again"));
        EXPECT_FALSE(box->isChecked());
    });
    EXPECT_TRUE(visible);
    EXPECT_TRUE(dlg.Checked);
}

TEST_F(DisclaimerTest, CaptionFromTitleOrTheDefault)
{
    // An empty title gives the default caption, whose leading blank belongs to the expected text.
    for (const auto &[title, caption] : {std::pair{QString(), QStringLiteral(" DISCLAIMER:")},
                                         std::pair{QStringLiteral("Notice"), QStringLiteral("Notice")}}) {
        frmDisclaimer dlg;
        dlg.Title = title;
        QString shown;
        run(dlg, false, [&](frmDisclaimer &d) { shown = d.windowTitle(); });
        EXPECT_EQ(shown, caption);
    }
}

TEST_F(DisclaimerTest, IconByKeyAndPlacementFromTheProgramsSettings)
{
    QTemporaryDir dir;
    ConfigFile = dir.filePath(QStringLiteral("vrc.cfg"));
    QPoint closedAt;
    {
        // The first dialog is destroyed before the second one is made, so the position cannot come
        // from an object that is still alive.
        frmDisclaimer dlg;
        dlg.fIcon = QStringLiteral("Info");
        bool hasIcon = false;
        run(dlg, false, [&](frmDisclaimer &d) {
            hasIcon = !d.findChild<QLabel *>(QStringLiteral("imgIcon"))->pixmap().isNull();
            // The shift moves the window off its opening place; without it the final comparison
            // could hold even if nothing had been saved.
            d.move(d.pos() + QPoint(37, 23));
            closedAt = d.pos();
        });
        EXPECT_TRUE(hasIcon);
    }
    frmDisclaimer again;
    QPoint openedAt;
    run(again, false, [&](frmDisclaimer &d) { openedAt = d.pos(); });
    EXPECT_EQ(openedAt, closedAt) << "the next notice opens where the last one was closed";
}

TEST_F(DisclaimerTest, AnUnknownIconKeyLeavesTheIconEmpty)
{
    frmDisclaimer dlg;
    dlg.fIcon = QStringLiteral("NoSuchIcon");
    bool empty = false;
    run(dlg, false,
        [&](frmDisclaimer &d) { empty = d.findChild<QLabel *>(QStringLiteral("imgIcon"))->pixmap().isNull(); });
    EXPECT_TRUE(empty);
}

} // namespace

// A notice of several long lines (the program's has four): the window grows so that every line shows, with the
// box and OK below it; a short one keeps the usual size, and none grows past the screen.
TEST_F(DisclaimerTest, ALongMessageShowsWhole)
{
    // One line must give the usual 307 x 188, while four and eight lines must fit whole. 400 lines
    // are too many for a screen, so there the window's height is compared with the free screen
    // area instead of the label with its full text.
    for (const int lines : {1, 4, 8, 400}) {
        frmDisclaimer dlg;
        dlg.ShowCheck = true;
        dlg.fIcon = QStringLiteral("Info");
        for (int i = 0; i < lines; ++i)
            dlg.Message +=
                QStringLiteral("Layout changes on remote web sites could give wrong results, line %1.\n").arg(i + 1);
        run(dlg, false, [&](frmDisclaimer &d) {
            const auto *label = d.findChild<QLabel *>(QStringLiteral("lblMessage"));
            const auto *box = d.findChild<QCheckBox *>(QStringLiteral("Check1"));
            const auto *ok = d.findChild<QPushButton *>(QStringLiteral("cmdOK"));
            EXPECT_EQ(label->text(), dlg.Message);
            EXPECT_GE(box->y(), label->geometry().bottom()) << lines;
            EXPECT_GT(ok->y(), box->geometry().bottom()) << lines;
            EXPECT_LE(ok->geometry().bottom(), d.height()) << lines;
            EXPECT_EQ(d.width(), 307);
            if (lines == 1) {
                EXPECT_EQ(d.height(), 188);
            }
            if (lines < 400) {
                // heightForWidth gives the height the wrapped text needs at the label's real
                // width, so a smaller label would cut lines off.
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << lines;
            } else {
                EXPECT_LE(d.height(), d.screen()->availableGeometry().height());
            }
        });
    }
}
