// Text of the document editor's box dragged with Ctrl, as a person copies it, within the box: copied where the
// paragraph it goes into stays within the editor's limit, nothing done where it would not, and a drag refused while
// it passes says nothing.
#include "app/textdroptest.h"

namespace vl::test {
namespace {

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
        ASSERT_TRUE(x.waitForKeys(&d, box)) << "Ctrl would not reach the window";

        runSteps({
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
        ASSERT_TRUE(x.waitForKeys(&d, box)) << "Ctrl would not reach the window";
        std::vector<std::function<void()>> steps;
        steps.push_back([&] { x.pointerTo(from.x(), from.y()); });
        steps.push_back([&] { x.key(ControlKey, true); });
        steps.push_back([&] { x.leftButton(true); });
        steps.push_back([&] { x.pointerTo(from.x() + 8, from.y()); });
        steps.push_back([&] { x.pointerTo(from.x() + 20, from.y()); });
        for (const bool there : row.fits) {
            const QPoint to = onScreen(box, there ? fits : over);
            for (const int dx : {1, 0, 1, 0})
                steps.push_back([this, to, dx] { x.pointerTo(to.x() + dx, to.y()); });
        }
        steps.push_back([&] { x.leftButton(false); });
        steps.push_back([&] { x.key(ControlKey, false); });
        runSteps(steps);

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
