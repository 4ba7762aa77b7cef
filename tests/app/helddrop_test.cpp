// A drag held still near the edge of the document editor's box, where Qt scrolls the view under it, then let go.
#include "app/textdroptest.h"

#include <QScrollBar>

namespace vl::test {
namespace {

// A drag held still over a short paragraph on the box's first or last line, where Qt scrolls the view: the view
// brings other paragraphs under the pointer, of which the program the text comes from hears nothing, and then the
// drag is let go. The drop goes under the pointer where the text fits there; where it does not (a paragraph at the
// limit came under the pointer), it goes where the drag held still, as it was answered, and the other program,
// told that the text was moved, does not lose it. The view stands still once the drop is over.
enum class Edge { Bottom, Top };
enum class Beyond { ParagraphAtTheLimit, ShortParagraphs };

class HeldDropTest : public TextDropTest
{
protected:
    static constexpr int fillers = 60;

    // Short paragraphs filling the view, the note on the edge's line of the view and, beyond the edge, one long
    // paragraph at the limit or more short ones. Returns the note's paragraph number.
    static int layOut(QDialog &d, QTextEdit *box, Edge edge, Beyond beyond)
    {
        const auto lines = [box](const QString &name) {
            for (int i = 1; i <= fillers; ++i) {
                WindowInput::type(box, name + QLatin1Char(' ') + QString::number(i));
                WindowInput::key(box, Qt::Key_Return);
            }
        };
        QString atTheLimit;
        for (int i = 0; i < 300; ++i)
            atTheLimit += QStringLiteral("words ");
        const auto past = [&] {
            if (beyond == Beyond::ShortParagraphs)
                lines(QStringLiteral("Past"));
            else
                WindowInput::type(box, atTheLimit);
        };
        if (edge == Edge::Top) {
            past();
            if (beyond == Beyond::ParagraphAtTheLimit)
                WindowInput::key(box, Qt::Key_Return);
            WindowInput::type(box, shortText);
            WindowInput::key(box, Qt::Key_Return);
            lines(QStringLiteral("Line"));
        } else {
            lines(QStringLiteral("Line"));
            WindowInput::type(box, shortText);
            WindowInput::key(box, Qt::Key_Return);
            past();
        }
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        frmRTB::setParagraphLimitForTests(atTheLimit.size());
        const QTextBlock note = box->document()->find(shortText).block();
        // The caret brought to the note by the keys, as far as it takes: the note comes onto the edge's line.
        WindowInput::key(box, edge == Edge::Top ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < 200 && box->textCursor().blockNumber() != note.blockNumber(); ++i)
            WindowInput::key(box, edge == Edge::Top ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_EQ(box->textCursor().blockNumber(), note.blockNumber());
        return note.blockNumber();
    }

    // The point over the middle of the paragraph, in the box's view.
    static QPoint inView(QTextEdit *box, int paragraph)
    {
        const QTextBlock block = box->document()->findBlockByNumber(paragraph);
        QTextCursor at(block);
        at.setPosition(block.position() + block.length() / 2);
        return box->cursorRect(at).center();
    }

    // Whether Qt scrolls the view while the drag holds still there: near the edge and with more to show.
    static bool scrollsAt(QTextEdit *box, Edge edge, QPoint point)
    {
        const QScrollBar *bar = box->verticalScrollBar();
        if (edge == Edge::Top)
            return point.y() < 20 && bar->value() > bar->minimum();
        return point.y() > box->viewport()->height() - 20 && bar->value() < bar->maximum();
    }

    static int paragraphUnder(QTextEdit *box, QPoint point) { return box->cursorForPosition(point).blockNumber(); }

    // The box's window with the note on the edge's line, where Qt scrolls the view while a drag holds still over
    // it; check runs with the box, the note's paragraph and the point over it in the view.
    void openHeldOver(const PasteBox &b, Edge edge, Beyond beyond,
                      const std::function<void(QTextEdit *, int, QPoint)> &check)
    {
        openAndCheck(b, [&](QDialog &d, QWidget *w) {
            auto *box = qobject_cast<QTextEdit *>(w);
            ASSERT_TRUE(box);
            const int note = layOut(d, box, edge, beyond);
            ASSERT_TRUE(x.waitUntilPlaced(&d)) << "the window was not placed";
            const QPoint point = inView(box, note);
            ASSERT_TRUE(scrollsAt(box, edge, point)) << point.y();
            check(box, note, point);
        });
    }

    // While a drag from another program holds still: until the view has brought another paragraph under it.
    static void waitForTheScroll(QTextEdit *box, int note, QPoint point)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return paragraphUnder(box, point) != note; }, 10000))
            << "the view did not scroll";
    }

    static void expectTheViewStandsStill(QTextEdit *box)
    {
        const int at = box->verticalScrollBar()->value();
        QTest::qWait(300); // what Qt's scrolling would move meanwhile
        EXPECT_EQ(box->verticalScrollBar()->value(), at) << "the view went on scrolling after the drop";
    }

    // Where the drop went, the word in it and nowhere else, the note's text as it was where the drop went
    // elsewhere.
    static void expectDroppedWhereTheAnswerHolds(QTextEdit *box, const QString &word, int note, Beyond beyond,
                                                 QPoint point)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->toPlainText().contains(word); }))
            << box->toPlainText().toStdString();
        const int into = beyond == Beyond::ParagraphAtTheLimit ? note : paragraphUnder(box, point);
        if (beyond == Beyond::ShortParagraphs) {
            EXPECT_NE(into, note) << "the drop went where the drag held still, not under the pointer";
            EXPECT_EQ(box->document()->findBlockByNumber(note).text(), shortText);
        }
        const QString there = box->document()->findBlockByNumber(into).text();
        EXPECT_TRUE(there.contains(word)) << there.toStdString();
        EXPECT_EQ(box->toPlainText().count(word), 1);
    }
};

