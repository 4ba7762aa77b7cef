#include "core/ui/frmdisclaimer.h"

#include "core/globals.h"
#include "platform/ui/modalrunner.h"
#include "support/qtprinters.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vl;

namespace {

class DisclaimerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        setModalRunner({});
        ConfigFile.clear();
    }

    // Shows the dialog modally; the runner looks at it, may tick the box, and presses OK.
    void run(frmDisclaimer &dlg, bool tick, std::function<void(frmDisclaimer &)> look = {})
    {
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
    for (const auto &[title, caption] : {std::pair{QString(), QStringLiteral(" DISCLAIMER:")},
                                         std::pair{QStringLiteral("Notice"), QStringLiteral("Notice")}}) {
        frmDisclaimer dlg;
        dlg.Title = title;
        QString shown;
        run(dlg, false, [&](frmDisclaimer &d) { shown = d.windowTitle(); });
        EXPECT_EQ(shown, caption);
    }
}

TEST_F(DisclaimerTest, ALongMessageDoesNotGrowTheDialog)
{
    frmDisclaimer dlg;
    dlg.Message = QString(QStringLiteral("A long line of notice text. ")).repeated(80);
    QSize before;
    QSize after;
    QSize label;
    run(dlg, false, [&](frmDisclaimer &d) {
        before = QSize(307, 188);
        after = d.size();
        label = d.findChild<QLabel *>(QStringLiteral("lblMessage"))->size();
    });
    EXPECT_EQ(after, before);
    EXPECT_EQ(label, QSize(273, 109));
}

TEST_F(DisclaimerTest, IconByKeyAndPlacementFromTheProgramsSettings)
{
    QTemporaryDir dir;
    ConfigFile = dir.filePath(QStringLiteral("vrc.cfg"));
    QPoint closedAt;
    {
        frmDisclaimer dlg;
        dlg.fIcon = QStringLiteral("Info");
        bool hasIcon = false;
        run(dlg, false, [&](frmDisclaimer &d) {
            hasIcon = !d.findChild<QLabel *>(QStringLiteral("imgIcon"))->pixmap().isNull();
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
