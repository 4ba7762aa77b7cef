/*
 * Drives the data classes behind the item editors straight against a test database and a labels
 * folder, with no dialog involved. For composers, performers and custom items an insert returns
 * the new id, or 0 for a duplicate, and an update returns whether it succeeded. Labels report an
 * Outcome instead and keep their logo in a file named by the label's id. A logo that cannot be
 * stored raises DbError and leaves the label's row as it was.
 */
#include "support/itemtestdata.h"

#include "core/datafolderowner.h"
#include "items/cpspfrdata.h"
#include "items/labeldata.h"
#include "items/userdefdata.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

using namespace Qt::StringLiterals;

using namespace vl;

using EditorDataTest = test::ItemTest;

TEST_F(EditorDataTest, ANewComposerIsStoredTrimmedWithADefaultDateNote)
{
    // The values run last name, first name, born, death, date note, acronym and reference list id.
    // An empty date note is stored as ?-?, not left blank.
    const qint32 id =
        CpsPfrData::InsertComposer(cn, {u"  Bach "_s, u"Johann Sebastian"_s, u""_s, u""_s, u""_s, u"BWV"_s, 12});
    ASSERT_GT(id, 0);
    const auto v = CpsPfrData::LoadComposer(cn, id);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->lastName, u"Bach"_s);
    EXPECT_EQ(v->dateNote, u"?-?"_s);
    EXPECT_EQ(v->born, u""_s);
    EXPECT_EQ(v->catAcr, u"BWV"_s);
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
    addComposer(u"Bach"_s, u"Johann Sebastian"_s);
    addComposer(u"Ba%"_s, u""_s);
    // As SQL patterns B_ch and Bach% would both match the stored Bach; they must count as new
    // names. The last case matches the stored Ba% itself, in another letter case.
    const QList<Case> cases = {{u"BACH"_s, u" johann sebastian "_s, true},
                               {u"Bach"_s, u"Carl Philipp Emanuel"_s, false},
                               {u"B_ch"_s, u"Johann Sebastian"_s, false},
                               {u"Bach%"_s, u"Johann Sebastian"_s, false},
                               {u"ba%"_s, u""_s, true}};
    for (const Case &c : cases) {
        const int before = count(u"Cps"_s);
        const qint32 id = CpsPfrData::InsertComposer(cn, {c.last, c.first, {}, {}, {}, {}, 0});
        EXPECT_EQ(id == 0, c.duplicate) << c.last.toStdString() << "/" << c.first.toStdString();
        EXPECT_EQ(count(u"Cps"_s), before + (c.duplicate ? 0 : 1));
    }
}

TEST_F(EditorDataTest, APerformerWithoutFirstNameMatchesOneWithNoneStored)
{
    const qint32 orchestra = addPerformer(u"Berliner Philharmoniker"_s);
    // In SQL a comparison of NULL with an empty string is not true, so the duplicate search has to
    // treat a missing first name and an empty one as equal.
    cn.exec(u"UPDATE Pfr SET PfrFname = NULL WHERE PfrID = ?"_s, {orchestra});
    const CpsPfrValues again{u"berliner philharmoniker"_s, u""_s, u""_s, u""_s, u"x"_s, u"y"_s, 0};
    EXPECT_EQ(CpsPfrData::InsertPerformer(cn, again), 0);
    // The first name comes first in the message, so an empty one leaves a leading blank.
    EXPECT_EQ(CpsPfrData::DuplicateMessage(again), u" berliner philharmoniker is already in archive"_s);

    const qint32 id =
        CpsPfrData::InsertPerformer(cn, {u"Argerich"_s, u"Martha"_s, u"1941"_s, u""_s, u"x"_s, u"y"_s, 3});
    ASSERT_GT(id, 0);
    // Joining with NULL gives NULL in SQL, so 1941||3 also shows that the empty death year was
    // stored as an empty string.
    EXPECT_EQ(cn.scalar(u"SELECT PfrB || '|' || PfrD || '|' || VRC FROM Pfr WHERE PfrID = ?"_s, {id}).toString(),
              u"1941||3"_s);
}

