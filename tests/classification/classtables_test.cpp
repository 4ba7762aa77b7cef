/*
 * Runs ClassTables against a real catalogue: name checks, creating and renaming, deletes, the
 * saving of an item's memberships and the lists read back. Tests set up rows through ClassRows,
 * call ClassTables on the same connection and then read the tables with plain SQL or joins, so
 * results are judged by what is stored as well as by what is returned. Failures in the middle of a
 * change are forced with triggers, and the rows are then compared with those from before.
 * diffMembership is tested alone, without a catalogue.
 */
#include "classification/classtables.h"

#include "classification/classrows.h"
#include "platform/database/dberror.h"
#include "support/freshcatalogue.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace vl::test {
namespace {

class ClassTablesTest : public FreshCatalogueTest
{
protected:
    // rows and tables share the fixture's connection, so a temporary trigger set through rows also
    // strikes the statements of tables.
    ClassRows rows{cn};
    ClassTables tables{cn};
};

// ---- Names ----

struct NameCase
{
    // UTF-8 text, to be read with fromUtf8; read as Latin-1, names such as Dvořák would turn into
    // other letters.
    const char *name;
    NameCheck expected;
};

// Existing composer categories: "Baroque", "Dvořák", "O'Brien", "50%".
const NameCase categoryNames[] = {
    {"Classical", NameCheck::Free},
    {"baroque", NameCheck::Taken},     // letter case ignored
    {"  Baroque  ", NameCheck::Taken}, // outer blanks dropped
    {"DVOŘÁK", NameCheck::Taken},      // case ignored beyond ASCII
    {"Dvorak", NameCheck::Free},       // accents are not ignored
    {"o'brien", NameCheck::Taken},     // a quote is a letter
    {"Baroqu_", NameCheck::Free},      // "_" is no wildcard
    {"%", NameCheck::Free},            // nor "%"
    {"50_", NameCheck::Free},
    {"[B]aroque", NameCheck::Free}, // nor brackets
    {"50%", NameCheck::Taken},
    {"xxx", NameCheck::Free},
    {"", NameCheck::Empty},
    {"   ", NameCheck::Empty},
    {"12345678901234567890123456789012345678901234567890", NameCheck::Free},
    {"123456789012345678901234567890123456789012345678901", NameCheck::TooLong},
};

TEST_F(ClassTablesTest, CategoryNamesCompareAsTheCatalogueComparesText)
{
    for (const char *n : {"Baroque", "Dvořák", "O'Brien", "50%"})
        rows.category(QString::fromUtf8(n));
    rows.category(QStringLiteral("Classical"), QStringLiteral("Pfr")); // another kind's name is free
    // The last two cases fix the length limit: 50 digits pass as Free, 51 give TooLong. Outer
    // blanks are dropped first, so three blanks count as Empty.
    for (const NameCase &c : categoryNames) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tables.checkCategoryName(QStringLiteral("Cps"), QString::fromUtf8(c.name)), c.expected);
    }
}

TEST_F(ClassTablesTest, SubCategoryNamesAreUniqueWithinTheirCategoryOnly)
{
    const qint32 period = rows.category(QStringLiteral("Period"));
    const qint32 country = rows.category(QStringLiteral("Country"));
    const qint32 italian = rows.subCategory(period, QStringLiteral("Italian"));
    rows.subCategory(country, QStringLiteral("German"));
    const QString cps = QStringLiteral("Cps");
    EXPECT_EQ(tables.checkSubCategoryName(cps, period, QStringLiteral("ITALIAN")), NameCheck::Taken);
    EXPECT_EQ(tables.checkSubCategoryName(cps, country, QStringLiteral("Italian")), NameCheck::Free);
    EXPECT_EQ(tables.checkSubCategoryName(cps, period, QStringLiteral("German")), NameCheck::Free);
    // The last argument names the row being renamed, which is left out of the comparison. Without
    // it the name would meet its own row and be Taken, as in the first check.
    EXPECT_EQ(tables.checkSubCategoryName(cps, period, QStringLiteral("italian"), italian), NameCheck::Free);
}

