#include "support/itemtestdata.h"

#include "items/referencesearch.h"
#include "platform/recordseterror.h"

using namespace vl;

namespace {

class ReferenceSearchTest : public test::ItemTest
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        writeReferenceLists();
    }

    QStringList found(const QString &tipo, const QString &text)
    {
        QStringList out;
        for (const ReferenceEntry &e : ReferenceSearch::Search(ReferenceSearch::FilePath(tipo), tipo, text))
            out << e.lastName;
        return out;
    }
};

} // namespace

TEST_F(ReferenceSearchTest, FindsLastAndFirstNamesInFileOrder)
{
    struct Case
    {
        QString tipo, text;
        QStringList expected;
    };
    const QList<Case> cases = {{"Cps", "bach", {"Bach", "Bach", "Offenbach"}},
                               {"Cps", "ANTON", {"Vivaldi"}},
                               {"Cps", "D'Ang", {"D'Anglebert"}},
                               {"Cps", "%", {}},
                               {"Cps", "a_", {}},
                               {"Pfr", "phil", {"Berliner Philharmoniker"}},
                               {"Pfr", "martha", {"Argerich"}}};
    for (const Case &c : cases)
        EXPECT_EQ(found(c.tipo, c.text), c.expected) << c.text.toStdString();
}

TEST_F(ReferenceSearchTest, EntriesCarryTheirFieldsByPosition)
{
    const auto bach = ReferenceSearch::Search(ReferenceSearch::FilePath("Cps"), "Cps", "Johann");
    ASSERT_EQ(bach.size(), 1);
    EXPECT_EQ(bach[0].id, 1);
    EXPECT_EQ(bach[0].firstName, "Johann Sebastian");
    EXPECT_EQ(bach[0].born, "1685");
    EXPECT_EQ(bach[0].death, "1750");
    EXPECT_EQ(bach[0].dateNote, "1685-1750");
    EXPECT_EQ(bach[0].catAcr, "BWV");

    const auto argerich = ReferenceSearch::Search(ReferenceSearch::FilePath("Pfr"), "Pfr", "Argerich");
    ASSERT_EQ(argerich.size(), 1);
    EXPECT_EQ(argerich[0].id, 7);
    EXPECT_EQ(argerich[0].firstName, "Martha");
    EXPECT_EQ(argerich[0].born, "1941");
    EXPECT_EQ(argerich[0].death, "");
    EXPECT_EQ(argerich[0].dateNote, "");
}

TEST_F(ReferenceSearchTest, ADamagedListIsAnError)
{
    writeFile("broken.dll", "not a recordset");
    EXPECT_THROW(ReferenceSearch::Search(programFile("broken.dll"), "Cps", "bach"), RecordsetError);
    EXPECT_THROW(ReferenceSearch::Search(programFile("missing.dll"), "Cps", "bach"), RecordsetError);
}

TEST_F(ReferenceSearchTest, TheShippedListsAreSearchedTheSameWay)
{
    const QString cps = shippedFile("vlrcps.dll");
    const QString pfr = shippedFile("vlrpfr.dll");
    const auto bachs = ReferenceSearch::Search(cps, "Cps", "Johann Christian");
    ASSERT_FALSE(bachs.isEmpty());
    EXPECT_EQ(bachs.first().lastName, "Bach");
    EXPECT_EQ(bachs.first().born, "1735");
    EXPECT_GT(bachs.first().id, 0);
    const auto argerich = ReferenceSearch::Search(pfr, "Pfr", "argerich");
    ASSERT_EQ(argerich.size(), 1);
    EXPECT_EQ(argerich.first().firstName, "Martha");
    EXPECT_EQ(argerich.first().born, "1941");
}
