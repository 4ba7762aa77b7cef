/*
 * Checks that deleting catalogue items takes their dependent rows and files and leaves the rest
 * alone. The fixture builds matching sets of a composer, a performer, a recording and a custom
 * card, then describes what belongs to an item as pairs of table and SQL condition plus a list of
 * files. That description has to be taken before the deletion, because the file names come from
 * ids read out of the rows. Most checks compare row counts of the schema's tables before and
 * after, and triggers that refuse a delete bring about the failures.
 */
#include "support/itemtestdata.h"

#include "core/catalogueschema.h"
#include "core/itemkind.h"
#include "platform/database/connection.h"
#include "platform/database/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// Rows that name one item, and the files they stand for.
struct Dependants
{
    // The ids are written into the condition, so the same text can be counted before and after a
    // deletion and joined with others by OR.
    QList<QPair<QString, QString>> rows; // table, condition
    QStringList files;
};

// Two of every card kind, each with every kind of dependant, so a deletion can be checked to take exactly
// what belongs to its item and nothing of the other.
class ItemDeletionTest : public test::ItemTest, public ::testing::WithParamInterface<qint16>
{
protected:
    // The ids of one set. compOnRec is the row that puts work1 on the recording; work2 is on no
    // recording until a test adds it.
    struct Person
    {
        qint32 cps, pfr, rec, user, work1, work2, compOnRec;
    };

    void SetUp() override
    {
        ItemTest::SetUp();
        // One transaction for all the inserts, so they are committed together and not one by one.
        Transaction tx(cn);
        // These four entries are shared by the sets, so they must exist before build() refers to
        // them, and deleting a card must not take them along.
        genre = insert(u"Genres"_s, {u"GenreName"_s}, {u"Opera"_s});
        label = insert(u"Labels"_s, {u"LabelName"_s}, {u"Decca"_s});
        source = insert(u"Sources"_s, {u"SourceType"_s}, {u"Radio"_s});
        support = insert(u"Supports"_s, {u"SupportType"_s}, {u"Reel"_s});
        touch(logoFile(label));
        for (int i = 0; i < 2; ++i)
            people << build(i);
        tx.commit();
    }

