/*
 * Checks the search in the reference list files, recordsets of composers and performers kept apart
 * from the catalogue. SetUp writes one file of each kind into the program folder before every
 * test; found() resolves the path for a kind, runs the search and keeps the last names. The search
 * looks for the text anywhere in the last or first name and ignores letter case.
 */
#include "itemtestdata.h"

#include "items/referencelist.h"
#include "platform/persistedrecordset.h"
#include "platform/recordseterror.h"

using namespace vl;

namespace {

class ReferenceListTest : public test::ItemTest
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        PersistedRecordset cps;
        cps.appendField("ID", FieldType::Integer, 4);
        for (const char *f : {"CpsLname", "CpsFname", "Born", "Death", "DateNote", "CatAcr"})
            cps.appendField(QLatin1String(f), FieldType::VarWChar, 50);
        cps.addRow({3, "Vivaldi", "Antonio", "1678", "1741", {}, "RV"});
        cps.addRow({1, "Bach", "Johann Sebastian", "1685", "1750", "1685-1750", "BWV"});
        cps.addRow({2, "D'Anglebert", "Jean-Henri", "1629", "1691", {}, {}});
        cps.addRow({4, "Offenbach", "Jacques", "1819", "1880", {}, {}});
        cps.save(programFile("vlrcps.dll"));

        PersistedRecordset pfr;
        pfr.appendField("ID", FieldType::Integer, 4);
        // The performer columns stand in another order than the composer ones: the years come
        // before the names, the first name before the last, and there is no note or acronym.
        // Reading by position therefore depends on the kind.
        for (const char *f : {"Born", "Death", "PfrFname", "PfrLname"})
            pfr.appendField(QLatin1String(f), FieldType::VarWChar, 50);
        pfr.addRow({7, "1941", {}, "Martha", "Argerich"});
        pfr.addRow({8, {}, {}, {}, "Berliner Philharmoniker"});
        pfr.save(programFile("vlrpfr.dll"));
    }

    QStringList found(const QString &tipo, const QString &text)
    {
        QStringList out;
        for (const ReferenceEntry &e : ReferenceList::Search(ReferenceList::FilePath(tipo), tipo, text))
            out << e.lastName;
        return out;
    }
};

} // namespace

TEST_F(ReferenceListTest, FindsLastAndFirstNamesInFileOrder)
{
    struct Case
    {
        QString tipo, text;
        QStringList expected;
    };
    // Matching is plain text: % and a_ find nothing, though as patterns they would match several
    // of these names, and the apostrophe in D'Ang does no harm. The text bach is found inside
    // Offenbach, and ANTON finds Vivaldi through Antonio.
    const QList<Case> cases = {{"Cps", "bach", {"Bach", "Offenbach"}},
                               {"Cps", "ANTON", {"Vivaldi"}},
                               {"Cps", "D'Ang", {"D'Anglebert"}},
                               {"Cps", "%", {}},
                               {"Cps", "a_", {}},
                               {"Pfr", "phil", {"Berliner Philharmoniker"}},
                               {"Pfr", "martha", {"Argerich"}}};
    for (const Case &c : cases)
        EXPECT_EQ(found(c.tipo, c.text), c.expected) << c.text.toStdString();
}

TEST_F(ReferenceListTest, EntriesCarryTheirFieldsByPosition)
{
    const auto bach = ReferenceList::Search(ReferenceList::FilePath("Cps"), "Cps", "Johann");
    ASSERT_EQ(bach.size(), 1);
    EXPECT_EQ(bach[0].id, 1);
    EXPECT_EQ(bach[0].firstName, "Johann Sebastian");
    EXPECT_EQ(bach[0].born, "1685");
    EXPECT_EQ(bach[0].death, "1750");
    EXPECT_EQ(bach[0].dateNote, "1685-1750");
    EXPECT_EQ(bach[0].catAcr, "BWV");

    const auto argerich = ReferenceList::Search(ReferenceList::FilePath("Pfr"), "Pfr", "Argerich");
    ASSERT_EQ(argerich.size(), 1);
    EXPECT_EQ(argerich[0].id, 7);
    EXPECT_EQ(argerich[0].firstName, "Martha");
    EXPECT_EQ(argerich[0].born, "1941");
    // The row holds no death year and the performer list has no date note column; both read as
    // empty text.
    EXPECT_EQ(argerich[0].death, "");
    EXPECT_EQ(argerich[0].dateNote, "");
}

TEST_F(ReferenceListTest, ADamagedListIsAnError)
{
    writeFile("broken.dll", "not a recordset");
    EXPECT_THROW(ReferenceList::Search(programFile("broken.dll"), "Cps", "bach"), RecordsetError);
    // A missing file is an error too, not an empty result.
    EXPECT_THROW(ReferenceList::Search(programFile("missing.dll"), "Cps", "bach"), RecordsetError);
}
