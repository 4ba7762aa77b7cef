// A drop into the document editor's box on a real X server, from another program and from the box itself: taken
// over a paragraph that can take the text, refused over one that the drop would make longer than the editor's
// limit. A refused drop must tell the program the text came from that nothing took it, or that program takes the
// text out of its box. Where the drag came into the box does not matter, only where it is let go.
#include "app/textboxwindowtest.h"
#include "app/xdisplay.h"

#include "attachments/ui/frmrtb.h"
#include "support/testxserver.h"

#include <QScopeGuard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <iterator>
#include <type_traits>
#include <vector>

namespace vl::test {
namespace {

// The paragraphs the drags go over: one at the editor's limit, which takes nothing more, and a short one.
enum class Paragraph { Full, Short };

const QString fullText = QStringLiteral("Opening words of the document");
const QString shortText = QStringLiteral("A note");

constexpr xcb_keysym_t ControlKey = 0xffe3; // the left Ctrl

class TextDropTest : public TextBoxWindowTest
{
protected:
    void TearDown() override
    {
        frmRTB::setParagraphLimitForTests(0);
        TextBoxWindowTest::TearDown();
    }

    // Types the two paragraphs into the box; the first is then as long as the limit.
    static void typeParagraphs(QDialog &d, QTextEdit *box)
    {
        WindowInput::type(box, fullText);
        WindowInput::key(box, Qt::Key_Return);
        WindowInput::type(box, shortText);
        ASSERT_EQ(box->toPlainText(), fullText + QLatin1Char('\n') + shortText);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        frmRTB::setParagraphLimitForTests(fullText.size());
    }

    static QString paragraph(QTextEdit *box, Paragraph p)
    {
        return box->document()->findBlockByNumber(p == Paragraph::Full ? 0 : 1).text();
    }

    // The point of the screen over the character at pos.
    static QPoint onScreen(QTextEdit *box, int pos)
    {
        QTextCursor at(box->document());
        at.setPosition(pos);
        return box->viewport()->mapToGlobal(box->cursorRect(at).center());
    }
    static QPoint onScreen(QTextEdit *box, Paragraph p)
    {
        const QTextBlock block = box->document()->findBlockByNumber(p == Paragraph::Full ? 0 : 1);
        // Near the end of the full one: clear of the word the box's own drag takes from its start.
        return onScreen(box, block.position() + (p == Paragraph::Full ? block.length() - 4 : block.length() / 2));
    }

    // The X server's pointer and keyboard, a step at a time: the drag runs events of its own meanwhile. The
    // button and Ctrl are let go however the steps end.
    // With holdUntil, the steps wait before the step `holdBefore` until it holds, the pointer still.
    static void runSteps(XDisplay &x, const std::vector<std::function<void()>> &steps,
                         const std::function<bool()> &holdUntil = {}, std::size_t holdBefore = 0)
    {
        std::size_t done = 0;
        const auto letGo = qScopeGuard([&] {
            if (done < steps.size()) {
                x.leftButton(false);
                x.key(ControlKey, false);
            }
        });
        QTimer stepper;
        QObject::connect(&stepper, &QTimer::timeout, [&] {
            if (done < steps.size() && (done != holdBefore || !holdUntil || holdUntil()))
                steps[done++]();
        });
        stepper.start(100);
        ASSERT_TRUE(QTest::qWaitFor([&] { return done == steps.size(); }, 20000));
    }
};

// The rows this test program runs: all of them on the bare X server; with a window manager the ways a person
// drops most, so that the drops are not all run twice.
template <typename Rows>
auto rowsHere(const Rows &rows)
{
    std::vector<std::decay_t<decltype(*std::begin(rows))>> here;
    for (const auto &row : rows)
        if (row.alsoWithWindowManager || !TestWindowManagerRequest::isDeclared())
            here.push_back(row);
    return here;
}

// A word dragged out of a text box of another program onto a paragraph of the document: taken while the
// paragraph stays within the editor's limit, refused one character over it.
struct LimitDrop
{
    const char *name;
    int overTheLimit; // by how much the drop would make the paragraph longer than the limit
    Qt::DropAction action;
    bool alsoWithWindowManager;
};

const LimitDrop limitDrops[] = {
    {"OneOver", 1, Qt::IgnoreAction, false},
    {"AtIt", 0, Qt::MoveAction, false},
};

void PrintTo(const LimitDrop &row, std::ostream *os)
{
    *os << row.name;
}

class LimitDropTest : public TextDropTest, public ::testing::WithParamInterface<LimitDrop>
{};

TEST_P(LimitDropTest, ARefusedDropLeavesTheTextWithTheProgramItCameFrom)
{
    const LimitDrop &row = GetParam();
    const QString &paragraph = fullText;
    const QString word = QStringLiteral("dragged");
    openAndCheck(documentBox, [&](QDialog &d, QWidget *box) {
        WindowInput::type(box, paragraph);
        ASSERT_EQ(textOf(box), paragraph);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        QWidget *area = textArea(box);
        frmRTB::setParagraphLimitForTests(paragraph.size() + word.size() - row.overTheLimit);
        ForeignTextDrag drag(word, {area->mapToGlobal(area->rect().center())});
        EXPECT_EQ(drag.action(), row.action);
        if (row.action == Qt::IgnoreAction) {
            QTest::qWait(100); // what a late drop would put in
            EXPECT_EQ(textOf(box), paragraph);
            return;
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return textOf(box).contains(word); })) << textOf(box).toStdString();
        EXPECT_EQ(textOf(box).size(), paragraph.size() + word.size());
    });
}

