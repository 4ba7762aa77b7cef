#include "support/itemtestdata.h"

#include "items/cpspfrdata.h"
#include "items/labeldata.h"
#include "items/userdefdata.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

using namespace vl;

using EditorDataTest = test::ItemTest;

TEST_F(EditorDataTest, ANewComposerIsStoredTrimmedWithADefaultDateNote)
{
    const qint32 id = CpsPfrData::InsertComposer(cn, {"  Bach ", "Johann Sebastian", "", "", "", "BWV", 12});
    ASSERT_GT(id, 0);
    const auto v = CpsPfrData::LoadComposer(cn, id);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->lastName, "Bach");
    EXPECT_EQ(v->dateNote, "?-?");
    EXPECT_EQ(v->born, "");
    EXPECT_EQ(v->catAcr, "BWV");
    EXPECT_EQ(v->vrc, 12);
    EXPECT_FALSE(CpsPfrData::LoadComposer(cn, id + 1));
}

TEST_F(EditorDataTest, DuplicatePeopleAreFoundIgnoringCaseAndBlanksButNotPatterns)
{
    struct Case
    {
        QString last, first;
        bool duplicate;
    };
    addComposer("Bach", "Johann Sebastian");
    addComposer("Ba%", "");
    const QList<Case> cases = {{"BACH", " johann sebastian ", true},
                               {"Bach", "Carl Philipp Emanuel", false},
                               {"B_ch", "Johann Sebastian", false},
                               {"Bach%", "Johann Sebastian", false},
                               {"ba%", "", true}};
    for (const Case &c : cases) {
        const int before = count("Cps");
        const qint32 id = CpsPfrData::InsertComposer(cn, {c.last, c.first, {}, {}, {}, {}, 0});
        EXPECT_EQ(id == 0, c.duplicate) << c.last.toStdString() << "/" << c.first.toStdString();
        EXPECT_EQ(count("Cps"), before + (c.duplicate ? 0 : 1));
    }
}

TEST_F(EditorDataTest, APerformerWithoutFirstNameMatchesOneWithNoneStored)
{
    const qint32 orchestra = addPerformer("Berliner Philharmoniker");
    cn.exec("UPDATE Pfr SET PfrFname = NULL WHERE PfrID = ?", {orchestra});
    const CpsPfrValues again{"berliner philharmoniker", "", "", "", "x", "y", 0};
    EXPECT_EQ(CpsPfrData::InsertPerformer(cn, again), 0);
    EXPECT_EQ(CpsPfrData::DuplicateMessage(again), " berliner philharmoniker is already in archive");

    const qint32 id = CpsPfrData::InsertPerformer(cn, {"Argerich", "Martha", "1941", "", "x", "y", 3});
    ASSERT_GT(id, 0);
    EXPECT_EQ(cn.scalar("SELECT PfrB || '|' || PfrD || '|' || VRC FROM Pfr WHERE PfrID = ?", {id}).toString(),
              "1941||3");
}

TEST_F(EditorDataTest, AnEditKeepsTheReferenceListIdUnlessAnotherEntryWasTaken)
{
    const qint32 id = CpsPfrData::InsertComposer(cn, {"Bach", "J. S.", "1685", "1750", "", "BWV", 12});
    addComposer("Händel", "Georg Friedrich");
    EXPECT_TRUE(CpsPfrData::UpdateComposer(cn, id, {"Händel", "Georg Friedrich", "1685", "1759", "", "HWV", 0}))
        << "an edit is never refused";
    auto v = CpsPfrData::LoadComposer(cn, id);
    EXPECT_EQ(v->vrc, 12);
    EXPECT_EQ(v->dateNote, "?-?");
    EXPECT_TRUE(CpsPfrData::UpdateComposer(cn, id, {"Bach", "J. S.", "", "", "", "", 40}));
    EXPECT_EQ(CpsPfrData::LoadComposer(cn, id)->vrc, 40);
    EXPECT_FALSE(CpsPfrData::UpdateComposer(cn, 999, {"X", "", "", "", "", "", 0}));

    const qint32 pfr = CpsPfrData::InsertPerformer(cn, {"Argerich", "Martha", "", "", {}, {}, 7});
    EXPECT_TRUE(CpsPfrData::UpdatePerformer(cn, pfr, {"Argerich", "M.", "1941", "", {}, {}, 0}));
    EXPECT_EQ(CpsPfrData::LoadPerformer(cn, pfr)->vrc, 7);
    EXPECT_EQ(CpsPfrData::LoadPerformer(cn, pfr)->firstName, "M.");
}

