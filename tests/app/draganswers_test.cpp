// Text dragged out of another program that answers the asks for it badly: with nothing at first or always, busy
// or late past the timeout, or with another text later. A drop that puts nothing in is refused, so that the
// other program keeps its text (told that it moved, it takes it out of its box); a drag asks for its text once,
// and a text that came back empty once more as the drag goes on; what goes in is the text the drag came in with.
#include "app/ruledboxtest.h"
#include "app/textdroptest.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace vl::test {
namespace {

using Answers = ForeignTextDrag::Answers;

struct DragAnswer
{
    const char *name;
    Answers answers;
    bool taken;   // the text goes in whole, and the other program is told it moved
    int mostAsks; // the asks that may reach the other program
};

const DragAnswer dragAnswers[] = {
    // Asked again as the drag goes on, it answers.
    {"NothingFirst", Answers::NothingFirst, true, 2},
    {"Nothing", Answers::Nothing, false, 2},
    // Asked once: a second ask would keep the window waiting out the timeout once more.
    {"BusyFirst12s", Answers::BusyFirst12s, false, 1},
    {"LateFirst7s", Answers::LateFirst7s, false, 1},
    {"ChangedAfterFirst", Answers::ChangedAfterFirst, true, 1},
};

void PrintTo(const DragAnswer &row, std::ostream *os)
{
    *os << row.name;
}

// What the drag was told and the box shows: the text in whole where it was taken, else the box as it was.
template <typename TextNow>
void expectAnswered(const DragAnswer &row, const ForeignTextDrag &drag, const QString &text, const QString &before,
                    TextNow textNow)
{
    EXPECT_LE(drag.asks(), row.mostAsks) << "the drag asked the other program again";
    EXPECT_GE(drag.asks(), 1);
    if (!row.taken) {
        EXPECT_EQ(drag.action(), Qt::IgnoreAction) << "the other program would take its text away";
        QTest::qWait(100); // what a late drop would put in
        EXPECT_EQ(textNow(), before);
        return;
    }
    EXPECT_EQ(drag.action(), Qt::MoveAction);
    EXPECT_TRUE(QTest::qWaitFor([&] { return textNow() != before; })) << textNow().toStdString();
    EXPECT_EQ(textNow(), before + text);
}

// The boxes of one line: a composer's last name (Qt's own rules alone) and the proxy's port (digits only).
struct LineAnswer
{
    RuledBox box;
    DragAnswer answer;
};

std::string lineName(const LineAnswer &row)
{
    return std::string(row.box.name) + "_" + row.answer.name;
}

void PrintTo(const LineAnswer &row, std::ostream *os)
{
    *os << lineName(row);
}

std::vector<LineAnswer> lineAnswers()
{
    std::vector<LineAnswer> rows;
    for (const RuledBox &box : {RuledBox{"LastName", Box::LastName}, RuledBox{"ProxyPort", Box::ProxyPort}})
        for (const DragAnswer &answer : dragAnswers)
            rows.push_back({box, answer});
    return rows;
}

class LineDragAnswerTest : public RuledBoxTest, public ::testing::WithParamInterface<LineAnswer>
{};

TEST_P(LineDragAnswerTest, NothingInNoMoveAndOneAsk)
{
    const LineAnswer &row = GetParam();
    const QString text = row.box.box == Box::ProxyPort ? QStringLiteral("8080") : QStringLiteral("Brahms");
    openAndCheck(row.box.box, [&](QWidget &d, QLineEdit *box) {
        ASSERT_TRUE(box);
        const QString before = box->text();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        XDisplay x;
        ASSERT_TRUE(x.waitUntilPlaced(&d)) << "the window was not placed";
        const std::optional<QPoint> over = x.onScreen(box);
        ASSERT_TRUE(over) << "the window is not shown";
        const ForeignTextDrag drag(text, {*over}, row.answer.answers);
        expectAnswered(row.answer, drag, text, before, [box] { return box->text(); });
    });
}

INSTANTIATE_TEST_SUITE_P(Drops, LineDragAnswerTest, ::testing::ValuesIn(lineAnswers()),
                         [](const ::testing::TestParamInfo<LineAnswer> &row) { return lineName(row.param); });

class DocumentDragAnswerTest : public TextDropTest, public ::testing::WithParamInterface<DragAnswer>
{};

TEST_P(DocumentDragAnswerTest, NothingInNoMoveAndOneAsk)
{
    const DragAnswer &row = GetParam();
    const QString text = QStringLiteral("dragged");
    openAndCheck(documentBox, [&](QDialog &d, QWidget *w) {
        auto *box = qobject_cast<QTextEdit *>(w);
        ASSERT_TRUE(box);
        typeParagraphs(d, box);
        frmRTB::setParagraphLimitForTests(0);
        // Dropped at the end of the short paragraph.
        WindowInput::key(box, Qt::Key_End, Qt::ControlModifier);
        const QString before = box->toPlainText();
        const QPoint end = onScreen(box, int(before.size()));
        const ForeignTextDrag drag(text, {end}, row.answers);
        expectAnswered(row, drag, text, before, [box] { return box->toPlainText(); });
    });
}

INSTANTIATE_TEST_SUITE_P(Drops, DocumentDragAnswerTest, ::testing::ValuesIn(dragAnswers),
                         [](const ::testing::TestParamInfo<DragAnswer> &row) { return std::string(row.param.name); });

} // namespace
} // namespace vl::test
