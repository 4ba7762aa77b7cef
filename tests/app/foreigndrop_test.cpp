// Text dragged out of another program onto the document editor's box: taken over a paragraph that can take it,
// refused over one the drop would make longer than the editor's limit. A refused drop tells the program the text
// came from that nothing took it, or that program takes the text out of its box. Where the drag came into the box
// does not matter, only where it is let go.
#include "app/textdroptest.h"

namespace vl::test {
namespace {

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
        ASSERT_TRUE(x.waitUntilPlaced(&d)) << "the window was not placed";
        frmRTB::setParagraphLimitForTests(paragraph.size() + word.size() - row.overTheLimit);
        ForeignTextDrag drag(word, {onScreen(textArea(box))});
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

} // namespace
} // namespace vl::test
