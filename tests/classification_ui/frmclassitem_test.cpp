/*
 * Drives the item classification dialog as a user would and checks what it shows and what it hands
 * back. The fixture adds sub-categories to the catalogue in SetUp and keeps their ids. The tests
 * then open the dialog on a kind and a list of given ids, tick rows by name and press a button.
 * The answer comes back through two fields of the dialog: Modificato says whether OK was pressed,
 * and ArrId holds the ids. The last test instead runs on the base fixture and checks which help
 * page the window and the dialog open.
 */
#include "classwindowtest.h"

#include "classification/ui/frmclassitem.h"
#include "core/helpcontexts.h"
#include "core/ui/headerband.h"
#include "core/ui/listrows.h"
#include "support/helpprobe.h"

#include <QAction>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

// Composer categories "Form" (Fugue, Opera) and "Period" (Baroque, and an Opera of its own); no performer
// category has a sub-category.
class ClassItemTest : public ClassWindowTest
{
protected:
    void SetUp() override
    {
        // The base fixture must be set up first, because the rows below are added through it.
        ClassWindowTest::SetUp();
        const qint32 form = rows.category(QStringLiteral("Form"));
        const qint32 period = rows.category(QStringLiteral("Period"));
        fugue = rows.subCategory(form, QStringLiteral("Fugue"));
        opera = rows.subCategory(form, QStringLiteral("Opera"));
        baroque = rows.subCategory(period, QStringLiteral("Baroque"));
        periodOpera = rows.subCategory(period, QStringLiteral("Opera"));
        // A performer category without sub-categories, so the performer kind has a category but
        // nothing for the dialog to list.
        rows.category(QStringLiteral("Solo"), QStringLiteral("Pfr"));
    }
    // Kind, name and ids are set before show(), so whatever the dialog does on showing already
    // sees them. The test owns the dialog and can still read its fields once OK or close() has
    // hidden it.
    std::unique_ptr<frmClassItem> open(const QString &tipo, const QList<qint32> &given)
    {
        auto d = std::make_unique<frmClassItem>();
        d->ItemName = QStringLiteral("Bach, Johann Sebastian");
        d->ArrId = given;
        d->Tipo = tipo;
        d->show();
        return d;
    }
    // The button is looked up by object name, so these tests depend on it staying cmdOk; findChild
    // gives null for a name it does not find.
    static QPushButton *ok(frmClassItem &d) { return d.findChild<QPushButton *>(QStringLiteral("cmdOk")); }

    qint32 fugue = 0, opera = 0, baroque = 0, periodOpera = 0;
};

// Grid lines between the rows and between the columns, as painted.
TEST_F(ClassItemTest, TheListDrawsGridLines)
{
    auto d = open(QStringLiteral("Cps"), {});
    QTreeWidget *lv = d->list();
    const QImage shot = lv->viewport()->grab().toImage();
    const QRgb line = lv->palette().color(QPalette::Mid).rgb();
    // Row 1 is Form/Opera, a middle row with neighbours above and below it.
    const QRect row = lv->visualItemRect(lv->topLevelItem(1));
    ASSERT_FALSE(row.isEmpty());
    int across = 0;
    for (int x = row.left(); x <= row.right(); ++x)
        across += shot.pixel(x, row.bottom()) == line ? 1 : 0;
    // More than nine tenths of the bottom edge must have the line colour: a row 300 pixels wide
    // needs at least 271 matching pixels.
    EXPECT_GT(across, row.width() * 9 / 10) << "the row's bottom edge";
    // The last pixel inside the first column: a section that starts at 0 and is 100 wide ends at
    // pixel 99.
    const int edge = lv->header()->sectionViewportPosition(0) + lv->header()->sectionSize(0) - 1;
    int down = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        down += shot.pixel(edge, y) == line ? 1 : 0;
    // One pixel of the row's height may differ from the line colour.
    EXPECT_GE(down, row.height() - 1) << "the first column's right edge";
}

TEST_F(ClassItemTest, ListsEverySubCategoryWithTheItemsOwnTicked)
{
    // The ids are given with Baroque first, yet the rows stay in category order, so the order of
    // ArrId has no effect on the display.
    auto d = open(QStringLiteral("Cps"), {baroque, fugue});
    EXPECT_EQ(d->windowTitle(), QStringLiteral(" Item classification"));
    EXPECT_EQ(checkRows(*d->list()),
              (QStringList{QStringLiteral("[x]Form/Fugue"), QStringLiteral("Form/Opera"),
                           QStringLiteral("[x]Period/Baroque"), QStringLiteral("Period/Opera")}));
    EXPECT_EQ(d->list()->headerItem()->text(0), QStringLiteral("Category"));
    EXPECT_EQ(d->list()->headerItem()->text(1), QStringLiteral("Sub-category"));
    // The two sub-categories named Opera are rows of their own.
    EXPECT_EQ(d->list()->topLevelItem(1)->data(0, LvTagRole).toInt(), opera);
    // The tag holds the sub-category id, which is what tells the two equal names apart.
    EXPECT_EQ(d->list()->topLevelItem(3)->data(0, LvTagRole).toInt(), periodOpera);
    // The ticks match the given ids as a set, although the ids came in another order, so there is
    // nothing to confirm.
    EXPECT_FALSE(ok(*d)->isEnabled());
}

TEST_F(ClassItemTest, TheHeaderNamesTheKindAndTheItem)
{
    const struct
    {
        const char *tipo;
        const char *title;
    } cases[] = {{"Cps", "Classify composer: "},
                 {"Pfr", "Classify performer: "},
                 {"Rec", "Classify recording: "},
                 {"UserDef", "Classify custom item: "}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tipo);
        auto d = open(QString::fromLatin1(c.tipo), {});
        auto *band = d->findChild<HeaderBand *>(QStringLiteral("PicForm"));
        ASSERT_TRUE(band);
        EXPECT_EQ(band->title()->text(), QString::fromLatin1(c.title));
        EXPECT_EQ(band->hint()->text(), QStringLiteral("Bach, Johann Sebastian"));
        EXPECT_FALSE(band->image()->pixmap().isNull());
    }
}

