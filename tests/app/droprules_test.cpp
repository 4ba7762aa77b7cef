// Text dragged out of another program onto the boxes that take only some texts typed: the range boxes of Report
// settings and Report range and the proxy's port (digits only), a track's length (a mask) and a recording's
// units (three characters at most). A text the box keeps whole as typed lands whole; any other is refused, and
// the program it came from is told so, so that it keeps its text (told that it moved, it takes it out of its box).
#include "app/programroadtest.h"
#include "app/xdisplay.h"

#include "core/launchers.h"
#include "support/testxserver.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vl::test {
namespace {

const TestXServerRequest xServer;

using Check = std::function<void(QDialog &, QLineEdit *)>;

enum class Box { ReportSettingsFrom, ReportSettingsTo, ReportRangeFrom, ReportRangeTo, ProxyPort, TrackLength, Units };

struct RuledBox
{
    const char *name;
    Box box;
};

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

class DropRulesTest : public ProgramRoadTest, public ::testing::WithParamInterface<BoxDrop>
{
protected:
    void SetUp() override
    {
        ProgramRoadTest::SetUp();
        openMainWindow();
    }

    // The box's window opened through the program's menus, and made ready for the box to take text.
    void openAndCheck(Box box, const Check &check)
    {
        bool ran = false;
        const Check checked = [&](QDialog &d, QLineEdit *edit) {
            ASSERT_TRUE(edit);
            check(d, edit);
            ran = true;
        };
        switch (box) {
        case Box::ReportSettingsFrom:
        case Box::ReportSettingsTo:
            openReportSettings([&](QDialog &d) {
                checked(d, d.findChild<QLineEdit *>(
                               QStringLiteral("txtRange(%1)").arg(box == Box::ReportSettingsFrom ? 0 : 1)));
            });
            break;
        case Box::ReportRangeFrom:
        case Box::ReportRangeTo:
            inReportRange(box == Box::ReportRangeFrom ? 0 : 1, checked);
            break;
        case Box::ProxyPort:
            inProxySettings(checked);
            break;
        case Box::TrackLength:
        case Box::Units:
            inRecordingEditor(box, checked);
            break;
        }
        EXPECT_TRUE(ran) << "the window with the box did not open";
    }

    // Report range as the report of a composer's card with two documents opens it, "Documents from:" chosen.
    void inReportRange(int range, const Check &check)
    {
        cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES ('Bach')"));
        const auto cps = qint32(cn.lastInsertId());
        for (int order = 1; order <= 2; ++order) {
            cn.exec(QStringLiteral("INSERT INTO Cards (CardTitle, RelatedID, RelatedCat, OrderNbr) "
                                   "VALUES ('Notes', ?, 'Cps', ?)"),
                    {cps, order});
            QFile f(DataFolders.Documents + QLatin1Char('/') + QString::number(cn.lastInsertId()));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("{\\rtf1\\ansi Notes on the Goldberg Variations.\\par}");
        }
        OpenCard(cps, QStringLiteral("Cps"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->mdiArea()->activeSubWindow() != nullptr; }))
            << "the card did not open";
        modals->on(QStringLiteral("frmReportItem"), [&](QDialog &d) {
            auto *some = d.findChild<QWidget *>(QStringLiteral("OptArr(2)"));
            ASSERT_TRUE(some);
            XDisplay x;
            ASSERT_TRUE(x.click(some)) << "the window was not placed";
            auto *box = d.findChild<QLineEdit *>(QStringLiteral("txtRange(%1)").arg(range));
            ASSERT_TRUE(QTest::qWaitFor([&] { return box && box->isEnabled(); })) << "the range boxes stay off";
            check(d, box);
            click(d, QStringLiteral("cmdCancel"));
        });
        pick(QStringLiteral("mnuCardDocReport"));
    }

    // The Proxy page of Settings, the proxy switched on.
    void inProxySettings(const Check &check)
    {
        modals->on(QStringLiteral("frmSettings"), [&](QDialog &d) {
            d.findChild<QTabBar *>(QStringLiteral("TS"))->setCurrentIndex(3); // Proxy
            auto *use = d.findChild<QCheckBox *>(QStringLiteral("chkProxy"));
            ASSERT_TRUE(use);
            // On its box: the check box is wider than what a click there turns.
            QStyleOptionButton look;
            look.initFrom(use);
            XDisplay x;
            ASSERT_TRUE(x.click(use, use->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &look, use).center()))
                << "the window was not placed";
            auto *box = d.findChild<QLineEdit *>(QStringLiteral("txtProxy(1)"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return box && box->isEnabled(); })) << "the proxy stays off";
            check(d, box);
            ui->answerMessage(MsgResult::No); // the changes are not kept
            click(d, QStringLiteral("cmdClose"));
        });
        pick(QStringLiteral("mnuToolsSettings"));
    }

    // A new recording's Units box, or the length of its first track once the recording is stored.
    void inRecordingEditor(Box box, const Check &check)
    {
        modals->on(QStringLiteral("frmRec"), [&](QDialog &d) {
            if (box == Box::Units) {
                check(d, d.findChild<QLineEdit *>(QStringLiteral("txt1Arr(9)")));
            } else {
                type(d, QStringLiteral("txt1Arr(0)"), QStringLiteral("Goldberg Variations"));
                click(d, QStringLiteral("cmdApply"));
                auto *ts = child<QTabWidget>(d, QStringLiteral("TS"));
                QTabBar *bar = ts->tabBar();
                WindowInput::click(bar, Qt::LeftButton, {}, bar->tabRect(4).center()); // Tracks
                ASSERT_EQ(ts->currentIndex(), 4);
                click(d, QStringLiteral("cmd5AddTrack"));
                check(d, d.findChild<QLineEdit *>(QStringLiteral("meb")));
            }
            // What was typed or dropped is not kept.
            click(d, QStringLiteral("cmdCancel"));
            ui->answerMessage(MsgResult::No);
            WindowInput::closeBox(&d);
        });
        pick(QStringLiteral("mnuFileRec"));
    }
};

TEST_P(DropRulesTest, TakenWholeOrLeftWithTheOtherProgram)
{
    const BoxDrop &row = GetParam();
    openAndCheck(row.box.box, [&](QDialog &d, QLineEdit *box) {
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

        const QString dropped = QString::fromLatin1(row.dropped);
        ForeignTextDrag drag(dropped, {*over});
        if (!row.after) {
            // The drop is answered before the other program hears how it ended: nothing comes in later.
            EXPECT_EQ(drag.action(), Qt::IgnoreAction) << "the other program would take its text away";
            EXPECT_EQ(box->displayText(), before);
            return;
        }
        EXPECT_EQ(drag.action(), Qt::MoveAction);
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->displayText() == QLatin1String(row.after); }))
            << box->displayText().toStdString();
    });
}

INSTANTIATE_TEST_SUITE_P(Drops, DropRulesTest, ::testing::ValuesIn(boxDrops()),
                         [](const ::testing::TestParamInfo<BoxDrop> &row) {
                             std::string name = std::string(row.param.box.name) + "_";
                             for (const char c : std::string(row.param.dropped))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
} // namespace vl::test