// None of them with a window manager.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LimitDropTest);
INSTANTIATE_TEST_SUITE_P(Drops, LimitDropTest, ::testing::ValuesIn(rowsHere(limitDrops)),
                         [](const ::testing::TestParamInfo<LimitDrop> &row) { return std::string(row.param.name); });

// A drag from another program over the paragraphs in turn, let go over the last.
struct ForeignDrop
{
    const char *name;
    PasteBox box;
    QList<Paragraph> way;
    bool taken;
    bool alsoWithWindowManager;
};

const ForeignDrop foreignDrops[] = {
    {"Document_InOverTheFullOneDroppedOnTheShortOne", documentBox, {Paragraph::Full, Paragraph::Short}, true, true},
    {"Document_InOverTheShortOneDroppedOnTheFullOne", documentBox, {Paragraph::Short, Paragraph::Full}, false, false},
    {"Document_DroppedStraightOnTheFullOne", documentBox, {Paragraph::Full}, false, true},
    {"WorkDescription_InOverTheFullOneDroppedOnTheShortOne",
     workDescriptionBox,
     {Paragraph::Full, Paragraph::Short},
     true,
     false},
};

void PrintTo(const ForeignDrop &row, std::ostream *os)
{
    *os << row.name;
}

class ForeignDropTest : public TextDropTest, public ::testing::WithParamInterface<ForeignDrop>
{};

TEST_P(ForeignDropTest, TakenWhereTheParagraphCanTakeItAndTheSourceToldWhatHappened)
{
    const ForeignDrop &row = GetParam();
    const QString word = QStringLiteral("dragged");
    openAndCheck(row.box, [&](QDialog &d, QWidget *w) {
        auto *box = qobject_cast<QTextEdit *>(w);
        ASSERT_TRUE(box);
        typeParagraphs(d, box);
        QList<QPoint> way;
        for (const Paragraph p : row.way)
            way << onScreen(box, p);
        ForeignTextDrag drag(word, way);
        if (!row.taken) {
            EXPECT_EQ(drag.action(), Qt::IgnoreAction) << "the other program would take its text away";
            QTest::qWait(100); // what a late drop would put in
            EXPECT_EQ(box->toPlainText(), fullText + QLatin1Char('\n') + shortText);
            return;
        }
        EXPECT_EQ(drag.action(), Qt::MoveAction);
        EXPECT_TRUE(QTest::qWaitFor([&] { return paragraph(box, Paragraph::Short).contains(word); }))
            << box->toPlainText().toStdString();
        EXPECT_EQ(paragraph(box, Paragraph::Short).size(), shortText.size() + word.size());
        EXPECT_EQ(paragraph(box, Paragraph::Full), fullText);
    });
}

