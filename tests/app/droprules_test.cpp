// Text dragged out of another program onto the boxes that take only some texts typed: the range boxes of Report
// settings and Report range and the proxy's port (digits only), a track's length (a mask) and a recording's
// units (three characters at most). A text the box keeps whole as typed lands whole; any other is refused, and
// the program it came from is told so, so that it keeps its text (told that it moved, it takes it out of its box).
#include "app/ruledboxtest.h"

#include "support/testxserver.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vl::test {
namespace {

const TestXServerRequest xServer;

struct BoxDrop
{
    RuledBox box;
    const char *dropped;
    const char *after; // what the box shows once it took the drop; nullptr where it refuses it
};

void PrintTo(const BoxDrop &row, std::ostream *os)
{
    *os << row.box.name << '_' << row.dropped;
}

// Every box emptied before the drop; the drop goes in at its start.
std::vector<BoxDrop> boxDrops()
{
    std::vector<BoxDrop> rows;
    for (const RuledBox digits :
         {RuledBox{"ReportSettingsFrom", Box::ReportSettingsFrom}, RuledBox{"ReportSettingsTo", Box::ReportSettingsTo},
          RuledBox{"ReportRangeFrom", Box::ReportRangeFrom}, RuledBox{"ReportRangeTo", Box::ReportRangeTo},
          RuledBox{"ProxyPort", Box::ProxyPort}})
        for (const BoxDrop &drop : {BoxDrop{digits, "abc", nullptr}, BoxDrop{digits, "12ab", nullptr},
                                    BoxDrop{digits, "DROPPED10!", nullptr}, BoxDrop{digits, "12", "12"}})
            rows.push_back(drop);
    const RuledBox length = {"TrackLength", Box::TrackLength};
    for (const BoxDrop &drop :
         {BoxDrop{length, "abc", nullptr}, BoxDrop{length, "12ab", nullptr}, BoxDrop{length, "12.34", "12.34"},
          BoxDrop{length, "12", "12.__"}, BoxDrop{length, "12.345", nullptr}})
        rows.push_back(drop);
    const RuledBox units = {"Units", Box::Units};
    for (const BoxDrop &drop : {BoxDrop{units, "12", "12"}, BoxDrop{units, "1234", nullptr}})
        rows.push_back(drop);
    return rows;
}

// The box took the drop and shows after, or (after null) refused it and shows what it showed before.
void expectAnswer(const ForeignTextDrag &drag, QLineEdit *box, const QString &before, const char *after)
{
    if (!after) {
        // The drop is answered before the other program hears how it ended: nothing comes in later.
        EXPECT_EQ(drag.action(), Qt::IgnoreAction) << "the other program would take its text away";
        EXPECT_EQ(box->displayText(), before);
        return;
    }
    EXPECT_EQ(drag.action(), Qt::MoveAction);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->displayText() == QLatin1String(after); }))
        << box->displayText().toStdString();
}

class DropRulesTest : public RuledBoxTest, public ::testing::WithParamInterface<BoxDrop>
{};

TEST_P(DropRulesTest, TakenWholeOrLeftWithTheOtherProgram)
{
    const BoxDrop &row = GetParam();
    openAndCheck(row.box.box, [&](QWidget &d, QLineEdit *box) {
        box->clear();
        const QString before = box->displayText();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        XDisplay x;
        ASSERT_TRUE(x.waitUntilPlaced(&d)) << "the window was not placed";
        // The drop goes in at the box's start: aimed at its middle where the box is empty (a label lies over the
        // left of Report range's To box), else over the middle of the masked box's first place.
        QPoint start = box->rect().center();
        while (start.x() > 0 && box->cursorPositionAt(start) != 0)
            start.rx() -= 1;
        if (start.x() != box->rect().center().x())
            start.rx() /= 2;
        ASSERT_EQ(box->cursorPositionAt(start), 0);
        const std::optional<QPoint> over = x.onScreen(box, start);
        ASSERT_TRUE(over) << "the window is not shown";

        const ForeignTextDrag drag(QString::fromLatin1(row.dropped), {*over});
        expectAnswer(drag, box, before, row.after);
    });
}

INSTANTIATE_TEST_SUITE_P(Drops, DropRulesTest, ::testing::ValuesIn(boxDrops()),
                         [](const ::testing::TestParamInfo<BoxDrop> &row) {
                             std::string name = std::string(row.param.box.name) + "_";
                             for (const char c : std::string(row.param.dropped))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// A drag that crosses the masked box on its way: answered at each point it passes, and taken or refused where it
// is let go, whatever the point it came in at.
struct LengthWay
{
    const char *name;
    int enterAt; // the box's cursor places, from 0, where the drag comes in and where it is let go
    int dropAt;
    const char *dropped;
    const char *after; // nullptr where it is refused
};

const LengthWay lengthWays[] = {
    // Typing "12.34" at the second place gives "_1.23": the text does not fit there, but does at the first.
    {"InAtTheSecondPlaceDroppedAtTheFirst", 1, 0, "12.34", "12.34"},
    {"InAtTheFirstPlaceDroppedAtTheSecond", 0, 1, "12.34", nullptr},
    {"LettersAtEveryPlace", 1, 0, "12ab", nullptr},
};

void PrintTo(const LengthWay &row, std::ostream *os)
{
    *os << row.name;
}

class LengthWayTest : public RuledBoxTest, public ::testing::WithParamInterface<LengthWay>
{};

// The middle of the run of points along the box's middle line that put the cursor at the place.
QPoint placePoint(QLineEdit *box, int place)
{
    int first = -1, last = -1;
    const int y = box->rect().center().y();
    for (int x = 0; x < box->width(); ++x)
        if (box->cursorPositionAt(QPoint(x, y)) == place) {
            first = first < 0 ? x : first;
            last = x;
        }
    return {(first + last) / 2, y};
}

TEST_P(LengthWayTest, JudgedWhereItIsLetGo)
{
    const LengthWay &row = GetParam();
    openAndCheck(Box::TrackLength, [&](QWidget &d, QLineEdit *box) {
        box->clear();
        const QString before = box->displayText();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        XDisplay x;
        ASSERT_TRUE(x.waitUntilPlaced(&d)) << "the window was not placed";
        QList<QPoint> way;
        for (const int place : {row.enterAt, row.dropAt}) {
            const QPoint at = placePoint(box, place);
            ASSERT_EQ(box->cursorPositionAt(at), place);
            const std::optional<QPoint> over = x.onScreen(box, at);
            ASSERT_TRUE(over) << "the window is not shown";
            way << *over;
        }
        const ForeignTextDrag drag(QString::fromLatin1(row.dropped), way);
        expectAnswer(drag, box, before, row.after);
    });
}

INSTANTIATE_TEST_SUITE_P(Drags, LengthWayTest, ::testing::ValuesIn(lengthWays),
                         [](const ::testing::TestParamInfo<LengthWay> &row) { return std::string(row.param.name); });

} // namespace
} // namespace vl::test