TEST_F(EditorDataTest, CustomItems)
{
    const qint32 id = UserDefData::Insert(cn, "  Baroque organs ");
    ASSERT_GT(id, 0);
    EXPECT_EQ(UserDefData::Load(cn, id), std::optional<QString>("Baroque organs"));
    EXPECT_EQ(UserDefData::Insert(cn, "BAROQUE ORGANS"), 0);
    const qint32 other = UserDefData::Insert(cn, "Festivals");
    EXPECT_TRUE(UserDefData::Update(cn, other, "Baroque organs")) << "a rename is not tested for duplicates";
    EXPECT_FALSE(UserDefData::Update(cn, 999, "x"));
    EXPECT_FALSE(UserDefData::Load(cn, 999));
}

TEST_F(EditorDataTest, LabelsAndTheirLogoFiles)
{
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    qint32 id = 0;
    EXPECT_EQ(LabelData::InsertLabel(cn, folders().labels, {" Decca ", " www.decca.com "}, logo, id),
              LabelData::Outcome::Saved);
    ASSERT_GT(id, 0);
    EXPECT_EQ(LabelData::Load(cn, id)->name, "Decca");
    EXPECT_EQ(LabelData::Load(cn, id)->url, "www.decca.com");
    QImageReader reader(logoFile(id));
    EXPECT_EQ(reader.format(), "bmp") << "stored as a bitmap whatever it came from";
    EXPECT_EQ(reader.size(), QSize(40, 20));

    qint32 none = 0;
    EXPECT_EQ(LabelData::InsertLabel(cn, folders().labels, {"DECCA", ""}, {}, none), LabelData::Outcome::Duplicate);
    EXPECT_EQ(LabelData::InsertLabel(cn, folders().labels, {"Archiv", ""}, {}, none), LabelData::Outcome::Saved);
    EXPECT_FALSE(QFile::exists(logoFile(none))) << "no picture, no file";

    EXPECT_EQ(LabelData::UpdateLabel(cn, folders().labels, none, "Archiv", {"decca", ""}, {}),
              LabelData::Outcome::Duplicate);
    EXPECT_EQ(LabelData::UpdateLabel(cn, folders().labels, id, "Decca", {"DECCA", ""}, {}),
              LabelData::Outcome::Duplicate)
        << "a change of letter case finds the label itself";
    EXPECT_EQ(LabelData::UpdateLabel(cn, folders().labels, id, "Decca", {"Decca", "decca.com"}, {}),
              LabelData::Outcome::Saved);
    EXPECT_EQ(QImageReader(logoFile(id)).size(), QSize(40, 20)) << "an unchanged logo is not rewritten";
    EXPECT_EQ(LabelData::UpdateLabel(cn, folders().labels, 999, "x", {"Nowhere", ""}, logo),
              LabelData::Outcome::Missing);
    EXPECT_FALSE(QFile::exists(logoFile(999)));
}

TEST_F(EditorDataTest, ALogoThatCannotBeWrittenStoresNothing)
{
    QImage logo(10, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    const QString blocked = programFile("blocked");
    touch(blocked); // a file where the labels folder should be
    qint32 id = 0;
    EXPECT_THROW(LabelData::InsertLabel(cn, blocked, {"Decca", ""}, logo, id), DbError);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(count("Labels"), 0);

    ASSERT_EQ(LabelData::InsertLabel(cn, folders().labels, {"Decca", ""}, {}, id), LabelData::Outcome::Saved);
    EXPECT_THROW(LabelData::UpdateLabel(cn, blocked, id, "Decca", {"Decca Records", ""}, logo), DbError);
    EXPECT_EQ(LabelData::Load(cn, id)->name, "Decca") << "the row change is undone";
}

TEST(LabelLogoPreview, FitsWithin1200TwipsCentredInItsPlace)
{
    EXPECT_EQ(LabelData::FitLogo({2400, 600}), QRect(2500, 550, 1200, 300));
    EXPECT_EQ(LabelData::FitLogo({600, 2400}), QRect(2950, 100, 300, 1200));
    EXPECT_EQ(LabelData::FitLogo({600, 600}), QRect(2800, 400, 600, 600));
}