TEST_F(EditorDataTest, AnEditKeepsTheReferenceListIdUnlessAnotherEntryWasTaken)
{
    const qint32 id =
        CpsPfrData::InsertComposer(cn, {u"Bach"_s, u"J. S."_s, u"1685"_s, u"1750"_s, u""_s, u"BWV"_s, 12});
    addComposer(u"Händel"_s, u"Georg Friedrich"_s);
    // The new name equals the stored Händel, yet the update goes through. Its list id of 0 means
    // that no list entry was taken, so the 12 stays; the 40 further down replaces it.
    EXPECT_TRUE(CpsPfrData::UpdateComposer(
        cn, id, {u"Händel"_s, u"Georg Friedrich"_s, u"1685"_s, u"1759"_s, u""_s, u"HWV"_s, 0}))
        << "an edit is never refused";
    auto v = CpsPfrData::LoadComposer(cn, id);
    EXPECT_EQ(v->vrc, 12);
    // The years 1685 and 1759 were given but the note was empty: this layer stores ?-? and does
    // not build a note from the years.
    EXPECT_EQ(v->dateNote, u"?-?"_s);
    EXPECT_TRUE(CpsPfrData::UpdateComposer(cn, id, {u"Bach"_s, u"J. S."_s, u""_s, u""_s, u""_s, u""_s, 40}));
    EXPECT_EQ(CpsPfrData::LoadComposer(cn, id)->vrc, 40);
    EXPECT_FALSE(CpsPfrData::UpdateComposer(cn, 999, {u"X"_s, u""_s, u""_s, u""_s, u""_s, u""_s, 0}));

    const qint32 pfr = CpsPfrData::InsertPerformer(cn, {u"Argerich"_s, u"Martha"_s, u""_s, u""_s, {}, {}, 7});
    EXPECT_TRUE(CpsPfrData::UpdatePerformer(cn, pfr, {u"Argerich"_s, u"M."_s, u"1941"_s, u""_s, {}, {}, 0}));
    EXPECT_EQ(CpsPfrData::LoadPerformer(cn, pfr)->vrc, 7);
    EXPECT_EQ(CpsPfrData::LoadPerformer(cn, pfr)->firstName, u"M."_s);
}

TEST_F(EditorDataTest, CustomItems)
{
    const qint32 id = UserDefData::Insert(cn, u"  Baroque organs "_s);
    ASSERT_GT(id, 0);
    EXPECT_EQ(UserDefData::Load(cn, id), std::optional<QString>(u"Baroque organs"_s));
    EXPECT_EQ(UserDefData::Insert(cn, u"BAROQUE ORGANS"_s), 0);
    const qint32 other = UserDefData::Insert(cn, u"Festivals"_s);
    EXPECT_TRUE(UserDefData::Update(cn, other, u"Baroque organs"_s)) << "a rename is not tested for duplicates";
    EXPECT_FALSE(UserDefData::Update(cn, 999, u"x"_s));
    EXPECT_FALSE(UserDefData::Load(cn, 999));
}

TEST_F(EditorDataTest, LabelsAndTheirLogoFiles)
{
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    qint32 id = 0;
    EXPECT_EQ(LabelData::InsertLabel(cn, folders().labels, {u" Decca "_s, u" www.decca.com "_s}, logo, id),
              LabelData::Outcome::Saved);
    ASSERT_GT(id, 0);
    EXPECT_EQ(LabelData::Load(cn, id)->name, u"Decca"_s);
    EXPECT_EQ(LabelData::Load(cn, id)->url, u"www.decca.com"_s);
    QImageReader reader(logoFile(id));
    EXPECT_EQ(reader.format(), "bmp") << "stored as a bitmap whatever it came from";
    EXPECT_EQ(reader.size(), QSize(40, 20));

    qint32 none = 0;
    EXPECT_EQ(LabelData::InsertLabel(cn, folders().labels, {u"DECCA"_s, u""_s}, {}, none),
              LabelData::Outcome::Duplicate);
    // A null image means that no logo was chosen: the label is saved without a file here, and
    // further down an update with one leaves the existing file alone.
    EXPECT_EQ(LabelData::InsertLabel(cn, folders().labels, {u"Archiv"_s, u""_s}, {}, none), LabelData::Outcome::Saved);
    EXPECT_FALSE(QFile::exists(logoFile(none))) << "no picture, no file";

    // The name before the edit is passed along with the new values. Decca handed back as Decca is
    // saved, but decca for Archiv, or DECCA for Decca, counts as a duplicate.
    EXPECT_EQ(LabelData::UpdateLabel(cn, folders().labels, none, u"Archiv"_s, {u"decca"_s, u""_s}, {}),
              LabelData::Outcome::Duplicate);
    EXPECT_EQ(LabelData::UpdateLabel(cn, folders().labels, id, u"Decca"_s, {u"DECCA"_s, u""_s}, {}),
              LabelData::Outcome::Duplicate)
        << "a change of letter case finds the label itself";
    EXPECT_EQ(LabelData::UpdateLabel(cn, folders().labels, id, u"Decca"_s, {u"Decca"_s, u"decca.com"_s}, {}),
              LabelData::Outcome::Saved);
    EXPECT_EQ(QImageReader(logoFile(id)).size(), QSize(40, 20)) << "an unchanged logo is not rewritten";
    // With no row 999 the logo must not be written either, or a file without a label would be left
    // behind.
    EXPECT_EQ(LabelData::UpdateLabel(cn, folders().labels, 999, u"x"_s, {u"Nowhere"_s, u""_s}, logo),
              LabelData::Outcome::Missing);
    EXPECT_FALSE(QFile::exists(logoFile(999)));
}