INSTANTIATE_TEST_SUITE_P(Drops, ForeignDropTest, ::testing::ValuesIn(rowsHere(foreignDrops)),
                         [](const ::testing::TestParamInfo<ForeignDrop> &row) { return std::string(row.param.name); });

// A word of the full paragraph dragged with Ctrl, as a person copies it, onto a paragraph. Ctrl held from the
// start: the drag comes into the box over the full paragraph, where the copy would be too long. Ctrl pressed on
// the way: the drag was answered over that paragraph as a move, which fits, before it became a copy, which does
// not.
struct CopyDrop
{
    const char *name;
    bool ctrlFromTheStart;
    Paragraph onto;
    bool taken;
    bool alsoWithWindowManager;
};

const CopyDrop copyDrops[] = {
    {"CtrlHeld_OntoTheShortOne", true, Paragraph::Short, true, true},
    {"CtrlHeld_WithinTheFullOne", true, Paragraph::Full, false, false},
    {"CtrlPressedOnTheWay_OntoTheShortOne", false, Paragraph::Short, true, false},
    {"CtrlPressedOnTheWay_WithinTheFullOne", false, Paragraph::Full, false, false},
};

void PrintTo(const CopyDrop &row, std::ostream *os)
{
    *os << row.name;
}

class CopyDropTest : public TextDropTest, public ::testing::WithParamInterface<CopyDrop>
{};

TEST_P(CopyDropTest, ACtrlDragFromTheFullParagraphCopiesWhereTheTextCanGo)
{
    const CopyDrop &row = GetParam();
    openAndCheck(documentBox, [&](QDialog &d, QWidget *w) {
        auto *box = qobject_cast<QTextEdit *>(w);
        ASSERT_TRUE(box);
        typeParagraphs(d, box);
        // The full paragraph's second word.
        WindowInput::key(box, Qt::Key_Home, Qt::ControlModifier);
        WindowInput::key(box, Qt::Key_Right, Qt::ControlModifier);
        WindowInput::key(box, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        const QString word = box->textCursor().selectedText();
        ASSERT_EQ(word.trimmed(), QStringLiteral("words"));
        const QPoint from = onScreen(box, box->textCursor().selectionStart() + 2);
        const QPoint to = onScreen(box, row.onto);
        const qsizetype messages = ui->messages().size();

        XDisplay x;
        runSteps(x, {
                        [&] { x.pointerTo(from.x(), from.y()); },
                        [&] {
                            if (row.ctrlFromTheStart)
                                x.key(ControlKey, true);
                        },
                        [&] { x.leftButton(true); },
                        [&] { x.pointerTo(from.x() + 8, from.y()); },
                        [&] { x.pointerTo(from.x() + 20, from.y()); },
                        [&] { x.pointerTo(from.x() + 21, from.y()); },
                        [&] {
                            // Pressed once, as a person holds it.
                            if (!row.ctrlFromTheStart)
                                x.key(ControlKey, true);
                        },
                        [&] { x.pointerTo(to.x() + 1, to.y()); },
                        [&] { x.pointerTo(to.x(), to.y()); },
                        [&] { x.pointerTo(to.x() + 1, to.y()); },
                        [&] { x.pointerTo(to.x(), to.y()); },
                        [&] { x.leftButton(false); },
                        [&] { x.key(ControlKey, false); },
                    });

        if (row.taken) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return paragraph(box, Paragraph::Short).contains(word); }))
                << box->toPlainText().toStdString();
            EXPECT_EQ(paragraph(box, Paragraph::Short).size(), shortText.size() + word.size());
        } else {
            QTest::qWait(100); // what a late drop would put in
            EXPECT_EQ(paragraph(box, Paragraph::Short), shortText);
        }
        EXPECT_EQ(paragraph(box, Paragraph::Full), fullText) << "a copy leaves the word where it was";
        EXPECT_EQ(ui->messages().size(), messages) << "a drag refused while it passes says nothing";
    });
}

INSTANTIATE_TEST_SUITE_P(Drops, CopyDropTest, ::testing::ValuesIn(rowsHere(copyDrops)),
                         [](const ::testing::TestParamInfo<CopyDrop> &row) { return std::string(row.param.name); });