TEST_F(ClassTablesTest, NewAndRenameStoreTheTrimmedNameOrNothing)
{
    const QString cps = QStringLiteral("Cps");
    qint32 id = 0;
    ASSERT_EQ(tables.NewCategory(cps, QStringLiteral("  O'Neil xxx "), id), NameCheck::Free);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT CpsClassName FROM CpsClass WHERE CpsClassID = ?"), {id}).toString(),
              QStringLiteral("O'Neil xxx"));
    qint32 other = 0;
    // Differs from the stored name in letter case alone, so it is refused: other keeps its 0 and
    // the table its single row.
    EXPECT_EQ(tables.NewCategory(cps, QStringLiteral("o'neil XXX"), other), NameCheck::Taken);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(rows.count(QStringLiteral("SELECT COUNT(*) FROM CpsClass")), 1);

    // Only the letter case changes: the renamed row itself does not count as taken.
    EXPECT_EQ(tables.RenameCategory(cps, id, QStringLiteral("O'NEIL xxx")), NameCheck::Free);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT CpsClassName FROM CpsClass")).toString(), QStringLiteral("O'NEIL xxx"));

    qint32 sub = 0;
    qint32 sub2 = 0;
    ASSERT_EQ(tables.NewSubCategory(cps, id, QStringLiteral("Opera"), sub), NameCheck::Free);
    ASSERT_EQ(tables.NewSubCategory(cps, id, QStringLiteral("Songs"), sub2), NameCheck::Free);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT CpsClassID FROM CpsSubCat WHERE CpsSubCatID = ?"), {sub}).toInt(), id);
    // Songs may not become OPERA, since its sibling Opera differs in case alone. The same word in
    // small letters is accepted for Opera itself.
    EXPECT_EQ(tables.RenameSubCategory(cps, sub2, QStringLiteral("OPERA")), NameCheck::Taken);
    EXPECT_EQ(tables.RenameSubCategory(cps, sub, QStringLiteral("opera")), NameCheck::Free);
    // One character above the limit. The refusal must leave the name from the rename just before,
    // which the last check reads back.
    EXPECT_EQ(tables.RenameSubCategory(cps, sub, QString(51, QLatin1Char('a'))), NameCheck::TooLong);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT CpsSubCatName FROM CpsSubCat WHERE CpsSubCatID = ?"), {sub2}).toString(),
              QStringLiteral("Songs"));
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT CpsSubCatName FROM CpsSubCat WHERE CpsSubCatID = ?"), {sub}).toString(),
              QStringLiteral("opera"));
}

// A kind code is built into table names, which SQL cannot take as bound values, so it has to be
// checked against the known codes before a statement is made.
TEST_F(ClassTablesTest, OnlyTheFourKindCodesReachAStatement)
{
    qint32 id = 0;
    for (const QString &kind :
         {QStringLiteral("Comp"), QStringLiteral("Genre"), QStringLiteral("Cps; DROP TABLE Cps"), QString()}) {
        SCOPED_TRACE(kind.toStdString());
        EXPECT_FALSE(ClassTables::isClassKind(kind));
        // The exception type tells where the call stopped: a refusal by the database would come as
        // DbError, not as std::invalid_argument.
        EXPECT_THROW(tables.NewCategory(kind, QStringLiteral("A"), id), std::invalid_argument);
        EXPECT_THROW(tables.DeleteCategory(kind, 1), std::invalid_argument);
        EXPECT_THROW(tables.SaveItemClassification(kind, 1, {1}), std::invalid_argument);
    }
    EXPECT_TRUE(cn.tableExists(QStringLiteral("Cps")));
    for (const QString &kind :
         {QStringLiteral("Cps"), QStringLiteral("Pfr"), QStringLiteral("Rec"), QStringLiteral("UserDef")})
        EXPECT_TRUE(ClassTables::isClassKind(kind));
}

// ---- Deletes ----

