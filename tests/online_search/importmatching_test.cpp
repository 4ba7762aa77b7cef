/*
 * Names found online are matched here against a seeded catalogue and against a reference list
 * saved to disk, and a finder must answer with the id of the right row, or with 0 when nothing
 * fits. SetUp fills the tables; a test then reads the expected id back by plain SQL and asks the
 * finder for the same row. The reference list is a separate source: it is written to a file first
 * and has to be opened before it can find anything.
 */
#include "core/referencelist.h"
#include "online/search/importmatching.h"
#include "support/freshcatalogue.h"

#include <gtest/gtest.h>

using namespace vl;

namespace {

// The seeded names carry what a careless comparison trips over: apostrophes, an accented letter
// and a first name that is NULL.
class Matching : public test::FreshCatalogueTest
{
protected:
    void SetUp() override
    {
        FreshCatalogueTest::SetUp();
        cn.exec(QStringLiteral("INSERT INTO Labels (LabelName) VALUES ('Deutsche Harmonia'), ('L''Oiseau-Lyre')"));
        cn.exec(QStringLiteral(
            "INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Bach', 'Johann Sebastian'), ('Hildegard', NULL), "
            "('Dvořák', 'Antonín')"));
        cn.exec(
            QStringLiteral("INSERT INTO Pfr (PfrLname, PfrFname) VALUES ('Callas', 'Maria'), ('O''Dette', 'Paul')"));
    }
    qint32 id(const QString &sql) { return cn.scalar(sql).toInt(); }
};

TEST_F(Matching, LabelsAndSupportsByNameWithoutRegardToCase)
{
    const qint32 oiseau = id(QStringLiteral("SELECT LabelID FROM Labels WHERE LabelName = 'L''Oiseau-Lyre'"));
    // The doubled apostrophe belongs to the SQL literal above. The finder takes the plain name,
    // drops the outer blanks and ignores case.
    EXPECT_EQ(FindLabelId(cn, QStringLiteral("  l'oiseau-LYRE ")), oiseau);
    EXPECT_EQ(FindLabelId(cn, QStringLiteral("")), 0);
    EXPECT_EQ(FindLabelId(cn, QStringLiteral("Deutsche%")), 0); // no pattern: % is a character
    EXPECT_EQ(FindLabelId(cn, QStringLiteral("Deutsche_Harmonia")), 0);
    EXPECT_EQ(FindSupportId(cn, QStringLiteral("cd")), 1);
    EXPECT_EQ(FindSupportId(cn, QStringLiteral("C*")), 0);
}

TEST_F(Matching, ComposersAndPerformersByBothNames)
{
    const qint32 bach = id(QStringLiteral("SELECT CpsID FROM Cps WHERE CpsLname = 'Bach'"));
    const qint32 hildegard = id(QStringLiteral("SELECT CpsID FROM Cps WHERE CpsLname = 'Hildegard'"));
    EXPECT_EQ(FindComposerId(cn, QStringLiteral("BACH"), QStringLiteral("johann sebastian")), bach);
    // The beginning of a first name is no match.
    EXPECT_EQ(FindComposerId(cn, QStringLiteral("Bach"), QStringLiteral("Johann")), 0);
    EXPECT_EQ(FindComposerId(cn, QStringLiteral("Hildegard"), QString()), hildegard);      // Null first name is empty
    EXPECT_EQ(FindComposerId(cn, QStringLiteral("Dvorak"), QStringLiteral("Antonin")), 0); // accents count
    EXPECT_EQ(FindComposerId(cn, QStringLiteral("B%"), QStringLiteral("%")), 0);
    const qint32 odette = id(QStringLiteral("SELECT PfrID FROM Pfr WHERE PfrLname = 'O''Dette'"));
    EXPECT_EQ(FindPerformerId(cn, QStringLiteral("o'dette"), QStringLiteral("Paul")), odette);
    // An empty first name is compared as a value; it does not mean "whichever Callas there is",
    // and the stored one is Maria.
    EXPECT_EQ(FindPerformerId(cn, QStringLiteral("Callas"), QString()), 0);
}

TEST_F(Matching, ReferenceListFindsExactNames)
{
    const QString path = programFile(QStringLiteral("vlrcps.dll"));
    ReferenceList::fromSource(ReferenceList::Kind::Composers,
                              QStringLiteral("ID\tLastName\tFirstName\tBorn\tDeath\tDateNote\tCatalogue\n"
                                             "17\tPérotin\t\t1160\t1230\t\t\n"
                                             "42\tMachaut\tGuillaume de\t1300\t1377\t\t\n"))
        .save(path);
    ComposerRefList list;
    EXPECT_EQ(list.find(QStringLiteral("Machaut"), QStringLiteral("Guillaume de")), 0); // not open yet
    list.open(path);
    ASSERT_TRUE(list.isOpen());
    EXPECT_EQ(list.find(QStringLiteral("machaut"), QStringLiteral("GUILLAUME DE")), 42);
    // The answer is the ID column, 17, not the position of the row, and a null first name equals
    // the empty field.
    EXPECT_EQ(list.find(QStringLiteral("Pérotin"), QString()), 17);
    EXPECT_EQ(list.find(QStringLiteral("Machaut"), QStringLiteral("Guillaume")), 0);
    ComposerRefList missing;
    missing.open(programFile(QStringLiteral("none.dll")));
    // Opening a file that is not there leaves the list closed, and a closed list answers 0.
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.find(QStringLiteral("Machaut"), QStringLiteral("Guillaume de")), 0);
}

} // namespace