    Person build(int i)
    {
        const QString n = QString::number(i);
        Person p{};
        p.cps = addComposer(u"Composer"_s + n);
        p.pfr = addPerformer(u"Performer"_s + n);
        p.rec = addRecording(u"Recording"_s + n, label, support, source);
        p.user = addCustom(u"Custom"_s + n);
        p.work1 = addWork(p.cps, u"Work A"_s + n);
        p.work2 = addWork(p.cps, u"Work B"_s + n);
        // Runs after both works exist, since it sets the genre on every work the composer has at
        // that moment.
        cn.exec(u"UPDATE Compositions SET GenreID = ? WHERE CpsID = ?"_s, {genre, p.cps});
        addAttachments(p.cps, u"Cps"_s);
        addAttachments(p.pfr, u"Pfr"_s);
        addAttachments(p.rec, u"Rec"_s);
        addAttachments(p.user, u"UserDef"_s);
        // A document of the work, not of the composer. It hangs two levels below the composer, and
        // deleting the composer has to reach it through the work.
        const qint32 descr = insert(u"Cards"_s, {u"RelatedID"_s, u"RelatedCat"_s}, {p.work1, u"Comp"_s});
        touch(docFile(descr));
        insert(u"Personages"_s, {u"CompID"_s, u"PersonageName"_s}, {p.work1, u"Figaro"_s});
        insert(u"Personages"_s, {u"CompID"_s, u"PersonageName"_s}, {p.work2, u"Susanna"_s});
        insert(u"CpsGenres"_s, {u"CpsID"_s, u"CpsGenreName"_s}, {p.cps, u"Sonatas"_s});
        insert(u"MainWorks"_s, {u"CpsID"_s, u"MainWorkName"_s}, {p.cps, u"Symphonies"_s});
        insert(u"Catalogs"_s, {u"CpsID"_s, u"CpsName"_s, u"FileName"_s, u"DateAdded"_s},
               {p.cps, u"x"_s, u"x.vlcg"_s, Connection::now()});
        // Every set joins the same subcategory 1, so a deletion that went by the subcategory
        // instead of the item would take the other sets' rows and be noticed.
        insert(u"CpsSubCatJoin"_s, {u"CpsSubCatID"_s, u"CpsID"_s}, {1, p.cps});
        insert(u"PfrSubCatJoin"_s, {u"PfrSubCatID"_s, u"PfrID"_s}, {1, p.pfr});
        insert(u"RecSubCatJoin"_s, {u"RecSubCatID"_s, u"RecID"_s}, {1, p.rec});
        insert(u"UserDefSubCatJoin"_s, {u"UserDefSubCatID"_s, u"UserDefID"_s}, {1, p.user});
        insert(u"CpsOnRec"_s, {u"RecID"_s, u"CpsID"_s}, {p.rec, p.cps});
        insert(u"PfrOnRec"_s, {u"RecID"_s, u"PfrID"_s}, {p.rec, p.pfr});
        p.compOnRec = addWorkOnRec(p.work1, p.rec, p.cps);
        insert(u"CompOnRecPfr"_s, {u"CompOnRecID"_s, u"PfrID"_s}, {p.compOnRec, p.pfr});
        insert(u"Tracks"_s, {u"RecID"_s, u"Disc"_s, u"TrackNbr"_s, u"TrackName"_s, u"TrackLen"_s},
               {p.rec, 1, 1, u"Allegro"_s, u"5:00"_s});
        insert(u"DiscIds"_s, {u"RecID"_s, u"DiscNbr"_s, u"DiscId"_s}, {p.rec, 1, QString(u"a10b2c0"_s + n)});
        // The custom card is related to the other three cards. Deleting the custom card takes all
        // three rows, while deleting one of the others takes the single row that names it.
        for (const auto &[id, type] : {QPair<qint32, QString>{p.cps, u"Cps"_s}, {p.pfr, u"Pfr"_s}, {p.rec, u"Rec"_s}})
            insert(u"Relations"_s, {u"UserDefID"_s, u"ItemID"_s, u"ItemType"_s}, {p.user, id, type});
        return p;
    }

    // Collects what every card kind can have attached. It reads the ids of pictures and documents
    // from the tables, so it must run while the rows still exist.
    Dependants attachments(qint32 id, const QString &kind)
    {
        Dependants d;
        // Both parts are needed: ids are counted per table, so a composer and a performer may both
        // have id 1 and differ just in RelatedCat.
        const QString owner = QStringLiteral("RelatedID = %1 AND RelatedCat = '%2'").arg(id).arg(kind);
        for (const char *t : {"Images", "Cards", "Media", "Web"})
            d.rows << qMakePair(QString::fromLatin1(t), owner);
        // Custom cards stand on the other side of Relations, in UserDefID, and dependantsOf() adds
        // that condition for them.
        if (kind != QLatin1String("UserDef"))
            d.rows << qMakePair(QStringLiteral("Relations"),
                                QStringLiteral("ItemID = %1 AND ItemType = '%2'").arg(id).arg(kind));
        Recordset images = cn.query(u"SELECT ImageID FROM Images WHERE "_s + owner);
        while (images.next())
            d.files << imageFile(images.integer(0));
        Recordset docs = cn.query(u"SELECT CardID FROM Cards WHERE "_s + owner);
        while (docs.next())
            d.files << docFile(docs.integer(0));
        return d;
    }

