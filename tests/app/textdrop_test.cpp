// A drop into the document editor's box on a real X server, from another program and from the box itself: taken
// over a paragraph that can take the text, refused over one that the drop would make longer than the editor's
// limit. A refused drop must tell the program the text came from that nothing took it, or that program takes the
// text out of its box. Where the drag came into the box does not matter, only where it is let go.
#include "app/textboxwindowtest.h"
#include "app/xdisplay.h"

#include "attachments/ui/frmrtb.h"
#include "support/testxserver.h"

#include <QScopeGuard>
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
    static void runSteps(XDisplay &x, const std::vector<std::function<void()>> &steps)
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
            if (done < steps.size())
                steps[done++]();
        });
        stepper.start(100);
        ASSERT_TRUE(QTest::qWaitFor([&] { return done == steps.size(); }, 10000));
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

} // namespace
} // namespace vl::test
