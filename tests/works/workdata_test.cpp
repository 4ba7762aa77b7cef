/*
 * Exercises the storage of a work: its fields, its description, its personages and the lists kept
 * per composer. The fixture adds one composer and one work, and the tests then call WorkData and
 * look at the tables and the documents folder to see what was really stored. A description lives
 * in three places, a Cards row, the work's Descr and a file named by the card number, which have
 * to appear and disappear together. Failures are forced with triggers that abort, a missing folder
 * or a name already taken, to show that nothing half done stays.
 */
#include "support/itemtestdata.h"

#include "core/datafolderowner.h"
#include "platform/database/connection.h"
#include "platform/richtext/richtext.h"
#include "works/workdata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

class WorkDataTest : public test::ItemTest
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        cps = addComposer(u"Verdi"_s, u"Giuseppe"_s, u"1813-1901"_s);
        work = addWork(cps, u"Aida"_s);
    }
    QString docs() const { return folders().documents; }
    // Loads the file as rich text and returns its plain text, so tests compare the words and not
    // the stored markup.
    QString fileText(qint32 card) const
    {
        QTextDocument d;
        RichText::loadFile(WorkData::DescriptionFile(docs(), card), d);
        return d.toPlainText();
    }

    qint32 cps = 0, work = 0;
};

TEST_F(WorkDataTest, StoredFieldsAreTrimmedTheNumberKeepsItsLeadingBlanks)
{
    WorkFields typed;
    typed.title = u"  Nabucco  "_s;
    typed.subTitle = u" Dramma lirico "_s;
    // Only the trailing blanks of a number are cut: "  12  " is stored as "  12", while the title
    // loses the blanks on both sides.
    typed.number = u"  12  "_s;
    typed.year = u" 1842 "_s;
    typed.keyId = 3;
    typed.genreId = 2;
    // The last argument sets the Pers column, which the final check reads as 1 straight from the
    // table.
    const qint32 id = WorkData::InsertWork(cn, cps, WorkData::Trimmed(typed), true);
    const auto back = WorkData::LoadWork(cn, id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title, u"Nabucco"_s);
    EXPECT_EQ(back->subTitle, u"Dramma lirico"_s);
    EXPECT_EQ(back->number, u"  12"_s);
    EXPECT_EQ(back->year, u"1842"_s);
    EXPECT_EQ(back->keyId, 3);
    EXPECT_EQ(back->genreId, 2);
    EXPECT_EQ(back->descr, 0);
    EXPECT_EQ(cn.scalar(u"SELECT Pers FROM Compositions WHERE CompID = ?"_s, {id}).toInt(), 1);
}

TEST_F(WorkDataTest, TitlesOfBlanksOnlyAreNoTitle)
{
    // A tab counts as a blank, while signs with a meaning in SQL count as ordinary text.
    const QList<QPair<QString, bool>> cases{
        {u""_s, false}, {u"   "_s, false}, {u"\t "_s, false}, {u" a "_s, true}, {u"%_'&"_s, true}};
    for (const auto &[title, has] : cases)
        EXPECT_EQ(WorkData::HasTitle(title), has) << title.toStdString();
}

TEST_F(WorkDataTest, NullColumnsReadAsEmptyOrZero)
{
    const qint32 bare = insert(u"Compositions"_s, {u"CpsID"_s}, {cps});
    // Set to NULL explicitly, so that a column default cannot stand in for the missing value.
    cn.exec(u"UPDATE Compositions SET KeyID = NULL, CompTitle = NULL WHERE CompID = ?"_s, {bare});
    const auto f = WorkData::LoadWork(cn, bare);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->title.isEmpty());
    EXPECT_EQ(f->keyId, 0);
    // An unknown id gives no value at all, which keeps a missing work apart from one whose fields
    // are empty.
    EXPECT_FALSE(WorkData::LoadWork(cn, 9999));
}

TEST_F(WorkDataTest, UpdateTellsWhenTheRowIsGone)
{
    WorkFields f;
    f.title = u"Aida 2"_s;
    EXPECT_TRUE(WorkData::UpdateWork(cn, work, cps, f, false));
    EXPECT_EQ(WorkData::LoadWork(cn, work)->title, u"Aida 2"_s);
    // No row has this id, so the update touches nothing and the result is false instead of an
    // exception.
    EXPECT_FALSE(WorkData::UpdateWork(cn, 9999, cps, f, false));
}

TEST_F(WorkDataTest, ComposerHeaderLeavesOutMissingParts)
{
    EXPECT_EQ(WorkData::ComposerHeader(cn, cps), u"Giuseppe Verdi  (1813-1901)"_s);
    const qint32 bare = addComposer(u"Anon"_s);
    // Without a first name there is no leading blank, but the brackets for the years stay, empty.
    EXPECT_EQ(WorkData::ComposerHeader(cn, bare), u"Anon  ()"_s);
}

