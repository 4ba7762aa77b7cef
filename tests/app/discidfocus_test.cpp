// The Disc ID dialog as the recording editor opens it, answered with keys alone: the focus starts on Cancel, so
// that Space right away cancels, and Tab goes Cancel, OK (once there is an identifier), the identifier box, the
// drive list, Refresh.
#include "app/programroadtest.h"

#include "support/fakecdrom.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

class DiscIdFocusTest : public ProgramRoadTest
{
protected:
    void SetUp() override
    {
        ProgramRoadTest::SetUp();
        drives.driveList = {{QStringLiteral("/dev/sr0"), {}, QStringLiteral("Audio CD")}};
        drives.discs.insert(QStringLiteral("/dev/sr0"), FakeCdRom::toc({150, 15000, 30000}, 45000));
        openMainWindow();
    }

    static QString focused()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }

    // The keys go to the dialog's window; the names of the controls that have the focus after each.
    static QStringList tabs(QDialog &d, int count, Qt::KeyboardModifiers mods = {})
    {
        QStringList seen;
        for (int i = 0; i < count; ++i) {
            WindowInput::keyToWindow(&d, Qt::Key_Tab, mods);
            seen << focused();
        }
        return seen;
    }

    // A new recording, stored, its Tracks tab's Disc ID button clicked; disc runs in the dialog. What the
    // recording's disc id box shows afterwards.
    QString openDiscId(const std::function<void(QDialog &)> &disc)
    {
        QString shown;
        modals->on(QStringLiteral("frmRec"), [&](QDialog &d) {
            type(d, QStringLiteral("txt1Arr(0)"), QStringLiteral("Goldberg Variations"));
            click(d, QStringLiteral("cmdApply"));
            auto *ts = child<QTabWidget>(d, QStringLiteral("TS"));
            ASSERT_TRUE(ts);
            QTabBar *bar = ts->tabBar();
            WindowInput::click(bar, Qt::LeftButton, {}, bar->tabRect(4).center()); // Tracks
            ASSERT_EQ(ts->currentIndex(), 4);
            modals->on(QStringLiteral("frmDiscId"), [&](QDialog &discId) {
                // The keys come once the window manager has made it the active window.
                ASSERT_TRUE(QTest::qWaitFor([&] { return discId.isActiveWindow(); }));
                disc(discId);
            });
            click(d, QStringLiteral("cmdDiscId"));
            shown = child<QLineEdit>(d, QStringLiteral("txtDiscId"))->text();
            click(d, QStringLiteral("cmdClose"));
        });
        pick(QStringLiteral("mnuFileRec"));
        return shown;
    }

    FakeCdRom drives;
};

TEST_F(DiscIdFocusTest, TheFocusStartsOnCancelAndTabFollowsTheButtonsTheBoxTheListAndRefresh)
{
    QString id;
    const QString shown = openDiscId([&](QDialog &d) {
        EXPECT_EQ(focused(), QStringLiteral("cmdCancel"));
        // OK is disabled while there is no identifier, and Tab passes it over.
        EXPECT_EQ(tabs(d, 4), (QStringList{QStringLiteral("txtId"), QStringLiteral("cboDrives"),
                                           QStringLiteral("cmdRefresh"), QStringLiteral("cmdCancel")}));
        EXPECT_EQ(tabs(d, 1, Qt::ShiftModifier), QStringList{QStringLiteral("cmdRefresh")});

        // The drive chosen with the keys gives the identifier and enables OK.
        EXPECT_EQ(tabs(d, 1, Qt::ShiftModifier), QStringList{QStringLiteral("cboDrives")});
        WindowInput::keyToWindow(&d, Qt::Key_Down);
        id = child<QLineEdit>(d, QStringLiteral("txtId"))->text();
        ASSERT_FALSE(id.isEmpty());
        EXPECT_EQ(tabs(d, 5),
                  (QStringList{QStringLiteral("cmdRefresh"), QStringLiteral("cmdCancel"), QStringLiteral("cmdOk"),
                               QStringLiteral("txtId"), QStringLiteral("cboDrives")}));

        // The identifier box takes the focus but no typing.
        EXPECT_EQ(tabs(d, 1, Qt::ShiftModifier), QStringList{QStringLiteral("txtId")});
        WindowInput::keyToWindow(&d, Qt::Key_X);
        WindowInput::keyToWindow(&d, Qt::Key_Backspace);
        EXPECT_EQ(child<QLineEdit>(d, QStringLiteral("txtId"))->text(), id);

        EXPECT_EQ(tabs(d, 1, Qt::ShiftModifier), QStringList{QStringLiteral("cmdOk")});
        WindowInput::keyToWindow(&d, Qt::Key_Space);
        EXPECT_FALSE(d.isVisible()) << "Space pressed OK";
    });
    EXPECT_EQ(shown, id);
}

TEST_F(DiscIdFocusTest, SpaceRightAwayCancels)
{
    const QString shown = openDiscId([&](QDialog &d) {
        WindowInput::keyToWindow(&d, Qt::Key_Space);
        EXPECT_FALSE(d.isVisible()) << "Space pressed Cancel";
        EXPECT_EQ(child<QComboBox>(d, QStringLiteral("cboDrives"))->currentIndex(), -1) << "no drive was chosen";
    });
    EXPECT_TRUE(shown.isEmpty());
}

} // namespace
} // namespace vl::test