    // Lists the rows and files that must go with one item, the item's own row included. A table
    // may appear twice under different conditions, as Cards does for a composer: once for its own
    // documents and once for those of its works.
    Dependants dependantsOf(qint16 kind, const Person &p)
    {
        auto where = [](const char *col, qint32 id) {
            return QStringLiteral("%1 = %2").arg(QLatin1String(col)).arg(id);
        };
        Dependants d;
        switch (kind) {
        case ItemKind::Composer: {
            d = attachments(p.cps, u"Cps"_s);
            for (const char *t : {"CpsGenres", "MainWorks", "CpsSubCatJoin", "Catalogs", "Compositions", "CompOnRec",
                                  "CpsOnRec", "Cps"})
                d.rows << qMakePair(QString::fromLatin1(t), where("CpsID", p.cps));
            // With works 3 and 4 this gives "(3, 4)", ready to follow IN.
            const QString works = QStringLiteral("(%1, %2)").arg(p.work1).arg(p.work2);
            // Personages carry the work's id and not the composer's, so they are found through the
            // works.
            d.rows << qMakePair(QStringLiteral("Personages"), QString(u"CompID IN "_s + works));
            // The performers of a work on a recording are tied to the row in CompOnRec, so they go
            // when that row goes.
            d.rows << qMakePair(QStringLiteral("CompOnRecPfr"), where("CompOnRecID", p.compOnRec));
            d.rows << qMakePair(QStringLiteral("Cards"), QString(u"RelatedCat = 'Comp' AND RelatedID IN "_s + works));
            Recordset docs =
                cn.query(u"SELECT CardID FROM Cards WHERE RelatedCat = 'Comp' AND RelatedID IN "_s + works);
            while (docs.next())
                d.files << docFile(docs.integer(0));
            break;
        }
        case ItemKind::Performer:
            d = attachments(p.pfr, u"Pfr"_s);
            for (const char *t : {"PfrSubCatJoin", "PfrOnRec", "CompOnRecPfr", "Pfr"})
                d.rows << qMakePair(QString::fromLatin1(t), where("PfrID", p.pfr));
            break;
        case ItemKind::Recording:
            d = attachments(p.rec, u"Rec"_s);
            for (const char *t : {"RecSubCatJoin", "CompOnRec", "CpsOnRec", "PfrOnRec", "Rec", "Tracks", "DiscIds"})
                d.rows << qMakePair(QString::fromLatin1(t), where("RecID", p.rec));
            // Deleting the recording removes its CompOnRec row, and the performers listed under
            // that row go with it.
            d.rows << qMakePair(QStringLiteral("CompOnRecPfr"), where("CompOnRecID", p.compOnRec));
            break;
        // Anything that is not a composer, performer or recording is taken for a custom card here,
        // so shared list kinds such as labels must not be passed in.
        default:
            d = attachments(p.user, u"UserDef"_s);
            d.rows << qMakePair(QStringLiteral("UserDefSubCatJoin"), where("UserDefID", p.user));
            d.rows << qMakePair(QStringLiteral("UserDef"), where("UserDefID", p.user));
            d.rows << qMakePair(QStringLiteral("Relations"), where("UserDefID", p.user));
            break;
        }
        return d;
    }

    qint32 idOf(qint16 kind, const Person &p)
    {
        switch (kind) {
        case ItemKind::Composer:
            return p.cps;
        case ItemKind::Performer:
            return p.pfr;
        case ItemKind::Recording:
            return p.rec;
        default:
            return p.user;
        }
    }

    // Counts every table of the schema, so a row lost from a table that no condition mentions
    // shows up as well.
    QMap<QString, int> tableCounts()
    {
        QMap<QString, int> out;
        for (const TableDef &t : CatalogueSchema::tables())
            out[t.name] = count(t.name);
        return out;
    }

    qint32 genre = 0, label = 0, source = 0, support = 0;
    QList<Person> people;
};

} // namespace