TEST_F(WorkDataTest, NewDescriptionWritesItsRowTheWorksDescrAndItsFile)
{
    QTextDocument text;
    text.setPlainText(u"Act one"_s);
    // The title is far longer than a card keeps: 300 characters go in and 100 are stored.
    const qint32 card = WorkData::AddDescription(cn, docs(), work, QString(300, u'x'), text);
    EXPECT_GT(card, 0);
    EXPECT_EQ(WorkData::LoadWork(cn, work)->descr, card);
    // The length is read under conditions on the work, the category and the order number. If one
    // of them were wrong, no row would match and the result would be 0, so 100 confirms the whole
    // row.
    EXPECT_EQ(
        cn.scalar(u"SELECT length(CardTitle) FROM Cards WHERE CardID = ? AND RelatedID = ? AND RelatedCat = 'Comp' "
                  "AND OrderNbr = 1"_s,
                  {card, work})
            .toInt(),
        100);
    EXPECT_EQ(fileText(card), u"Act one"_s);

    text.setPlainText(u"Act two"_s);
    WorkData::RewriteDescription(cn, docs(), card, text);
    EXPECT_EQ(fileText(card), u"Act two"_s);
    // Rewriting keeps the card and its number; only the content of the file changes.
    EXPECT_EQ(count(u"Cards"_s), 1);

    // Removal has to undo all three parts: the row, the work's Descr, which goes back to 0, and
    // the file.
    WorkData::RemoveDescription(cn, docs(), work, card);
    EXPECT_EQ(count(u"Cards"_s), 0);
    EXPECT_EQ(WorkData::LoadWork(cn, work)->descr, 0);
    EXPECT_FALSE(QFile::exists(WorkData::DescriptionFile(docs(), card)));
}

// A description file that is a link (or another name) of a read-only file outside the data folders: saving the
// description replaces the entry in the documents folder, removing it removes the entry; the file outside keeps
// its bytes and its mode either way.
class LinkedDescriptionTest : public WorkDataTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(LinkedDescriptionTest, LeavesTheFileOutsideAsItIs)
{
    // True makes the description a symbolic link, false a hard link, that is, a second name of the
    // same file.
    const bool symbolic = GetParam();
    QTextDocument text;
    text.setPlainText(u"Act one"_s);
    const qint32 card = WorkData::AddDescription(cn, docs(), work, u"Notes"_s, text);
    const QString file = WorkData::DescriptionFile(docs(), card);
    const QString outside = programFile(u"outside.rtf"_s);
    // The real description file is moved out and made read-only, then linked back under its old
    // name. The documents folder thus holds a valid description whose bytes belong to the file
    // outside.
    ASSERT_TRUE(QFile::rename(file, outside));
    ASSERT_EQ(::chmod(QFile::encodeName(outside).constData(), 0444), 0);
    ASSERT_EQ(symbolic ? ::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(file).constData())
                       : ::link(QFile::encodeName(outside).constData(), QFile::encodeName(file).constData()),
              0);
    const auto bytesOf = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray kept = bytesOf(outside);
    // Run after the rewrite and again after the removal. The mask 07777 drops the file type bits
    // from the mode, so that only the permissions are compared with 0444.
    const auto expectKept = [&] {
        EXPECT_EQ(bytesOf(outside), kept);
        struct stat st
        {};
        ASSERT_EQ(::stat(QFile::encodeName(outside).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
    };

    text.setPlainText(u"Act two"_s);
    WorkData::RewriteDescription(cn, docs(), card, text);
    expectKept();
    // Writing through a symbolic link would have kept the link and changed its target. For a hard
    // link this check says nothing, and the unchanged bytes outside show that the entry was
    // replaced.
    EXPECT_FALSE(QFileInfo(file).isSymLink());
    EXPECT_EQ(fileText(card), u"Act two"_s);

    // Removed as a link (or a name) of its own.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_EQ(symbolic ? ::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(file).constData())
                       : ::link(QFile::encodeName(outside).constData(), QFile::encodeName(file).constData()),
              0);
    WorkData::RemoveDescription(cn, docs(), work, card);
    // For a symbolic link exists() looks at the target, so a link left dangling would pass as
    // gone; isSymLink() catches that.
    EXPECT_FALSE(QFileInfo(file).exists() || QFileInfo(file).isSymLink());
    expectKept();
}