TEST_F(ClassItemTest, OkIsEnabledExactlyWhileTheTicksDifferFromTheItemsOwn)
{
    const struct
    {
        const char *name;
        QList<qint32> given;
        QList<std::pair<const char *, bool>> ticks; // sub-category (the first of that name), ticked or cleared
        bool enabled;
    } cases[] = {
        {"nothing given, one ticked", {}, {{"Fugue", true}}, true},
        {"nothing given, ticked and cleared again", {}, {{"Fugue", true}, {"Fugue", false}}, false},
        {"one of two cleared", {baroque, fugue}, {{"Baroque", false}}, true},
        {"cleared and ticked again", {baroque, fugue}, {{"Baroque", false}, {"Baroque", true}}, false},
        {"both cleared", {baroque, fugue}, {{"Baroque", false}, {"Fugue", false}}, true},
        {"a third ticked", {baroque}, {{"Fugue", true}}, true},
        // A given id that no row shows can never be ticked back, so any change leaves OK enabled.
        {"an id no row shows", {baroque, 999}, {{"Fugue", true}, {"Fugue", false}}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto d = open(QStringLiteral("Cps"), c.given);
        // The ticks are applied in turn, and OK is judged after the last one. Ticking Fugue and
        // clearing it again ends at the given set, so OK is disabled even though the list was
        // touched.
        for (const auto &[sub, on] : c.ticks)
            tick(*d->list(), QString::fromLatin1(sub), on);
        EXPECT_EQ(ok(*d)->isEnabled(), c.enabled);
    }
}

TEST_F(ClassItemTest, OkReturnsTheTickedIdsInTheOrderShown)
{
    auto d = open(QStringLiteral("Cps"), {baroque});
    tick(*d->list(), QStringLiteral("Fugue"), true);
    // Sorted by sub-category, descending on the first click: Opera, Opera, Fugue, Baroque.
    QTest::mouseClick(d->list()->header()->viewport(), Qt::LeftButton, {},
                      QPoint(d->list()->header()->sectionViewportPosition(1) + 5, 5));
    // Confirms that the click really sorted the list before OK reads the rows.
    EXPECT_EQ(d->list()->topLevelItem(0)->text(1), QStringLiteral("Opera"));
    ok(*d)->click();
    EXPECT_TRUE(d->Modificato);
    // Fugue comes first because its row stands above Baroque, although Baroque was given and Fugue
    // was ticked later.
    EXPECT_EQ(d->ArrId, (QList<qint32>{fugue, baroque}));
    EXPECT_FALSE(d->isVisible());

    auto cleared = open(QStringLiteral("Cps"), {baroque});
    tick(*cleared->list(), QStringLiteral("Baroque"), false);
    ok(*cleared)->click();
    // Clearing the last tick is a real answer: an empty ArrId with Modificato set means the item
    // has no classification left.
    EXPECT_TRUE(cleared->Modificato);
    EXPECT_TRUE(cleared->ArrId.isEmpty());
}

TEST_F(ClassItemTest, CancelEmptiesTheAnswerAndTheCloseBoxLeavesIt)
{
    auto d = open(QStringLiteral("Cps"), {baroque});
    tick(*d->list(), QStringLiteral("Fugue"), true);
    d->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    // Cancel also empties ArrId, so a caller has to look at Modificato to tell this from the
    // cleared answer above.
    EXPECT_FALSE(d->Modificato);
    EXPECT_TRUE(d->ArrId.isEmpty());

    auto closed = open(QStringLiteral("Cps"), {baroque});
    tick(*closed->list(), QStringLiteral("Fugue"), true);
    QTest::keyClick(closed.get(), Qt::Key_Escape); // no button answers Esc
    EXPECT_TRUE(closed->isVisible());
    // Closing the window does not collect the ticks: ArrId still holds what was given, without the
    // newly ticked Fugue.
    closed->close();
    EXPECT_FALSE(closed->Modificato);
    EXPECT_EQ(closed->ArrId, QList<qint32>{baroque});
}

TEST_F(ClassItemTest, AKindWithoutSubCategoriesShowsAnEmptyList)
{
    auto d = open(QStringLiteral("Pfr"), {});
    EXPECT_EQ(d->list()->topLevelItemCount(), 0);
    EXPECT_FALSE(ok(*d)->isEnabled());
}

TEST_F(ClassWindowTest, HelpOpensTheClassificationPage)
{
    HelpProbe help;
    auto w = open();
    w->findChild<QAction *>(QStringLiteral("mnuHelpHelp"))->trigger();
    EXPECT_EQ(HelpProbe::shownPage(), helpPage(HelpContext::Classification));
    // Help is closed between the steps, so that the next page shown comes from the next request.
    HelpProbe::closeHelp();
    QTest::keyClick(w->tree(), Qt::Key_F1);
    EXPECT_EQ(HelpProbe::shownPage(), QStringLiteral("classification.html"));
    HelpProbe::closeHelp();

    frmClassItem d;
    d.Tipo = QStringLiteral("Cps");
    d.show();
    d.findChild<QPushButton *>(QStringLiteral("cmdHelp"))->click();
    // The dialog opens the same page as the window, but at the section on classifying.
    EXPECT_EQ(HelpProbe::shownPage(), QStringLiteral("classification.html#classify"));
    HelpProbe::closeHelp();
}

} // namespace
} // namespace vl::test