TEST_P(ItemDeletionTest, TakesEveryDependantAndItsFilesAndNothingElse)
{
    const qint16 kind = GetParam();
    // One item alone, and both people's items in one deletion (a third person's stays).
    people << build(2);
    const struct
    {
        const char *how;
        QList<int> victims;
    } ways[] = {{"one item", {0}}, {"two items together", {1, 2}}};
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        Dependants victim;
        QList<qint32> ids;
        for (int v : way.victims) {
            // Taken before the deletion, when the rows that give the file names are still there.
            const Dependants d = dependantsOf(kind, people[v]);
            victim.rows += d.rows;
            victim.files += d.files;
            ids << idOf(kind, people[v]);
        }
        const Dependants other = dependantsOf(kind, people[way.victims.size() == 1 ? 1 : 0]);
        // An empty list would let the file checks below pass without looking at anything.
        ASSERT_FALSE(victim.files.isEmpty());

        // What each table is to lose; a table named twice loses the distinct rows of both conditions.
        QMap<QString, QStringList> conditions;
        for (const auto &[table, where] : victim.rows) {
            // Each condition must match something first, or finding 0 rows afterwards would prove
            // nothing.
            ASSERT_GT(count(table, where), 0) << table.toStdString() << " " << where.toStdString();
            conditions[table] << u"("_s + where + u")"_s;
        }
        QMap<QString, int> expected = tableCounts();
        // For recordings 2 and 3 the Tracks condition becomes (RecID = 2) OR (RecID = 3), and the
        // rows it matches are subtracted from the count of that table.
        for (auto it = conditions.cbegin(); it != conditions.cend(); ++it)
            expected[it.key()] -= count(it.key(), it.value().join(u" OR "_s));

        if (ids.size() == 1) {
            // A single item goes through EliminaItem and several through DeleteItems, so both ways
            // in are held to the same result.
            CMIT(cn, folders()).EliminaItem(kind, ids.first());
        } else {
            const ItemDeletion done = CMIT(cn, folders()).DeleteItems(kind, ids);
            EXPECT_EQ(done.deleted, ids);
            EXPECT_TRUE(done.failed.isEmpty());
            EXPECT_FALSE(done.stopped);
        }

        // Comparing the whole map shows two things at once: the expected rows are gone, and no
        // table lost more than that.
        EXPECT_EQ(tableCounts(), expected);
        for (const auto &[table, where] : victim.rows)
            EXPECT_EQ(count(table, where), 0) << table.toStdString() << " " << where.toStdString();
        for (const QString &f : victim.files)
            EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
        for (const QString &f : other.files)
            EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
        // The logo belongs to the shared label and not to any recording that uses it.
        EXPECT_TRUE(QFile::exists(logoFile(label)));
    }
}

// The four card kinds. Genres, labels, sources and supports follow another rule and have their own
// test further down.
INSTANTIATE_TEST_SUITE_P(CardKinds, ItemDeletionTest,
                         ::testing::Values(ItemKind::Composer, ItemKind::Performer, ItemKind::Recording,
                                           ItemKind::Custom));