// The parameter gives each run a readable name, Symbolic or Hard, in place of an index.
INSTANTIATE_TEST_SUITE_P(Links, LinkedDescriptionTest, ::testing::Values(true, false),
                         [](const auto &row) { return row.param ? "Symbolic" : "Hard"; });

TEST_F(WorkDataTest, FailedNewDescriptionLeavesNeitherRowNorFile)
{
    QTextDocument text;
    text.setPlainText(u"Act one"_s);
    // The folder is missing: the file cannot be written, so no row stays.
    EXPECT_ANY_THROW(WorkData::AddDescription(cn, docs() + u"/missing"_s, work, u"Aida"_s, text));
    EXPECT_EQ(count(u"Cards"_s), 0);
    EXPECT_EQ(WorkData::LoadWork(cn, work)->descr, 0);

    // The work's row refuses the change: no file stays.
    cn.execScript(
        u"CREATE TRIGGER refuse BEFORE UPDATE OF Descr ON Compositions BEGIN SELECT RAISE(ABORT, 'x'); END"_s);
    // The trigger fires when the work is pointed at its new card. What was done for the card until
    // then must be undone, in the table as well as in the folder.
    EXPECT_ANY_THROW(WorkData::AddDescription(cn, docs(), work, u"Aida"_s, text));
    EXPECT_EQ(count(u"Cards"_s), 0);
    EXPECT_TRUE(QDir(docs()).entryList(QDir::Files).isEmpty());
}

// Descriptions are files named by their card's number: a file of that name, or a folder another catalogue
// owns, refuses the new description and keeps what is there.
TEST_F(WorkDataTest, ANewDescriptionNeverReplacesAnotherCataloguesFile)
{
    QTextDocument text;
    text.setPlainText(u"Act one"_s);
    const auto writeFile = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // The catalogue has no cards yet, so the new card would get number 1 and its file this very
    // name.
    const QString first = WorkData::DescriptionFile(docs(), 1);
    writeFile(first, "another catalogue's document");
    EXPECT_ANY_THROW(WorkData::AddDescription(cn, docs(), work, u"Aida"_s, text));
    // The marker now names another catalogue as owner of the folder.
    writeFile(docs() + u'/' + DataFolderOwner::markerName(), "id=other\ncatalogue=/x/Other.vlb\n");
    EXPECT_ANY_THROW(WorkData::AddDescription(cn, docs(), work, u"Aida"_s, text));

    EXPECT_EQ(count(u"Cards"_s), 0);
    EXPECT_EQ(WorkData::LoadWork(cn, work)->descr, 0);
    QFile kept(first);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "another catalogue's document");
    // The other catalogue's file is the only one listed, so no description was written beside it.
    EXPECT_EQ(QDir(docs()).entryList(QDir::Files), QStringList{u"1"_s});
}

TEST_F(WorkDataTest, FailedRemovalKeepsRowAndFile)
{
    QTextDocument text;
    text.setPlainText(u"Act one"_s);
    const qint32 card = WorkData::AddDescription(cn, docs(), work, u"Aida"_s, text);
    // Created only after the description is in place, because adding one also updates Descr and
    // would be refused.
    cn.execScript(
        u"CREATE TRIGGER refuse BEFORE UPDATE OF Descr ON Compositions BEGIN SELECT RAISE(ABORT, 'x'); END"_s);
    EXPECT_ANY_THROW(WorkData::RemoveDescription(cn, docs(), work, card));
    EXPECT_EQ(count(u"Cards"_s), 1);
    // The file must outlive the failed removal: a deleted file does not come back when the
    // database rolls back.
    EXPECT_TRUE(QFile::exists(WorkData::DescriptionFile(docs(), card)));
}