TEST_F(ClassTablesTest, DeletingACategoryRemovesItsSubCategoriesAndTheirMembershipsButNoItem)
{
    const qint32 bach = rows.composer(QStringLiteral("Bach"));
    const qint32 verdi = rows.composer(QStringLiteral("Verdi"));
    const qint32 period = rows.category(QStringLiteral("Period"));
    const qint32 form = rows.category(QStringLiteral("Form"));
    const qint32 baroque = rows.subCategory(period, QStringLiteral("Baroque"));
    const qint32 romantic = rows.subCategory(period, QStringLiteral("Romantic"));
    const qint32 opera = rows.subCategory(form, QStringLiteral("Opera"));
    rows.join(baroque, bach);
    rows.join(romantic, verdi);
    rows.join(opera, verdi);
    // A performer sub-category with the same id stays: the tables of each kind are their own.
    const qint32 pfrSub = rows.subCategory(rows.category(QStringLiteral("Period"), QStringLiteral("Pfr")),
                                           QStringLiteral("Baroque"), QStringLiteral("Pfr"));
    rows.join(pfrSub, 1, QStringLiteral("Pfr"));

    tables.DeleteCategory(QStringLiteral("Cps"), period);
    // Verdi loses the membership in Romantic and keeps the one in Opera, which belongs to the
    // other category.
    EXPECT_EQ(rows.joins(), QStringList{QStringLiteral("%1:%2").arg(opera).arg(verdi)});
    EXPECT_EQ(rows.count(QStringLiteral("SELECT COUNT(*) FROM CpsSubCat")), 1);
    EXPECT_EQ(rows.count(QStringLiteral("SELECT COUNT(*) FROM CpsClass")), 1);
    EXPECT_EQ(rows.count(QStringLiteral("SELECT COUNT(*) FROM Cps")), 2);
    EXPECT_EQ(rows.joins(QStringLiteral("Pfr")).size(), 1);

    // Deleting the last sub-category of Form leaves Form itself, hence one category at the end.
    tables.DeleteSubCategory(QStringLiteral("Cps"), opera);
    EXPECT_TRUE(rows.joins().isEmpty());
    EXPECT_EQ(rows.count(QStringLiteral("SELECT COUNT(*) FROM CpsSubCat")), 0);
    EXPECT_EQ(rows.count(QStringLiteral("SELECT COUNT(*) FROM CpsClass")), 1);
}

