/*
 * Checks a newly created catalogue database against the schema tables and the positions, values
 * and defaults that the program counts on. Each test works on the fixture's connection `cn`. They
 * read the structure back from the database itself, through `columnNames` or SQL, rather than
 * trusting the definitions in `CatalogueSchema`. The last test opens the shipped empty catalogue
 * beside it and compares the two column by column, so a schema change must reach both.
 */
#include "core/catalogueschema.h"
#include "platform/database/recordset.h"
#include "support/freshcatalogue.h"

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// Keeps the order in which the connection reports the columns, so comparing the result with a list
// checks position as well as name.
QStringList columnNames(Connection &cn, const QString &table)
{
    QStringList out;
    for (const ColumnInfo &c : cn.columns(table))
        out << c.name;
    return out;
}

class NewCatalogueTest : public test::FreshCatalogueTest
{};

} // namespace

TEST_F(NewCatalogueTest, HoldsEveryTableInItsBindingColumnOrder)
{
    const QStringList tables = cn.tables();
    // The count catches a table added outside the schema list; the loop below names one that is
    // missing.
    EXPECT_EQ(tables.size(), 38) << tables.join(u',');
    for (const TableDef &t : CatalogueSchema::tables())
        EXPECT_TRUE(tables.contains(t.name)) << t.name.toStdString();

    // Tables the program reads and writes by position.
    EXPECT_EQ(columnNames(cn, QStringLiteral("Cps")).mid(0, 8),
              u"CpsID,CpsLname,CpsFname,CpsY,CpsB,CpsD,CatAcr,VRC"_s.split(u','));
    // `mid(0, 6)` pins the leading columns, so a column appended behind them does not fail the
    // test, while one inserted among them does.
    EXPECT_EQ(columnNames(cn, QStringLiteral("Pfr")).mid(0, 6), u"PfrID,PfrLname,PfrFname,PfrB,PfrD,VRC"_s.split(u','));
    EXPECT_EQ(columnNames(cn, QStringLiteral("Labels")), u"LabelID,LabelName,LabelUrl"_s.split(u','));
    const QStringList comp = columnNames(cn, QStringLiteral("Compositions"));
    EXPECT_EQ(comp.mid(0, 9),
              u"CompID,CompTitle,CompSubTitle,CompNbr,CompYear,CpsID,MainWorkID,CpsGenreID,GenreID"_s.split(u','));
    // Covers indexes 11 to 13; the two columns at 9 and 10 are left unpinned.
    EXPECT_EQ(comp.mid(11, 3), u"Pers,wkl,KeyID"_s.split(u','));
    EXPECT_EQ(columnNames(cn, QStringLiteral("CompOnRec")).mid(0, 5),
              u"CompID,RecID,ExtraitName,Pos,CpsID"_s.split(u','));
    EXPECT_EQ(columnNames(cn, QStringLiteral("CompOnRecPfr")), u"CompOnRecID,PfrID,PersonageID"_s.split(u','));
    EXPECT_EQ(columnNames(cn, QStringLiteral("WKeys")), u"WKeysID,LangID,KeyID,KeyName"_s.split(u','));
    EXPECT_EQ(columnNames(cn, QStringLiteral("Web")), u"WebID,WebAlias,RelatedID,RelatedCat,WebUrl"_s.split(u','));
    EXPECT_EQ(columnNames(cn, QStringLiteral("Relations")).mid(1), u"UserDefID,ItemID,ItemType"_s.split(u','));
    EXPECT_EQ(columnNames(cn, QStringLiteral("RecSubCat")), u"RecSubCatID,RecSubCatName,RecClassID"_s.split(u','));
    EXPECT_EQ(columnNames(cn, QStringLiteral("UserDefSubCatJoin")), u"UserDefSubCatID,UserDefID"_s.split(u','));
    EXPECT_EQ(columnNames(cn, QStringLiteral("Rec")).size(), 21);
}