struct HeldDrop
{
    const char *name;
    PasteBox box;
    Edge edge;
    Beyond beyond;
    bool alsoWithWindowManager;
};

const HeldDrop heldDrops[] = {
    {"Document_ScrolledDown_OntoAParagraphAtTheLimit", documentBox, Edge::Bottom, Beyond::ParagraphAtTheLimit, true},
    {"Document_ScrolledUp_OntoAParagraphAtTheLimit", documentBox, Edge::Top, Beyond::ParagraphAtTheLimit, false},
    {"Document_ScrolledDown_OntoShortParagraphs", documentBox, Edge::Bottom, Beyond::ShortParagraphs, false},
    {"Document_ScrolledUp_OntoShortParagraphs", documentBox, Edge::Top, Beyond::ShortParagraphs, false},
    {"WorkDescription_ScrolledDown_OntoAParagraphAtTheLimit", workDescriptionBox, Edge::Bottom,
     Beyond::ParagraphAtTheLimit, false},
};

void PrintTo(const HeldDrop &row, std::ostream *os)
{
    *os << row.name;
}

class HeldForeignDropTest : public HeldDropTest, public ::testing::WithParamInterface<HeldDrop>
{};

TEST_P(HeldForeignDropTest, TheOtherProgramIsToldMoveOnlyWhereTheDocumentTakesTheText)
{
    const HeldDrop &row = GetParam();
    const QString word = QStringLiteral("dragged");
    openHeldOver(row.box, row.edge, row.beyond, [&](QTextEdit *box, int note, QPoint point) {
        const qsizetype messages = ui->messages().size();
        ForeignTextDrag drag(word, {onScreen(box->viewport(), point)}, [&] { waitForTheScroll(box, note, point); });
        EXPECT_EQ(drag.action(), Qt::MoveAction);
        expectDroppedWhereTheAnswerHolds(box, word, note, row.beyond, point);
        EXPECT_EQ(ui->messages().size(), messages);
        expectTheViewStandsStill(box);
    });
}