// Deletes run over several tables and must take effect as a whole. Each case makes one table
// refuse its DELETE and then expects the same rows as before: one membership, two sub-categories
// and one category.
TEST_F(ClassTablesTest, ADeleteThatFailsHalfWayLeavesEveryRow)
{
    const qint32 bach = rows.composer(QStringLiteral("Bach"));
    const qint32 period = rows.category(QStringLiteral("Period"));
    const qint32 baroque = rows.subCategory(period, QStringLiteral("Baroque"));
    rows.subCategory(period, QStringLiteral("Romantic"));
    rows.join(baroque, bach);
    const struct
    {
        const char *table; // the step that fails, after the steps before it ran
        bool category;
    } cases[] = {{"CpsSubCat", true}, {"CpsClass", true}, {"CpsSubCat", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        rows.failOn(QStringLiteral("DELETE"), QString::fromLatin1(c.table));
        EXPECT_THROW(c.category ? tables.DeleteCategory(QStringLiteral("Cps"), period)
                                : tables.DeleteSubCategory(QStringLiteral("Cps"), baroque),
                     DbError);
        EXPECT_EQ(rows.joins(), QStringList{QStringLiteral("%1:%2").arg(baroque).arg(bach)});
        EXPECT_EQ(rows.count(QStringLiteral("SELECT COUNT(*) FROM CpsSubCat")), 2);
        EXPECT_EQ(rows.count(QStringLiteral("SELECT COUNT(*) FROM CpsClass")), 1);
        // The trigger has to go before the next case. Left in place, the one on CpsSubCat would
        // stop the CpsClass case a step too early.
        cn.execScript(QStringLiteral("DROP TRIGGER fail_DELETE_%1").arg(QString::fromLatin1(c.table)));
    }
}

// ---- Memberships ----

struct DiffCase
{
    QList<qint32> held;
    QList<qint32> wanted;
    // Expected in the order of wanted, so {4, 2} stays 4, 2 and {3, 3, 4} gives 3, 4.
    QList<qint32> added;
    QList<qint32> removed;
};

TEST(MembershipDiff, AddsWhatIsMissingAndRemovesWhatIsNoLongerWanted)
{
    const DiffCase cases[] = {
        {{}, {}, {}, {}},
        {{}, {4, 2}, {4, 2}, {}},
        {{1, 2}, {2, 1}, {}, {}},     // order plays no part
        {{1, 2}, {1, 2, 3}, {3}, {}}, // a third one only adds it
        {{1, 2}, {}, {}, {1, 2}},     // every tick cleared
        {{1, 2}, {2, 5}, {5}, {1}},
        {{1, 1, 2}, {2, 2}, {}, {1}}, // repeats count once
        {{7}, {3, 3, 4}, {3, 4}, {7}},
    };
    for (const DiffCase &c : cases) {
        // Worked for {1, 2} held and {2, 5} wanted: 2 is in both and stays out of the result, 5 is
        // added, 1 is removed. With {1, 1, 2} and {2, 2} the repeated 1 is reported for removal
        // once.
        const MembershipDiff d = diffMembership(c.held, c.wanted);
        EXPECT_EQ(d.added, c.added);
        EXPECT_EQ(d.removed, c.removed);
    }
}

TEST_F(ClassTablesTest, SavingAClassificationRewritesOnlyThatItemsRows)
{
    const qint32 bach = rows.composer(QStringLiteral("Bach"));
    const qint32 verdi = rows.composer(QStringLiteral("Verdi"));
    const qint32 cat = rows.category(QStringLiteral("Period"));
    const qint32 a = rows.subCategory(cat, QStringLiteral("A"));
    const qint32 b = rows.subCategory(cat, QStringLiteral("B"));
    const qint32 c = rows.subCategory(cat, QStringLiteral("C"));
    rows.join(a, bach);
    rows.join(b, bach);
    rows.join(a, verdi);
    const QString cps = QStringLiteral("Cps");
    const auto pair = [](qint32 sub, qint32 item) { return QStringLiteral("%1:%2").arg(sub).arg(item); };

    // A third sub-category adds one row; the two kept rows are untouched.
    ASSERT_TRUE(tables.SaveItemClassification(cps, bach, {a, b, c}));
    // joins reads in rowid order, so this order shows that kept rows stay put: had Bach's rows
    // been deleted and inserted again, they would come after Verdi's.
    EXPECT_EQ(rows.joins(), (QStringList{pair(a, bach), pair(b, bach), pair(a, verdi), pair(c, bach)}));
    // A sub-category that is not there is not given.
    ASSERT_TRUE(tables.SaveItemClassification(cps, bach, {b, 999}));
    // The call still succeeds with the unknown 999; a and c are removed because they are no longer
    // in the list.
    EXPECT_EQ(rows.joins(), (QStringList{pair(b, bach), pair(a, verdi)}));
    EXPECT_EQ(tables.GetItemSubCategories(cps, bach), QList<qint32>{b});
    ASSERT_TRUE(tables.SaveItemClassification(cps, bach, {}));
    EXPECT_EQ(rows.joins(), QStringList{pair(a, verdi)});
}

TEST_F(ClassTablesTest, OlderCataloguesRepeatsAndLeftoversAreReadOnceAndTidiedOnSave)
{
    const qint32 bach = rows.composer(QStringLiteral("Bach"));
    const qint32 cat = rows.category(QStringLiteral("Period"));
    const qint32 a = rows.subCategory(cat, QStringLiteral("A"));
    const qint32 b = rows.subCategory(cat, QStringLiteral("B"));
    rows.join(b, bach);
    rows.join(a, bach);
    rows.join(b, bach);   // twice
    rows.join(555, bach); // its sub-category is gone
    rows.join(a, 777);    // its item is gone
    const QString cps = QStringLiteral("Cps");
    // A repeated row counts once, at the place of its first appearance. The id 555 is still
    // reported although its sub-category does not exist, and the save below removes it.
    EXPECT_EQ(tables.GetItemSubCategories(cps, bach), (QList<qint32>{b, a, 555}));
    // b has two rows for Bach, and a has one row for the absent item 777, yet each lists a single
    // item.
    ASSERT_EQ(tables.subCategoryItems(cps, b).size(), 1);
    EXPECT_EQ(tables.subCategoryItems(cps, a).size(), 1);

    ASSERT_TRUE(tables.SaveItemClassification(cps, bach, {a, b}));
    // The kept rows stay in their old order, b before a, although the save was given a before b.
    // The second b row and the 555 row are gone.
    EXPECT_EQ(tables.GetItemSubCategories(cps, bach), (QList<qint32>{b, a}));
    EXPECT_EQ(rows.count(QStringLiteral("SELECT COUNT(*) FROM CpsSubCatJoin WHERE CpsID = ?"), {bach}), 2);
    EXPECT_EQ(rows.count(QStringLiteral("SELECT COUNT(*) FROM CpsSubCatJoin WHERE CpsID = 777")), 1);
}

TEST_F(ClassTablesTest, ARewriteThatFailsOrFindsNoItemWritesNothing)
{
    const qint32 bach = rows.composer(QStringLiteral("Bach"));
    const qint32 cat = rows.category(QStringLiteral("Period"));
    const qint32 a = rows.subCategory(cat, QStringLiteral("A"));
    const qint32 b = rows.subCategory(cat, QStringLiteral("B"));
    rows.join(a, bach);
    const QString cps = QStringLiteral("Cps");

    // The adds come first; the delete after them fails, and the adds go too.
    rows.failOn(QStringLiteral("DELETE"), QStringLiteral("CpsSubCatJoin"));
    EXPECT_THROW(tables.SaveItemClassification(cps, bach, {b}), DbError);
    // Without one transaction around the adds and deletes, the new row for b would be here as
    // well.
    EXPECT_EQ(rows.joins(), QStringList{QStringLiteral("%1:%2").arg(a).arg(bach)});
    // Dropped so that the result below comes from the absent item and not from the injected
    // failure.
    cn.execScript(QStringLiteral("DROP TRIGGER fail_DELETE_CpsSubCatJoin"));

    // Deleting the composer with plain SQL leaves the membership row behind, so the table still
    // reads as before; the save reports the absent item with false and does not throw.
    cn.exec(QStringLiteral("DELETE FROM Cps WHERE CpsID = ?"), {bach});
    EXPECT_FALSE(tables.itemExists(cps, bach));
    EXPECT_FALSE(tables.SaveItemClassification(cps, bach, {b}));
    EXPECT_EQ(rows.joins(), QStringList{QStringLiteral("%1:%2").arg(a).arg(bach)});
}

// ---- Lists ----

TEST_F(ClassTablesTest, SubCategoryItemsReadAsTheWindowShowsThem)
{
    const struct
    {
        const char *kind;
        std::function<qint32(ClassRows &)> add;
        // Composers read as last name, blank, first name and then the years in brackets if there
        // are some. An empty first name leaves the blank, which gives "Anonymous " with one at the
        // end.
        const char *text;
    } cases[] = {
        {"Cps",
         [](ClassRows &r) {
             return r.composer(QStringLiteral("Brahms"), QStringLiteral("Johannes"), QStringLiteral("1833-1897"));
         },
         "Brahms Johannes (1833-1897)"},
        {"Cps", [](ClassRows &r) { return r.composer(QStringLiteral("Anonymous")); }, "Anonymous "},
        {"Pfr", [](ClassRows &r) { return r.performer(QStringLiteral("Argerich"), QStringLiteral("Martha")); },
         "Argerich Martha"},
        {"Pfr", [](ClassRows &r) { return r.performer(QStringLiteral("Quartetto")); }, "Quartetto "},
        {"Rec", [](ClassRows &r) { return r.recording(QStringLiteral("Requiem")); }, "Requiem"},
        {"UserDef", [](ClassRows &r) { return r.custom(QStringLiteral("Festival 1990")); }, "Festival 1990"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString kind = QString::fromLatin1(c.kind);
        // Each case gets its own sub-category, so one item is expected in each list. The rows are
        // written without a name check, which allows a second Cps category called "C".
        const qint32 sub = rows.subCategory(rows.category(QStringLiteral("C"), kind), QStringLiteral("S"), kind);
        const qint32 id = c.add(rows);
        rows.join(sub, id, kind);
        const QList<BrowseRow> items = tables.subCategoryItems(kind, sub);
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0].id, id);
        EXPECT_EQ(items[0].text, QString::fromLatin1(c.text));
    }
}

TEST_F(ClassTablesTest, TheTreeAndTheMembershipsOfAnItem)
{
    const qint32 bach = rows.composer(QStringLiteral("Bach"));
    const qint32 period = rows.category(QStringLiteral("period"));
    const qint32 form = rows.category(QStringLiteral("Form"));
    const qint32 b = rows.subCategory(period, QStringLiteral("Baroque"));
    const qint32 f = rows.subCategory(form, QStringLiteral("Fugue"));
    rows.join(b, bach);
    rows.join(f, bach);
    // This row repeats the first, so three rows read as two memberships.
    rows.join(b, bach);
    const QList<CategoryNode> tree = tables.tree(QStringLiteral("Cps"));
    ASSERT_EQ(tree.size(), 2);
    EXPECT_EQ(tree[0].name, QStringLiteral("Form"));
    EXPECT_EQ(tables.memberships(QStringLiteral("Cps"), bach).size(), 2);
    EXPECT_EQ(tables.memberships(QStringLiteral("Cps")).size(), 2);
    EXPECT_TRUE(tables.memberships(QStringLiteral("Cps"), 99).isEmpty());
}

} // namespace
} // namespace vl::test