// Data of more than one paragraph joins, with its first piece, the text before the point in the full paragraph
// and, with its last, the text after it: whether the drop fits depends on the point, not only on the paragraph.
// Each move is answered at its point, and the drop does what the last move's answer said.
struct PointData
{
    const char *name;
    QString text;
    QString html; // offered beside the text when not empty
    int fits;     // a point of the full paragraph where the drop fits
    int over;     // one where it would make a paragraph over the limit
};

// With the full paragraph of 29 characters: "AB" | "CDEFGHIJKL" fits from 10 to 27; a line and its end from 0 to 19.
const PointData pointData[] = {
    {"TwoParagraphs", QStringLiteral("AB\nCDEFGHIJKL"), {}, 20, 2},
    {"Html", QStringLiteral("AB\nCDEFGHIJKL"), QStringLiteral("<p>AB</p><p>CDEFGHIJKL</p>"), 20, 2},
    {"LineWithItsEnd", QStringLiteral("ABCDEFGHIJ\n"), {}, 2, 20},
};

// The points the drag passes, by whether the drop fits there, the last where it is let go.
struct PointWay
{
    const char *name;
    QList<bool> fits;
};

const PointWay pointWays[] = {
    {"InWhereItFitsLetGoWhereItIsOver", {true, false}},
    {"InWhereItIsOverLetGoWhereItFits", {false, true}},
    {"StraightWhereItFits", {true}},
    {"StraightWhereItIsOver", {false}},
};

struct PointDrop
{
    PasteBox box;
    PointData data;
    PointWay way;
    bool alsoWithWindowManager;
};

std::vector<PointDrop> pointDrops()
{
    std::vector<PointDrop> rows;
    for (const PasteBox &box : {documentBox, workDescriptionBox})
        for (const PointData &data : pointData)
            for (const PointWay &way : pointWays)
                rows.push_back({box, data, way,
                                QLatin1String(box.name) == QLatin1String(documentBox.name) && data.html.isEmpty()
                                    && way.fits.size() > 1});
    return rows;
}

void PrintTo(const PointDrop &row, std::ostream *os)
{
    *os << row.box.name << '_' << row.data.name << '_' << row.way.name;
}

class PointDropTest : public TextDropTest, public ::testing::WithParamInterface<PointDrop>
{};

TEST_P(PointDropTest, TheLastMoveAnswersForTheDrop)
{
    const PointDrop &row = GetParam();
    openAndCheck(row.box, [&](QDialog &d, QWidget *w) {
        auto *box = qobject_cast<QTextEdit *>(w);
        ASSERT_TRUE(box);
        typeParagraphs(d, box);
        const QString before = box->toPlainText();
        const qsizetype messages = ui->messages().size();
        QList<QPoint> way;
        for (const bool fits : row.way.fits)
            way << onScreen(box, fits ? row.data.fits : row.data.over);
        ForeignTextDrag drag(row.data.text, way, row.data.html);
        if (!row.way.fits.last()) {
            EXPECT_EQ(drag.action(), Qt::IgnoreAction) << "the other program would take its text away";
            QTest::qWait(100); // what a late drop would put in
            EXPECT_EQ(box->toPlainText(), before);
            EXPECT_EQ(ui->messages().size(), messages) << "a drag refused while it passes says nothing";
            return;
        }
        EXPECT_EQ(drag.action(), Qt::MoveAction);
        const QString after =
            fullText.left(row.data.fits) + row.data.text + fullText.mid(row.data.fits) + QLatin1Char('\n') + shortText;
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->toPlainText() == after; })) << box->toPlainText().toStdString();
        EXPECT_EQ(ui->messages().size(), messages);
    });
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PointDropTest);
INSTANTIATE_TEST_SUITE_P(Drops, PointDropTest, ::testing::ValuesIn(rowsHere(pointDrops())),
                         [](const ::testing::TestParamInfo<PointDrop> &row) {
                             return std::string(row.param.box.name) + "_" + row.param.data.name + "_"
                                  + row.param.way.name;
                         });