INSTANTIATE_TEST_SUITE_P(Drops, HeldForeignDropTest, ::testing::ValuesIn(rowsHere(heldDrops)),
                         [](const ::testing::TestParamInfo<HeldDrop> &row) { return std::string(row.param.name); });

// The same with a line of the document moved by the person's own drag.
class HeldMoveWithinTest : public HeldDropTest, public ::testing::WithParamInterface<HeldDrop>
{};

TEST_P(HeldMoveWithinTest, TheLineGoesWhereTheAnswerHoldsAndLeavesItsPlace)
{
    const HeldDrop &row = GetParam();
    openHeldOver(row.box, row.edge, row.beyond, [&](QTextEdit *box, int note, QPoint point) {
        // A line in the middle of the view, selected by the keys.
        const int from = note + (row.edge == Edge::Top ? 10 : -10);
        for (int i = 0; i < 10; ++i)
            WindowInput::key(box, row.edge == Edge::Top ? Qt::Key_Down : Qt::Key_Up);
        WindowInput::key(box, Qt::Key_Home);
        WindowInput::key(box, Qt::Key_End, Qt::ShiftModifier);
        const QString line = box->textCursor().selectedText();
        ASSERT_EQ(line, box->document()->findBlockByNumber(from).text());
        const QPoint start = onScreen(box, box->textCursor().selectionStart() + 2);
        const QPoint to = onScreen(box->viewport(), point);
        const qsizetype messages = ui->messages().size();
        runSteps(
            {
                [&] { x.pointerTo(start.x(), start.y()); },
                [&] { x.leftButton(true); },
                [&] { x.pointerTo(start.x() + 8, start.y()); },
                [&] { x.pointerTo(start.x() + 20, start.y()); },
                [&] { x.pointerTo(to.x(), to.y()); },
                [&] { x.leftButton(false); },
            },
            [&] { return paragraphUnder(box, point) != note; }, 5);
        expectDroppedWhereTheAnswerHolds(box, line, note, row.beyond, point);
        EXPECT_EQ(box->document()->findBlockByNumber(from).text(), QString()) << "the line was copied, not moved";
        EXPECT_EQ(ui->messages().size(), messages);
        expectTheViewStandsStill(box);
    });
}

const HeldDrop heldMoves[] = {
    {"Document_ScrolledDown_OntoAParagraphAtTheLimit", documentBox, Edge::Bottom, Beyond::ParagraphAtTheLimit, true},
    {"Document_ScrolledDown_OntoShortParagraphs", documentBox, Edge::Bottom, Beyond::ShortParagraphs, false},
    {"Document_ScrolledUp_OntoAParagraphAtTheLimit", documentBox, Edge::Top, Beyond::ParagraphAtTheLimit, false},
};

INSTANTIATE_TEST_SUITE_P(Drops, HeldMoveWithinTest, ::testing::ValuesIn(rowsHere(heldMoves)),
                         [](const ::testing::TestParamInfo<HeldDrop> &row) { return std::string(row.param.name); });

// A drop refused as it is let go (here the limit lowered while the drag holds still, so that even the place it
// was answered at no longer takes it) ends Qt's scrolling as a drop taken does.
TEST_F(HeldDropTest, ARefusedDropLeavesTheViewStandingStill)
{
    openHeldOver(documentBox, Edge::Bottom, Beyond::ParagraphAtTheLimit, [&](QTextEdit *box, int note, QPoint point) {
        const QString before = box->toPlainText();
        const qsizetype messages = ui->messages().size();
        ForeignTextDrag drag(QStringLiteral("dragged"), {onScreen(box->viewport(), point)}, [&] {
            waitForTheScroll(box, note, point);
            frmRTB::setParagraphLimitForTests(shortText.size());
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return ui->messages().size() > messages; })) << "the drop was not refused";
        EXPECT_EQ(box->toPlainText(), before);
        expectTheViewStandsStill(box);
    });
}

} // namespace
} // namespace vl::test