// Logos are files named by the label's number: one of another catalogue's stays as it is.
TEST_F(EditorDataTest, ALogoNeverReplacesAnotherCataloguesFile)
{
    QImage logo(10, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QDir().mkpath(folders().labels);
    // ASSERT_TRUE returns from the function it stands in, here the lambda, which must therefore
    // return void. The file is closed, and its bytes written out, when f goes out of scope.
    const auto writeFile = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // The next label is number 1, and a file of that name is there.
    writeFile(logoFile(1), "a logo of another catalogue");
    qint32 id = 0;
    EXPECT_THROW(LabelData::InsertLabel(cn, folders().labels, {u"Decca"_s, u""_s}, logo, id), DbError);
    EXPECT_EQ(count(u"Labels"_s), 0);

    // A folder another catalogue owns takes no logo, new or changed.
    writeFile(folders().labels + u'/' + DataFolderOwner::markerName(), "id=other\ncatalogue=/x/Other.vlb\n");
    EXPECT_THROW(LabelData::InsertLabel(cn, folders().labels, {u"Decca"_s, u""_s}, logo, id), DbError);
    // Ownership matters only for logos: a label without one is saved although the folder belongs
    // to another catalogue.
    ASSERT_EQ(LabelData::InsertLabel(cn, folders().labels, {u"Archiv"_s, u""_s}, {}, id), LabelData::Outcome::Saved);
    EXPECT_THROW(LabelData::UpdateLabel(cn, folders().labels, id, u"Archiv"_s, {u"Archiv"_s, u""_s}, logo), DbError);
    QFile kept(logoFile(1));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "a logo of another catalogue");
}

// A logo a kill left held for a label whose row never came blocks no later label: the next one of that number takes
// its place, and the folder holds its logo alone.
TEST_F(EditorDataTest, ALogoAKillLeftBlocksNoLaterLabel)
{
    QImage logo(10, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QDir().mkpath(folders().labels);
    // The folder is made this catalogue's own before the leftover is planted; the marker this
    // leaves is the one listed at the end.
    ASSERT_TRUE(DataFolderOwner::claim(cn, folders().labels, nullptr));
    {
        QFile left(DataFolderOwner::heldName(cn, logoFile(1)));
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write("killed before its commit");
    }
    qint32 id = 0;
    ASSERT_EQ(LabelData::InsertLabel(cn, folders().labels, {u"Decca"_s, u""_s}, logo, id), LabelData::Outcome::Saved);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(QImageReader(logoFile(1)).size(), QSize(10, 10));
    // Hidden files are listed too, so a leftover held file could not go unnoticed.
    EXPECT_EQ(QDir(folders().labels).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{DataFolderOwner::markerName(), u"1"_s}));
}

TEST_F(EditorDataTest, ALogoThatCannotBeWrittenStoresNothing)
{
    QImage logo(10, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    const QString blocked = programFile(u"blocked"_s);
    touch(blocked); // a file where the labels folder should be
    qint32 id = 0;
    EXPECT_THROW(LabelData::InsertLabel(cn, blocked, {u"Decca"_s, u""_s}, logo, id), DbError);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(count(u"Labels"_s), 0);

    ASSERT_EQ(LabelData::InsertLabel(cn, folders().labels, {u"Decca"_s, u""_s}, {}, id), LabelData::Outcome::Saved);
    EXPECT_THROW(LabelData::UpdateLabel(cn, blocked, id, u"Decca"_s, {u"Decca Records"_s, u""_s}, logo), DbError);
    EXPECT_EQ(LabelData::Load(cn, id)->name, u"Decca"_s) << "the row change is undone";
}

TEST(LabelLogoPreview, FitsWithin1200TwipsCentredInItsPlace)
{
    // 2400 by 600 is halved to 1200 by 300 so that its longer side fits, while 600 by 600 already
    // fits and is not enlarged. All three results share the centre 3100, 700: 2500 + 600 and 550 +
    // 150, 2950 + 150 and 100 + 600, 2800 + 300 and 400 + 300.
    EXPECT_EQ(LabelData::FitLogo({2400, 600}), QRect(2500, 550, 1200, 300));
    EXPECT_EQ(LabelData::FitLogo({600, 2400}), QRect(2950, 100, 300, 1200));
    EXPECT_EQ(LabelData::FitLogo({600, 600}), QRect(2800, 400, 600, 600));
}