// The end of the full paragraph and the start of the short one, dragged with Ctrl as a person copies them: the
// copy's first piece joins the text before the point, its last the text after it. The drag comes into the box
// over the selection, where the copy would make the full paragraph too long.
struct SelectionCopy
{
    const char *name;
    QList<bool> fits;
    bool alsoWithWindowManager;
};

const SelectionCopy selectionCopies[] = {
    {"OverWhereItFitsLetGoWhereItIsOver", {true, false}, true},
    {"OverWhereItIsOverLetGoWhereItFits", {false, true}, true},
};

void PrintTo(const SelectionCopy &row, std::ostream *os)
{
    *os << row.name;
}

class SelectionCopyTest : public TextDropTest, public ::testing::WithParamInterface<SelectionCopy>
{};

TEST_P(SelectionCopyTest, ACtrlDragOfTwoParagraphsCopiesWhereTheLastMoveTookIt)
{
    const SelectionCopy &row = GetParam();
    openAndCheck(documentBox, [&](QDialog &d, QWidget *w) {
        auto *box = qobject_cast<QTextEdit *>(w);
        ASSERT_TRUE(box);
        typeParagraphs(d, box);
        // "document", the paragraph's end and "A ": copied into the full paragraph, it fits from 2 to 21.
        WindowInput::key(box, Qt::Key_Home, Qt::ControlModifier);
        WindowInput::key(box, Qt::Key_End, Qt::NoModifier);
        WindowInput::key(box, Qt::Key_Left, Qt::ControlModifier);
        for (int i = 0; i < 11; ++i)
            WindowInput::key(box, Qt::Key_Right, Qt::ShiftModifier);
        const QString copied = box->textCursor().selectedText();
        ASSERT_EQ(copied, QStringLiteral("document") + QChar(QChar::ParagraphSeparator) + QStringLiteral("A "));
        const int fits = 10, over = 1;
        const QString before = box->toPlainText();
        const qsizetype messages = ui->messages().size();
        const QPoint from = onScreen(box, box->textCursor().selectionStart() + 3);
        std::vector<std::function<void()>> steps;
        XDisplay x;
        steps.push_back([&] { x.pointerTo(from.x(), from.y()); });
        steps.push_back([&] { x.key(ControlKey, true); });
        steps.push_back([&] { x.leftButton(true); });
        steps.push_back([&] { x.pointerTo(from.x() + 8, from.y()); });
        steps.push_back([&] { x.pointerTo(from.x() + 20, from.y()); });
        for (const bool there : row.fits) {
            const QPoint to = onScreen(box, there ? fits : over);
            for (const int dx : {1, 0, 1, 0})
                steps.push_back([&x, to, dx] { x.pointerTo(to.x() + dx, to.y()); });
        }
        steps.push_back([&] { x.leftButton(false); });
        steps.push_back([&] { x.key(ControlKey, false); });
        runSteps(x, steps);

        if (row.fits.last()) {
            const QString after = fullText.left(fits) + QStringLiteral("document\nA ") + fullText.mid(fits)
                                + QLatin1Char('\n') + shortText;
            EXPECT_TRUE(QTest::qWaitFor([&] { return box->toPlainText() == after; }))
                << box->toPlainText().toStdString();
        } else {
            QTest::qWait(100); // what a late drop would put in
            EXPECT_EQ(box->toPlainText(), before);
        }
        EXPECT_EQ(ui->messages().size(), messages) << "a drag refused while it passes says nothing";
    });
}

INSTANTIATE_TEST_SUITE_P(Drops, SelectionCopyTest, ::testing::ValuesIn(rowsHere(selectionCopies)),
                         [](const ::testing::TestParamInfo<SelectionCopy> &row) {
                             return std::string(row.param.name);
                         });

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
        ForeignTextDrag drag(word, {box->viewport()->mapToGlobal(point)}, [&] { waitForTheScroll(box, note, point); });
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
        const QPoint to = box->viewport()->mapToGlobal(point);
        const qsizetype messages = ui->messages().size();
        XDisplay x;
        runSteps(
            x,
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
        ForeignTextDrag drag(QStringLiteral("dragged"), {box->viewport()->mapToGlobal(point)}, [&] {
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