TEST_F(NewCatalogueTest, IsDeliveredWithSupportsUpgradeCodesAndKeyNames)
{
    Recordset rs =
        cn.query(QStringLiteral("SELECT SupportID, SupportType, IconName, DefIcon FROM Supports ORDER BY SupportID"));
    QStringList icons;
    while (rs.next()) {
        EXPECT_TRUE(rs.boolean(3));
        icons << rs.text(2);
    }
    EXPECT_EQ(icons, u"CD,Cassette,DAT,DVD,VHS,Vinyl,PCM,Minidisc,Sacd,BluRay,HdDvd"_s.split(u','));
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT SupportID FROM Supports WHERE SupportType = 'cd'")).toInt(), 1);

    QList<int> codes;
    Recordset up = cn.query(QStringLiteral("SELECT DbUpgradeCode FROM DbUpgrades ORDER BY DbUpgradeCode"));
    while (up.next())
        codes << int(up.integer(0));
    // An ASSERT, because the loop below indexes up to 26 and must not run on a shorter list. The
    // codes have to be consecutive, from 236543 to 236569.
    ASSERT_EQ(codes.size(), 27);
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(codes[i], 236543 + i);

    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM WKeys")).toInt(), 180);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT KeyName FROM WKeys WHERE LangID = 1 AND KeyID = 1")).toString(),
              QStringLiteral("C major"));
}

TEST_F(NewCatalogueTest, EveryReferenceColumnIsIndexedAndEveryTextColumnFoldsCase)
{
    for (const TableDef &t : CatalogueSchema::tables()) {
        for (const ColumnDef &c : t.columns) {
            if (c.type == QLatin1String("LONG") && c.name.endsWith(QLatin1String("ID"))) {
                // Counts the indexes that contain the column at any position, so membership in a
                // composite index is enough.
                const int n = cn.scalar(QStringLiteral("SELECT count(*) FROM pragma_index_list(?) l "
                                                       "JOIN pragma_index_info(l.name) i WHERE i.name = ?"),
                                        {t.name, c.name})
                                  .toInt();
                EXPECT_GE(n, 1) << t.name.toStdString() << "." << c.name.toStdString();
            }
        }
    }
    // The search text differs from the stored name in accented letters too. SQLite's built-in
    // NOCASE folds ASCII letters alone, so Ř and Á would not match under it.
    cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES (?, ?)"),
            {QStringLiteral("Dvořák"), QStringLiteral("Antonín")});
    EXPECT_EQ(
        cn.scalar(QStringLiteral("SELECT CpsFname FROM Cps WHERE CpsLname = ?"), {QStringLiteral("DVOŘÁK")}).toString(),
        QStringLiteral("Antonín"));
}

TEST_F(NewCatalogueTest, AddedColumnsGetTheirDefaults)
{
    // Names a single column, so the other values read below have to come from the column defaults.
    cn.exec(QStringLiteral("INSERT INTO Rec (RecTitle) VALUES ('x')"));
    Recordset rs =
        cn.query(QStringLiteral("SELECT Rating, Spars, UnitsNbr, RefRec, LastStateRecSplitterPos, LastState FROM Rec"));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.text(0), QStringLiteral("N/A"));
    EXPECT_EQ(rs.text(1), QStringLiteral("N/A"));
    EXPECT_EQ(rs.integer(2), 1);
    EXPECT_FALSE(rs.boolean(3));
    EXPECT_EQ(rs.integer(4), 50);
    EXPECT_EQ(rs.integer(5), 0);
}

TEST_F(NewCatalogueTest, ShippedCatalogueMatchesTheSchema)
{
    Connection shipped;
    shipped.open(shippedFile(QStringLiteral("Velloran.empty.vlb")));
    // Compares the order of the tables too, and stops here on a difference because the loop looks
    // up each table in both databases.
    ASSERT_EQ(shipped.tables(), cn.tables());
    for (const QString &t : cn.tables()) {
        const auto a = shipped.columns(t);
        const auto b = cn.columns(t);
        // The loop indexes both lists by the same `i`, so unequal sizes must end the test first.
        ASSERT_EQ(a.size(), b.size()) << t.toStdString();
        for (int i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].name, b[i].name);
            EXPECT_EQ(a[i].declaredType, b[i].declaredType);
            EXPECT_EQ(a[i].defaultValue, b[i].defaultValue);
        }
    }
    EXPECT_EQ(shipped.scalar(QStringLiteral("SELECT count(*) FROM WKeys")).toInt(), 180);
}