TEST(PersonagesChangedTest, ComparesIdAndNamePairs)
{
    const QList<NamedId> stored{{1, u"Anna"_s}, {2, u"Otto"_s}};
    struct Case
    {
        const char *what;
        QList<NamedId> listed;
        bool changed;
    };
    // Lists are compared as pairs of id and name, in whatever order, with blanks around a name
    // ignored. The anagram and the swapped names hold the same letters as the stored list, so
    // comparing joined or sorted text could miss them. Id 0 marks an entry not stored yet, so Otto
    // under id 0 is a change although the names read the same.
    const Case cases[] = {
        {"same in other order", {{2, u"Otto"_s}, {1, u"Anna"_s}}, false},
        {"same with blanks", {{1, u" Anna "_s}, {2, u"Otto"_s}}, false},
        {"rename to an anagram", {{1, u"Nana"_s}, {2, u"Otto"_s}}, true},
        {"swapped names", {{1, u"Otto"_s}, {2, u"Anna"_s}}, true},
        {"added", {{1, u"Anna"_s}, {2, u"Otto"_s}, {0, u"Ida"_s}}, true},
        {"removed", {{1, u"Anna"_s}}, true},
        {"removed and re-added by name", {{1, u"Anna"_s}, {0, u"Otto"_s}}, true},
        {"case", {{1, u"anna"_s}, {2, u"Otto"_s}}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WorkData::PersonagesChanged(stored, c.listed), c.changed) << c.what;
}

TEST_F(WorkDataTest, SavePersonagesRenamesDeletesAddsAndSetsPers)
{
    const qint32 anna = insert(u"Personages"_s, {u"PersonageName"_s, u"CompID"_s}, {u"Anna"_s, work});
    const qint32 otto = insert(u"Personages"_s, {u"PersonageName"_s, u"CompID"_s}, {u"Otto"_s, work});
    // Belongs to another work and must survive both saves below.
    insert(u"Personages"_s, {u"PersonageName"_s, u"CompID"_s}, {u"Other work"_s, work + 1});
    // The list is the complete new state. Anna keeps her id and is renamed, Otto is not listed and
    // so is deleted, and the entries with id 0 are inserted, the repeated Ida twice. The name of
    // 120 characters is cut to 100.
    WorkData::SavePersonages(cn, work, {{anna, u"Nana"_s}, {0, u"Ida"_s}, {0, u"Ida"_s}, {0, QString(120, u'p')}});
    const QList<NamedId> now = WorkData::LoadPersonages(cn, work);
    ASSERT_EQ(now.size(), 4);
    QStringList names;
    for (const NamedId &n : now)
        names << n.name;
    // Sorted by name: by id Nana would come first, as her row is older than those just added.
    EXPECT_EQ(names, (QStringList{u"Ida"_s, u"Ida"_s, u"Nana"_s, QString(100, u'p')}));
    EXPECT_EQ(count(u"Personages"_s, u"PersonageID = ?"_s, {otto}), 0);
    EXPECT_EQ(count(u"Personages"_s, u"PersonageID = ? AND PersonageName = 'Nana'"_s, {anna}), 1);
    EXPECT_EQ(count(u"Personages"_s, u"CompID = ?"_s, {work + 1}), 1);
    EXPECT_EQ(cn.scalar(u"SELECT Pers FROM Compositions WHERE CompID = ?"_s, {work}).toInt(), 1);

    // An empty list deletes the work's personages and sets its Pers flag back to 0.
    WorkData::SavePersonages(cn, work, {});
    EXPECT_EQ(count(u"Personages"_s, u"CompID = ?"_s, {work}), 0);
    EXPECT_EQ(cn.scalar(u"SELECT Pers FROM Compositions WHERE CompID = ?"_s, {work}).toInt(), 0);
}

TEST_F(WorkDataTest, FailedPersonageSaveChangesNothing)
{
    const qint32 anna = insert(u"Personages"_s, {u"PersonageName"_s, u"CompID"_s}, {u"Anna"_s, work});
    cn.execScript(u"CREATE TRIGGER refuse BEFORE INSERT ON Personages BEGIN SELECT RAISE(ABORT, 'x'); END"_s);
    // The rename alone would not fire the trigger, the insertion of Ida does. Anna must still have
    // her old name afterwards, so the save works as one unit.
    EXPECT_ANY_THROW(WorkData::SavePersonages(cn, work, {{anna, u"Nana"_s}, {0, u"Ida"_s}}));
    const QList<NamedId> now = WorkData::LoadPersonages(cn, work);
    ASSERT_EQ(now.size(), 1);
    EXPECT_EQ(now[0].name, u"Anna"_s);
}

TEST_F(WorkDataTest, ListsAndQuickAdditionsKeepUserTextAsItIs)
{
    // Quotes, % and _ would break or change a statement put together from text; they must come
    // back unchanged.
    const QString odd = u"O'Neil % _ & \"x\""_s;
    const qint32 mw = WorkData::AddMainWork(cn, cps, odd);
    const qint32 cg = WorkData::AddCatalogGenre(cn, cps, odd);
    WorkData::AddMainWork(cn, cps, u"Aida"_s);
    WorkData::AddMainWork(cn, cps + 1, u"Other"_s);
    const QList<NamedId> mws = WorkData::MainWorks(cn, cps);
    // The entry of the other composer is left out, and Aida comes first by name although it was
    // added later.
    ASSERT_EQ(mws.size(), 2);
    EXPECT_EQ(mws[0].name, u"Aida"_s);
    EXPECT_EQ(mws[1], (NamedId{mw, odd}));
    EXPECT_EQ(WorkData::CatalogGenres(cn, cps), (QList<NamedId>{{cg, odd}}));
}

} // namespace
