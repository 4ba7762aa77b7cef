// Text dragged out of another program onto an editor's box that holds a limited number of characters: taken whole
// where it fits, refused where it does not, and the program it came from told so, so that it keeps its text (told
// that it moved, it takes it out of its own box). Qt's line edit would take the part that fits and lose the rest.
#include "app/programroadtest.h"
#include "app/xdisplay.h"

#include "support/testxserver.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace vl::test {
namespace {

const TestXServerRequest xServer;

const QString dragged = QStringLiteral("Variations"); // 10 characters

// The editor boxes, each the first of its window, which holds 50 characters.
struct LimitedBox
{
    const char *name;
    const char *window;
};

const LimitedBox composerName = {"ComposerName", "frmNewCps_Pfr"};
const LimitedBox labelName = {"LabelName", "frmNewLabel"};

struct LineDrop
{
    const char *name;
    LimitedBox box;
    int typed;    // characters in the box before the drop
    int selected; // of them selected at its end, as the drag comes in
    bool taken;
};

const LineDrop lineDrops[] = {
    {"ComposerName_Full", composerName, 50, 0, false},
    {"ComposerName_RoomForFive", composerName, 45, 0, false},
    {"ComposerName_RoomForTen", composerName, 40, 0, true},
    // Qt's line edit puts the drop beside the selection, not over it: the selection makes no room.
    {"ComposerName_FullWithTenSelected", composerName, 50, 10, false},
    {"LabelName_RoomForFive", labelName, 45, 0, false},
    {"LabelName_RoomForTen", labelName, 40, 0, true},
};

void PrintTo(const LineDrop &row, std::ostream *os)
{
    *os << row.name;
}

class LineDropTest : public ProgramRoadTest, public ::testing::WithParamInterface<LineDrop>
{
protected:
    void SetUp() override
    {
        ProgramRoadTest::SetUp();
        openMainWindow();
    }

    // The box's window opened through the main window's menus; check runs with its first box.
    void openAndCheck(const LimitedBox &b, const std::function<void(QDialog &, QLineEdit *)> &check)
    {
        bool ran = false;
        modals->on(QString::fromLatin1(b.window), [&](QDialog &d) {
            auto *box = d.findChild<QLineEdit *>(QStringLiteral("txtArr(0)"));
            ASSERT_TRUE(box);
            ASSERT_EQ(box->maxLength(), 50);
            check(d, box);
            ran = true;
        });
        if (QLatin1String(b.name) == QLatin1String(composerName.name)) {
            pick(QStringLiteral("mnuFileCps"));
        } else {
            pickNewLabel();
        }
        EXPECT_TRUE(ran) << "the window with the box did not open";
    }
};

TEST_P(LineDropTest, TakenWholeOrLeftWithTheOtherProgram)
{
    const LineDrop &row = GetParam();
    openAndCheck(row.box, [&](QDialog &d, QLineEdit *box) {
        QString before;
        for (int i = 0; i < row.typed; ++i)
            before += QChar(u'a' + i % 26);
        WindowInput::typeInto(d, QStringLiteral("txtArr(0)"), before);
        ASSERT_EQ(box->text(), before);
        for (int i = 0; i < row.selected; ++i)
            WindowInput::key(box, Qt::Key_Left, Qt::ShiftModifier);
        ASSERT_EQ(box->selectedText().size(), row.selected);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        XDisplay x;
        ASSERT_TRUE(x.waitUntilPlaced(&d)) << "the window was not placed";
        const std::optional<QPoint> over = x.onScreen(box);
        ASSERT_TRUE(over) << "the window is not shown";

        ForeignTextDrag drag(dragged, {*over});
        if (!row.taken) {
            EXPECT_EQ(drag.action(), Qt::IgnoreAction) << "the other program would take its text away";
            QTest::qWait(100); // what a late drop would put in
            EXPECT_EQ(box->text(), before);
            return;
        }
        EXPECT_EQ(drag.action(), Qt::MoveAction);
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->text().contains(dragged); })) << box->text().toStdString();
        EXPECT_EQ(box->text().size(), before.size() + dragged.size());
    });
}

INSTANTIATE_TEST_SUITE_P(Drops, LineDropTest, ::testing::ValuesIn(lineDrops),
                         [](const ::testing::TestParamInfo<LineDrop> &row) { return std::string(row.param.name); });

} // namespace
} // namespace vl::test
