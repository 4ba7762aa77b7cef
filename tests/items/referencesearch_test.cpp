/*
 * Checks ReferenceSearch against lists the fixture writes and against the shipped ones. SetUp
 * writes the lists anew before each test, found() reduces a search to its last names, and the
 * other tests look at whole entries. The path and the kind are separate arguments, so the same
 * search can run on a file that FilePath does not lead to.
 */
#include "support/itemtestdata.h"

#include "items/referencesearch.h"
#include "platform/recordsets/recordseterror.h"

using namespace Qt::StringLiterals;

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
    // Two entries are called Bach, and Offenbach contains the text as well. The % and the a_ are
    // taken as plain characters, so they find nothing instead of acting as wildcards.
    const QList<Case> cases = {{u"Cps"_s, u"bach"_s, {u"Bach"_s, u"Bach"_s, u"Offenbach"_s}},
                               {u"Cps"_s, u"ANTON"_s, {u"Vivaldi"_s}},
                               {u"Cps"_s, u"D'Ang"_s, {u"D'Anglebert"_s}},
                               {u"Cps"_s, u"%"_s, {}},
                               {u"Cps"_s, u"a_"_s, {}},
                               {u"Pfr"_s, u"phil"_s, {u"Berliner Philharmoniker"_s}},
                               {u"Pfr"_s, u"martha"_s, {u"Argerich"_s}}};
    for (const Case &c : cases)
        EXPECT_EQ(found(c.tipo, c.text), c.expected) << c.text.toStdString();
}

TEST_F(ReferenceSearchTest, EntriesCarryTheirFieldsByPosition)
{
    const auto bach = ReferenceSearch::Search(ReferenceSearch::FilePath(u"Cps"_s), u"Cps"_s, u"Johann"_s);
    // Checking the size first guards the index below: an ASSERT leaves the test, whereas an EXPECT
    // would run on into bach[0].
    ASSERT_EQ(bach.size(), 1);
    EXPECT_EQ(bach[0].id, 1);
    EXPECT_EQ(bach[0].firstName, u"Johann Sebastian"_s);
    EXPECT_EQ(bach[0].born, u"1685"_s);
    EXPECT_EQ(bach[0].death, u"1750"_s);
    EXPECT_EQ(bach[0].dateNote, u"1685-1750"_s);
    EXPECT_EQ(bach[0].catAcr, u"BWV"_s);

    const auto argerich = ReferenceSearch::Search(ReferenceSearch::FilePath(u"Pfr"_s), u"Pfr"_s, u"Argerich"_s);
    ASSERT_EQ(argerich.size(), 1);
    EXPECT_EQ(argerich[0].id, 7);
    EXPECT_EQ(argerich[0].firstName, u"Martha"_s);
    EXPECT_EQ(argerich[0].born, u"1941"_s);
    EXPECT_EQ(argerich[0].death, u""_s);
    EXPECT_EQ(argerich[0].dateNote, u""_s);
}

TEST_F(ReferenceSearchTest, ADamagedListIsAnError)
{
    writeFile(u"broken.dll"_s, "not a recordset");
    // Bytes that are no recordset and a file that is absent both throw, so a caller can tell a
    // broken list from a search without hits.
    EXPECT_THROW(ReferenceSearch::Search(programFile(u"broken.dll"_s), u"Cps"_s, u"bach"_s), RecordsetError);
    EXPECT_THROW(ReferenceSearch::Search(programFile(u"missing.dll"_s), u"Cps"_s, u"bach"_s), RecordsetError);
}

TEST_F(ReferenceSearchTest, TheShippedListsAreSearchedTheSameWay)
{
    const QString cps = shippedFile(u"vlrcps.dll"_s);
    const QString pfr = shippedFile(u"vlrpfr.dll"_s);
    const auto bachs = ReferenceSearch::Search(cps, u"Cps"_s, u"Johann Christian"_s);
    // This has to be an ASSERT, as first() needs a non-empty list. More than one entry may match,
    // so only the first is looked at.
    ASSERT_FALSE(bachs.isEmpty());
    EXPECT_EQ(bachs.first().lastName, u"Bach"_s);
    EXPECT_EQ(bachs.first().born, u"1735"_s);
    EXPECT_GT(bachs.first().id, 0);
    const auto argerich = ReferenceSearch::Search(pfr, u"Pfr"_s, u"argerich"_s);
    ASSERT_EQ(argerich.size(), 1);
    EXPECT_EQ(argerich.first().firstName, u"Martha"_s);
    EXPECT_EQ(argerich.first().born, u"1941"_s);
}