// The fixture has a parameter, but the tests written with TEST_F have no value for it and must not
// call GetParam().
TEST_F(ItemDeletionTest, AFailingStatementUndoesTheWholeDeletionAndKeepsTheFiles)
{
    const Dependants victim = dependantsOf(ItemKind::Recording, people[0]);
    const QMap<QString, int> before = tableCounts();
    // The last table of the cascade refuses the delete, after every other statement has run.
    cn.execScript(u"CREATE TRIGGER refuse BEFORE DELETE ON DiscIds BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);

    // The error of the database has to reach the caller and not be swallowed.
    EXPECT_THROW(CMIT(cn, folders()).EliminaItem(ItemKind::Recording, people[0].rec), DbError);

    EXPECT_EQ(tableCounts(), before);
    // Deleting a recording also changes this flag on its works. Row counts would not show a flag
    // left at 0, so it is checked by itself.
    EXPECT_EQ(cn.scalar(u"SELECT InCollection FROM Compositions WHERE CompID = ?"_s, {people[0].work1}).toInt(), 1);
    // Files cannot be rolled back, so they may be removed after the commit and not before it.
    for (const QString &f : victim.files)
        EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
}

TEST_F(ItemDeletionTest, ADeletedRecordingTakesItsWorksOutOfTheCollectionUnlessAnotherRecordingHoldsThem)
{
    const Person &p = people[0];
    // work1 is on rec0 only, twice (two excerpts); work2 is on rec0 and on rec1.
    addWorkOnRec(p.work1, p.rec, p.cps);
    addWorkOnRec(p.work2, p.rec, p.cps);
    addWorkOnRec(p.work2, people[1].rec, p.cps);
    // A join row without a work, elsewhere in the catalogue, changes nothing.
    cn.exec(u"INSERT INTO CompOnRec (RecID, CpsID, CompID) VALUES (?, ?, NULL)"_s, {people[1].rec, p.cps});

    // Takes rec0 away: work1 loses both of its places, while work2 keeps the one on rec1.
    CMIT(cn, folders()).EliminaItem(ItemKind::Recording, p.rec);

    auto inCollection = [&](qint32 work) {
        return cn.scalar(u"SELECT InCollection FROM Compositions WHERE CompID = ?"_s, {work}).toInt();
    };
    // This holds although a row with a NULL CompID remains. In SQL, x NOT IN (..., NULL) is never
    // true, so a query built that way would have to leave the nulls out or work1 would stay at 1.
    EXPECT_EQ(inCollection(p.work1), 0);
    EXPECT_EQ(inCollection(p.work2), 1);
    EXPECT_EQ(inCollection(people[1].work1), 1);
}

// The flag has to be judged by what remains after the whole deletion. Both recordings that hold
// the first set's work2 go, so that work is out, though each of them alone would have left it a
// holder.
TEST_F(ItemDeletionTest, RecordingsDeletedTogetherTakeOutTheWorksOnlyTheyHeld)
{
    const Person &p = people[0];
    addWorkOnRec(p.work2, p.rec, p.cps);
    addWorkOnRec(p.work2, people[1].rec, p.cps);
    // Not among the deleted recordings, so it keeps the second set's work2 in the collection.
    const qint32 elsewhere = addRecording(u"Elsewhere"_s);
    addWorkOnRec(people[1].work2, people[1].rec, people[1].cps);
    addWorkOnRec(people[1].work2, elsewhere, people[1].cps);

    CMIT(cn, folders()).DeleteItems(ItemKind::Recording, {p.rec, people[1].rec});

    auto inCollection = [&](qint32 work) {
        return cn.scalar(u"SELECT InCollection FROM Compositions WHERE CompID = ?"_s, {work}).toInt();
    };
    EXPECT_EQ(inCollection(p.work2), 0) << "held by the two deleted recordings only";
    EXPECT_EQ(inCollection(people[1].work2), 1) << "also on a recording that stays";
}

// One item that cannot go is left whole; the others of its step and of the later steps still go.
TEST_F(ItemDeletionTest, AnItemThatCannotGoIsLeftWholeAndTheOthersGo)
{
    QList<qint32> ids{people[0].rec, people[1].rec};
    // Enough further items to fill more than one step, so that both the step with the refusal and
    // later ones are covered.
    for (int i = 0; i < 40; ++i)
        ids << addRecording(u"More "_s + QString::number(i));
    const QMap<QString, int> before = tableCounts();
    // Noted before the trigger is made and the deletion runs, as the file names depend on rows
    // that must still be there.
    const Dependants kept = dependantsOf(ItemKind::Recording, people[1]);
    cn.execScript(u"CREATE TRIGGER refuse BEFORE DELETE ON DiscIds WHEN old.RecID = "_s + QString::number(people[1].rec)
                  + u" BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);

    const ItemDeletion done = CMIT(cn, folders()).DeleteItems(ItemKind::Recording, ids);

    // The deleted ids are reported in the order asked, with the refused one left out.
    QList<qint32> rest = ids;
    rest.removeOne(people[1].rec);
    EXPECT_EQ(done.deleted, rest);
    EXPECT_EQ(done.failed, QList<qint32>{people[1].rec});
    ASSERT_TRUE(done.failure);
    EXPECT_TRUE(QString::fromUtf8(done.failure->what()).contains(u"refused"_s));
    // The refused recording is the one row left in Rec.
    EXPECT_EQ(count(u"Rec"_s), 1);
    for (const auto &[table, where] : kept.rows)
        EXPECT_GT(count(table, where), 0) << table.toStdString() << " " << where.toStdString();
    for (const QString &f : kept.files)
        EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
    // Each built set has one track and the added recordings have none, so just the first set's
    // track is gone.
    EXPECT_EQ(count(u"Tracks"_s), before.value(u"Tracks"_s) - 1);
}

// A full disk in the middle of a deletion of many items (here a statement that fails as a full disk does, after
// which SQLite keeps the transaction): the parts before it are committed with their files removed, nothing more
// is tried, and every other item keeps its rows and files and is reported not deleted.
TEST_F(ItemDeletionTest, AFullDiskEndsTheDeletionAndKeepsWhatWentBeforeIt)
{
    QList<qint32> ids;
    {
        // Groups the set-up of 200 items into one commit.
        Transaction tx(cn);
        for (int i = 0; i < 200; ++i) {
            ids << addRecording(u"Full "_s + QString::number(i));
            addAttachments(ids.last(), u"Rec"_s);
        }
        tx.commit();
    }
    // Has no captures, because SQLite takes a plain function pointer. It makes the calling
    // statement fail with the code of a full disk.
    const auto full = [](sqlite3_context *context, int, sqlite3_value **) {
        sqlite3_result_error_code(context, SQLITE_FULL);
    };
    // The function is registered on this connection, the same one that runs the trigger and the
    // deletion.
    ASSERT_EQ(
        sqlite3_create_function_v2(cn.handle(), "disk_full", 0, SQLITE_UTF8, nullptr, full, nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Fires at the 101st item, so no more than the first 100 can be gone, less those that shared a
    // step with it.
    cn.execScript(u"CREATE TRIGGER full BEFORE DELETE ON Rec WHEN old.RecID = "_s + QString::number(ids[100])
                  + u" BEGIN SELECT disk_full(); END"_s);

    const ItemDeletion done = CMIT(cn, folders()).DeleteItems(ItemKind::Recording, ids);

    ASSERT_TRUE(done.failure);
    // SQLite may report an extended code; its low byte is the primary one.
    EXPECT_EQ(done.failure->code() & 0xff, SQLITE_FULL);
    EXPECT_FALSE(done.deleted.isEmpty()) << "the parts before the failure were not kept";
    // The deleted items are an unbroken run from the start of the list, so the failed ones are
    // exactly the remainder.
    EXPECT_EQ(done.deleted, ids.mid(0, done.deleted.size()));
    EXPECT_EQ(done.failed, ids.mid(done.deleted.size())) << "every item not deleted is named, in the order asked";
    EXPECT_TRUE(done.failure->message().endsWith(u"\r\nThe deletion stopped there: %1 of the 200 items were deleted, "
                                                 "the %2 named above were not."_s.arg(done.deleted.size())
                                                     .arg(done.failed.size())))
        << done.failure->message().toStdString();
    for (qint32 id : std::as_const(ids)) {
        const bool kept = !done.deleted.contains(id);
        EXPECT_EQ(count(u"Rec"_s, u"RecID = ?"_s, {id}), kept ? 1 : 0);
        Recordset rows = cn.query(u"SELECT ImageID FROM Images WHERE RelatedID = ? AND RelatedCat = 'Rec'"_s, {id});
        int pictures = 0;
        for (; rows.next(); ++pictures)
            EXPECT_TRUE(QFile::exists(imageFile(rows.integer(0))));
        // Every item got two pictures. A kept one still has both rows, each with its file, and a
        // deleted one has none.
        EXPECT_EQ(pictures, kept ? 2 : 0);
    }
    // The files of what was deleted are gone: only the kept items' pictures are left in the folder.
    EXPECT_EQ(QDir(folders().images).entryList(QDir::Files).size(), count(u"Images"_s));
}

// Asked before each step, a stop ends the deletion there: the steps before it are committed, the rest untouched.
TEST_F(ItemDeletionTest, AStopEndsTheDeletionBetweenStepsAndKeepsTheRestWhole)
{
    // More items than one step takes, so that a stop after the first step leaves some behind.
    QList<qint32> ids;
    for (int i = 0; i < 60; ++i)
        ids << addRecording(u"Stop "_s + QString::number(i));
    // With 1 the first question is answered yes and the second no, so one step goes. With 0 the
    // first answer is already no and nothing goes.
    for (const int stopAt : {1, 0}) {
        SCOPED_TRACE(stopAt);
        QList<qint32> left;
        // The second pass starts from what the first one left, since some ids are gone by then.
        for (qint32 id : std::as_const(ids))
            if (count(u"Rec"_s, u"RecID = ?"_s, {id}))
                left << id;
        QList<qsizetype> asked;
        const ItemDeletion done =
            CMIT(cn, folders()).DeleteItems(ItemKind::Recording, left, [&asked, stopAt](qsizetype tried) {
                asked << tried;
                // The number just noted counts too: with stopAt 1 the sizes are 1 and then 2,
                // giving true and then false.
                return asked.size() <= stopAt;
            });
        EXPECT_TRUE(done.stopped);
        EXPECT_EQ(asked.first(), 0) << "asked before anything is deleted";
        // The last number passed is how many items had been tried when the stop came, and with no
        // failures those are the ones deleted.
        EXPECT_EQ(done.deleted, left.mid(0, asked.last()));
        EXPECT_LT(done.deleted.size(), left.size());
        for (qint32 id : left)
            EXPECT_EQ(count(u"Rec"_s, u"RecID = ?"_s, {id}), done.deleted.contains(id) ? 0 : 1);
    }
}

TEST_F(ItemDeletionTest, TheQuestionNamesTheFirstTenItemsAndCountsTheRest)
{
    QStringList names;
    for (int i = 1; i <= 25; ++i)
        names << u"Item "_s + QString::number(i);
    // Ten names are still listed whole and eleven is the first length to be cut. For 25 names, 10
    // are shown and 15 counted. Each result ends in a line break.
    const struct
    {
        qsizetype items;
        QString expected;
    } cases[] = {
        {3, u"Item 1\r\nItem 2\r\nItem 3\r\n"_s},
        {10, names.mid(0, 10).join(u"\r\n"_s) + u"\r\n"_s},
        {11, names.mid(0, 10).join(u"\r\n"_s) + u"\r\n... and 1 more\r\n"_s},
        {25, names.mid(0, 10).join(u"\r\n"_s) + u"\r\n... and 15 more\r\n"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CMIT::DeletionNames(names.mid(0, c.items), u"\r\n"_s), c.expected) << c.items;
}

// Deleting an entry of a shared list must not delete what uses it. The users stay and their
// reference is set to 0, which stands for none.
TEST_F(ItemDeletionTest, SharedListEntriesLeaveTheirUsersPointingAtNone)
{
    struct Case
    {
        qint16 kind;
        qint32 id;
        QString table, idColumn, userTable;
    };
    const QList<Case> cases = {{ItemKind::Genre, genre, u"Genres"_s, u"GenreID"_s, u"Compositions"_s},
                               {ItemKind::Label, label, u"Labels"_s, u"LabelID"_s, u"Rec"_s},
                               {ItemKind::Source, source, u"Sources"_s, u"SourceID"_s, u"Rec"_s},
                               {ItemKind::Support, support, u"Supports"_s, u"SupportID"_s, u"Rec"_s}};
    for (const Case &c : cases) {
        const int users = count(c.userTable, c.idColumn + u" = ?"_s, {c.id});
        // Some users may have no entry to begin with, so the former users are added to this
        // number.
        const int unset = count(c.userTable, c.idColumn + u" = 0"_s);
        ASSERT_GT(users, 0);
        CMIT(cn, folders()).EliminaItem(c.kind, c.id);
        EXPECT_EQ(count(c.table, c.idColumn + u" = ?"_s, {c.id}), 0) << c.table.toStdString();
        EXPECT_EQ(count(c.userTable, c.idColumn + u" = 0"_s), unset + users) << c.table.toStdString();
    }
    // The label's logo file goes with the label, unlike when a recording that uses it is deleted.
    EXPECT_FALSE(QFile::exists(logoFile(label)));
    EXPECT_EQ(count(u"Rec"_s), 2) << "recordings stay";
}

TEST_F(ItemDeletionTest, ConfirmationAsksOnceAndOnlyYesDeletes)
{
    CMIT cmit(cn, folders());
    // Answers are queued before the question is asked. Each call shows one box, which makes two in
    // all.
    ui->answerMessage(MsgResult::No);
    EXPECT_FALSE(cmit.ConfermaEliminazione(u"Composer0\r\nComposer1\r\n"_s));
    ui->answerMessage(MsgResult::Yes);
    EXPECT_TRUE(cmit.ConfermaEliminazione(u"Composer0"_s));

    ASSERT_EQ(ui->shown().size(), 2);
    const auto &box = ui->shown().first();
    EXPECT_EQ(box.title, u"Delete item(s)"_s);
    EXPECT_EQ(box.icon, MsgIcon::Question);
    EXPECT_EQ(box.buttons, MsgButtons::YesNo);
    // The names end in a line break of their own, and the one added after them makes the empty
    // line before "will be deleted."
    EXPECT_EQ(box.text, u"Composer0\r\nComposer1\r\n\r\nwill be deleted.\r\n\r\nWarning!!\r\nAll related data will be "
                        "deleted!\r\n\r\nContinue?"_s);
}

// Kind 9 matches no table. The call changes no rows, but Id() gives back the id that was passed.
TEST_F(ItemDeletionTest, AKindOutsideTheListOnlyRemembersTheId)
{
    const QMap<QString, int> before = tableCounts();
    CMIT cmit(cn, folders());
    cmit.EliminaItem(9, people[0].cps);
    EXPECT_EQ(cmit.Id(), people[0].cps);
    EXPECT_EQ(tableCounts(), before);
}

// An empty folder setting once turned a card's files into "/<id>" in the root folder.
TEST_F(ItemDeletionTest, AFolderThatIsNotSetLosesNoFileAndIsNamed)
{
    const Person &p = people[0];
    const struct
    {
        const char *how;
        qint16 kind;
        qint32 id;
        // Names the folder to blank, so one loop can serve all three settings.
        QString ItemFolders::*unset;
        const char *blank;
        const char *setting;
    } cases[] = {
        {"composer, pictures folder empty", ItemKind::Composer, p.cps, &ItemFolders::images, "", "Images"},
        {"recording, documents folder blank", ItemKind::Recording, p.rec, &ItemFolders::documents, "  ", "Documents"},
        {"label, labels folder empty", ItemKind::Label, label, &ItemFolders::labels, "", "Labels"},
    };
    // A blank folder would have named files relative to the working folder: one stands there as bait.
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // The working folder belongs to the whole process, so it is put back at the end for the tests
    // that follow.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        ItemFolders f = folders();
        // Remembers the real folder before it is blanked, to tell below which files were stored
        // there.
        const QString unsetFolder = f.*c.unset;
        f.*c.unset = QString::fromLatin1(c.blank);
        // A label is not a card kind that dependantsOf() knows, and its one file is the logo.
        const QStringList files =
            c.kind == ItemKind::Label ? QStringList{logoFile(label)} : dependantsOf(c.kind, p).files;
        QStringList kept, gone;
        // Files under the unset folder must survive; those in folders that are still set must go
        // as usual.
        for (const QString &file : files)
            (file.startsWith(unsetFolder + QLatin1Char('/')) ? kept : gone) << file;
        ASSERT_FALSE(kept.isEmpty());
        const QString baitFolder = work.path() + QLatin1Char('/') + QString::fromLatin1(c.blank);
        // Two blanks make a folder name below the working folder, and the bait gets the names of
        // the real files. An empty setting would point at the root folder, where no bait is laid.
        if (!QString::fromLatin1(c.blank).isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(baitFolder));
            for (const QString &file : kept)
                touch(baitFolder + QLatin1Char('/') + QFileInfo(file).fileName());
        }
        ui->clear();

        CMIT(cn, f).EliminaItem(c.kind, c.id);

        // One message for each deletion, naming the setting that has to be filled in.
        EXPECT_EQ(ui->messages(),
                  QStringList{QStringLiteral("The %1 folder is not set (Data folders in the settings): no "
                                             "file of the deleted item was deleted there.")
                                  .arg(QString::fromLatin1(c.setting))});
        for (const QString &file : kept)
            EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
        for (const QString &file : gone)
            EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
        if (!QString::fromLatin1(c.blank).isEmpty()) {
            // Every bait file is still there, so the blank setting was not used as a relative
            // path.
            EXPECT_EQ(QDir(baitFolder).entryList(QDir::Files).size(), kept.size());
        }
    }
    // Left before the temporary folder is removed at the end of the test.
    QDir::setCurrent(before);

    // Deleting several items with one instance says it once.
    ui->clear();
    ItemFolders f = folders();
    f.images.clear();
    // The instance remembers that it has reported the folder, so the second performer brings no
    // second message.
    CMIT cmit(cn, f);
    cmit.EliminaItem(ItemKind::Performer, people[0].pfr);
    cmit.EliminaItem(ItemKind::Performer, people[1].pfr);
    EXPECT_EQ(ui->messages().size(), 1);
    EXPECT_EQ(count(u"Pfr"_s), 0) << "the items themselves are deleted";
}
