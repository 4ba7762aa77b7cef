/*
 * Exercises CWKS, the service for a composer's works: the sorted lists with their captions, the
 * personages of a work, deletion after a confirmation, and the hand-over to an editor. List tests
 * seed rows and compare the result. A deletion asks through the scripted ui, so the answer is
 * queued before the call; after that rows, document files and open windows are checked, also when
 * a trigger makes the database refuse. Window registry and editors are global pointers that the
 * tests set to local objects and reset to null before those objects are destroyed.
 */
#include "support/itemtestdata.h"

#include "core/cardkeys.h"
#include "core/iwindowregistry.h"
#include "items/iitemeditors.h"
#include "platform/database/connection.h"
#include "works/cwks.h"
#include "works/iworkeditors.h"

#include <QFile>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

class WorksTest : public test::ItemTest
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        cps = addComposer(u"Mozart"_s, u"Wolfgang Amadeus"_s);
    }
    // Builds a new service for each call, so nothing is carried over from one call to the next
    // except what is in the database.
    CWKS services() { return CWKS(cn, folders().documents); }

    qint32 cps = 0;
};

TEST_F(WorksTest, ListsWorksByNumberThenTitleWithTheirJoinsAndMarkers)
{
    // The composer's CatAcr becomes the header of the number column; without it the header is
    // "Opus".
    cn.exec(u"UPDATE Cps SET CatAcr = 'K' WHERE CpsID = ?"_s, {cps});
    const qint32 mw = insert(u"MainWorks"_s, {u"MainWorkName"_s, u"CpsID"_s}, {u"Requiem"_s, cps});
    const qint32 cg = insert(u"CpsGenres"_s, {u"CpsGenreName"_s, u"CpsID"_s}, {u"Sacred"_s, cps});
    // This work is inserted first but has the highest number, so insertion order cannot pass for
    // the expected order. A Descr other than 0 is what sets hasDescription.
    insert(u"Compositions"_s,
           {u"CompTitle"_s, u"CompNbr"_s, u"CpsID"_s, u"MainWorkID"_s, u"CpsGenreID"_s, u"InCollection"_s, u"Descr"_s,
            u"CompYear"_s},
           {u"Lacrimosa"_s, u"626"_s, cps, mw, cg, 1, 3, u"1791"_s});
    insert(u"Compositions"_s, {u"CompTitle"_s, u"CompNbr"_s, u"CpsID"_s, u"InCollection"_s, u"Descr"_s},
           {u"Adagio"_s, u"540"_s, cps, 0, 0});
    // Shares number 540 with Adagio, so the title decides between them. Its other columns are left
    // unset, and the row must still be listed although it has no main work or genre to join.
    insert(u"Compositions"_s, {u"CompTitle"_s, u"CompNbr"_s, u"CpsID"_s}, {u"Zaide"_s, u"540"_s, cps});
    insert(u"Compositions"_s, {u"CompTitle"_s, u"CpsID"_s}, {u"Other composer"_s, cps + 1});

    const WorkList list = services().ElencoInLvC(cps);
    EXPECT_EQ(list.numberHeader, u"K"_s);
    ASSERT_EQ(list.rows.size(), 3);
    EXPECT_EQ(list.rows[0].title, u"Adagio"_s);
    EXPECT_EQ(list.rows[1].title, u"Zaide"_s);
    const WorkRow &r = list.rows[2];
    EXPECT_EQ(r.title, u"Lacrimosa"_s);
    EXPECT_EQ(r.mainWork, u"Requiem"_s);
    EXPECT_EQ(r.cpsGenre, u"Sacred"_s);
    EXPECT_EQ(r.year, u"1791"_s);
    EXPECT_TRUE(r.inCollection);
    EXPECT_TRUE(r.hasDescription);
    EXPECT_FALSE(list.rows[0].inCollection);
    EXPECT_FALSE(list.rows[0].hasDescription);
    EXPECT_TRUE(list.rows[0].mainWork.isEmpty());

    // The second argument turns the order round, which puts 626 in front of the two works numbered
    // 540.
    const WorkList down = services().ElencoInLvC(cps, true);
    EXPECT_EQ(down.rows.first().title, u"Lacrimosa"_s);
}

TEST_F(WorksTest, ShortListGivesTitleAndNumberByNumberThenTitleWithItsCaptions)
{
    cn.exec(u"UPDATE Cps SET CatAcr = 'K' WHERE CpsID = ?"_s, {cps});
    const qint32 lacrimosa =
        insert(u"Compositions"_s, {u"CompTitle"_s, u"CompNbr"_s, u"CpsID"_s}, {u"Lacrimosa"_s, u"626"_s, cps});
    const qint32 zaide =
        insert(u"Compositions"_s, {u"CompTitle"_s, u"CompNbr"_s, u"CpsID"_s}, {u"Zaide"_s, u"540"_s, cps});
    const qint32 adagio =
        insert(u"Compositions"_s, {u"CompTitle"_s, u"CompNbr"_s, u"CpsID"_s}, {u"Adagio"_s, u"540"_s, cps});
    insert(u"Compositions"_s, {u"CompTitle"_s, u"CpsID"_s}, {u"Other composer"_s, 9998});

    // Puts id, title and number of each row into one string. The title and number go into one arg
    // call, which replaces both places at once, so a % in a title would not be taken for a
    // placeholder.
    const auto shape = [](const ShortWorkList &l) {
        QStringList out;
        for (const ShortWorkRow &r : l.rows)
            out << QStringLiteral("%1 %2 %3").arg(r.id).arg(r.title, r.number);
        return out;
    };
    const ShortWorkList up = services().ElencoInLvS(cps);
    // The caption counts the listed works of this composer; the row of composer 9998 is not
    // included.
    EXPECT_EQ(up.titleHeader, u"Title (3)"_s);
    EXPECT_EQ(up.numberHeader, u"K"_s);
    EXPECT_EQ(shape(up),
              QStringList({QStringLiteral("%1 Adagio 540").arg(adagio), QStringLiteral("%1 Zaide 540").arg(zaide),
                           QStringLiteral("%1 Lacrimosa 626").arg(lacrimosa)}));
    const ShortWorkList down = services().ElencoInLvS(cps, true);
    EXPECT_EQ(shape(down).first(), QStringLiteral("%1 Lacrimosa 626").arg(lacrimosa));
    // Descending order also reverses the titles within one number: Zaide 540 now comes before
    // Adagio 540, which ends the list.
    EXPECT_EQ(shape(down).last(), QStringLiteral("%1 Adagio 540").arg(adagio));

    // Without works the caption has no count; an unknown composer reads "Opus".
    const qint32 empty = addComposer(u"Salieri"_s);
    const ShortWorkList none = services().ElencoInLvS(empty);
    EXPECT_EQ(none.titleHeader, u"Title"_s);
    EXPECT_EQ(none.numberHeader, u"Opus"_s);
    EXPECT_TRUE(none.rows.isEmpty());
    const ShortWorkList unknown = services().ElencoInLvS(9999);
    EXPECT_EQ(unknown.titleHeader, u"Title"_s);
    EXPECT_EQ(unknown.numberHeader, u"Opus"_s);
    EXPECT_TRUE(unknown.rows.isEmpty());
}

TEST_F(WorksTest, PersonagesOfAWorkByNameAndNoOther)
{
    const qint32 work = insert(u"Compositions"_s, {u"CompTitle"_s, u"CpsID"_s}, {u"Don Giovanni"_s, cps});
    const qint32 other = insert(u"Compositions"_s, {u"CompTitle"_s, u"CpsID"_s}, {u"Figaro"_s, cps});
    // Zerlina is inserted before Donna Anna, so the expected order can only come from sorting by
    // name.
    const qint32 zerlina = insert(u"Personages"_s, {u"CompID"_s, u"PersonageName"_s}, {work, u"Zerlina"_s});
    const qint32 anna = insert(u"Personages"_s, {u"CompID"_s, u"PersonageName"_s}, {work, u"Donna Anna"_s});
    insert(u"Personages"_s, {u"CompID"_s, u"PersonageName"_s}, {other, u"Susanna"_s});

    const WorkPersonageList list = services().PersInLv(work);
    EXPECT_EQ(list.header, u"Personage"_s);
    ASSERT_EQ(list.rows.size(), 2);
    EXPECT_EQ(list.rows[0].id, anna);
    EXPECT_EQ(list.rows[0].name, u"Donna Anna"_s);
    EXPECT_EQ(list.rows[1].id, zerlina);
    EXPECT_EQ(list.rows[1].name, u"Zerlina"_s);
    EXPECT_TRUE(services().PersInLv(9999).rows.isEmpty());
}

TEST_F(WorksTest, ComposerWithoutPrefixOrWithoutRowGivesOpus)
{
    // SetUp gives the composer no CatAcr, so this is the case of an existing composer without a
    // prefix.
    EXPECT_EQ(services().ElencoInLvC(cps).numberHeader, u"Opus"_s);
    const WorkList none = services().ElencoInLvC(9999);
    EXPECT_EQ(none.numberHeader, u"Opus"_s);
    EXPECT_TRUE(none.rows.isEmpty());
}

// A work with a row in every table that hangs on it, and its description file.
struct WorkWithDependants
{
    // card is the id of the description card, and docFile derives the path of the description file
    // from it.
    qint32 work = 0, card = 0;
};

class WorkDeletionTest : public WorksTest
{
protected:
    // Builds the rows in the order in which their ids are needed: the work, its entry on a
    // recording, the performer of that entry, and the card. Descr is set last, since the card's id
    // exists only then.
    WorkWithDependants addFull(const QString &title)
    {
        WorkWithDependants w;
        w.work = addWork(cps, title);
        const qint32 rec = addRecording(title + u" rec"_s);
        const qint32 onRec = addWorkOnRec(w.work, rec, cps);
        insert(u"CompOnRecPfr"_s, {u"CompOnRecID"_s, u"PfrID"_s}, {onRec, 1});
        insert(u"Personages"_s, {u"PersonageName"_s, u"CompID"_s}, {u"Don Giovanni"_s, w.work});
        w.card = insert(u"Cards"_s, {u"RelatedID"_s, u"RelatedCat"_s, u"OrderNbr"_s}, {w.work, u"Comp"_s, 1});
        touch(docFile(w.card));
        cn.exec(u"UPDATE Compositions SET Descr = ? WHERE CompID = ?"_s, {w.card, w.work});
        return w;
    }
    // Adds up the rows of one work in five tables. addFull makes one row in each, so 5 means that
    // the work is untouched.
    qint32 rowsOf(qint32 work)
    {
        return count(u"Compositions"_s, u"CompID = ?"_s, {work}) + count(u"CompOnRec"_s, u"CompID = ?"_s, {work})
             + count(u"Personages"_s, u"CompID = ?"_s, {work})
             + count(u"Cards"_s, u"RelatedID = ? AND RelatedCat = 'Comp'"_s, {work})
             + count(u"CompOnRecPfr"_s, u"CompOnRecID IN (SELECT CompOnRecID FROM CompOnRec WHERE CompID = ?)"_s,
                     {work});
    }
};

TEST_F(WorkDeletionTest, BatchDeletesEveryListedWorkWithItsRowsAndFilesAndNothingElse)
{
    const auto a = addFull(u"A"_s), b = addFull(u"B"_s), keep = addFull(u"Keep"_s);
    // A second description card of the same work goes as well.
    const qint32 stray = insert(u"Cards"_s, {u"RelatedID"_s, u"RelatedCat"_s, u"OrderNbr"_s}, {a.work, u"Comp"_s, 2});
    touch(docFile(stray));
    // The answer is queued before the call because the confirmation is asked inside it.
    ui->answerMessage(MsgResult::Ok);
    EXPECT_TRUE(services().EliminaWorkBatch({a.work, b.work}));
    // The whole batch is confirmed by one question, which gives the number of works and no titles.
    EXPECT_EQ(ui->messages(), QStringList{u"2 works will be permanently deleted: \r\nConfirm?"_s});
    EXPECT_EQ(rowsOf(a.work) + rowsOf(b.work), 0);
    for (qint32 card : {a.card, b.card, stray})
        EXPECT_FALSE(QFile::exists(docFile(card))) << card;
    // The third work was not listed, so its five rows and its file must remain.
    EXPECT_EQ(rowsOf(keep.work), 5);
    EXPECT_TRUE(QFile::exists(docFile(keep.card)));
}

TEST_F(WorkDeletionTest, CancelDeletesNothing)
{
    const auto a = addFull(u"A"_s);
    ui->answerMessage(MsgResult::Cancel);
    EXPECT_FALSE(services().EliminaWork(a.work, u"A"_s));
    // For a single work the question shows the title that the caller passed in.
    EXPECT_EQ(ui->messages(), QStringList{u"Do you want permanently delete: \r\nA ?"_s});
    EXPECT_EQ(rowsOf(a.work), 5);
}

// A failure at any table, on the second work of the batch, leaves both works whole.
class WorkDeletionFailureTest : public WorkDeletionTest, public ::testing::WithParamInterface<const char *>
{};

// A trigger on the table under test adds a row to hits at each deletion and refuses once there are
// two. The first work's deletion brings the count to 1 and passes; the second makes it 2 and
// aborts, so the work already handled has to be restored as well.
TEST_P(WorkDeletionFailureTest, FailureAtAnyStepChangesNothing)
{
    const auto a = addFull(u"A"_s), b = addFull(u"B"_s);
    // The table's second deletion (the second work's) fails.
    cn.execScript(QStringLiteral("CREATE TABLE hits (n INTEGER); CREATE TRIGGER refuse BEFORE DELETE ON %1 BEGIN "
                                 "INSERT INTO hits VALUES (1); "
                                 "SELECT RAISE(ABORT, 'refused') WHERE (SELECT count(*) FROM hits) >= 2; END")
                      .arg(QLatin1String(GetParam())));
    ui->answerMessage(MsgResult::Ok);
    EXPECT_FALSE(services().EliminaWorkBatch({a.work, b.work}));
    // The confirmation is the first message, so the error report is looked for at the end.
    EXPECT_EQ(ui->messages().last(), u"An unexpected error has occurred!"_s);
    EXPECT_EQ(rowsOf(a.work), 5);
    EXPECT_EQ(rowsOf(b.work), 5);
    // Files cannot be rolled back, so they must still be there when the database refuses,
    // whichever table it was.
    EXPECT_TRUE(QFile::exists(docFile(a.card)));
    EXPECT_TRUE(QFile::exists(docFile(b.card)));
}

// Runs the test once for each table in which addFull creates a row, so a failure is provoked at
// every one of them.
INSTANTIATE_TEST_SUITE_P(Tables, WorkDeletionFailureTest,
                         ::testing::Values("CompOnRecPfr", "CompOnRec", "Compositions", "Personages", "Cards"));

// Open windows as the registry lists them; closing one records its tag.
class FakeWindow final : public IFormWindow
{
public:
    explicit FakeWindow(QString tag) : m_tag(std::move(tag)) {}
    QString formName() const override { return u"frmWork"_s; }
    QString formTag() const override { return m_tag; }
    void bringToFront() override {}
    bool isMinimized() const override { return false; }
    void restoreNormal() override {}
    void setUpdatesSuspended(bool) override {}
    // Holds the WorkKey of the work that the window shows, by which a deletion finds the windows
    // to close.
    QString m_tag;
};

// Stands for both the list of open windows and the editors, so that the windows offered and the
// request to close one meet in the same object.
class FakeWindows final : public IWindowRegistry, public IItemEditors
{
public:
    QList<IFormWindow *> loadedWindows() const override { return windows; }
    void Unload(IFormWindow *w) override
    {
        // The rows are gone by the time a window closes.
        rowsWhenClosed << w->formTag();
        // Only takes the window off the list. The windows are local variables of the test, so
        // nothing is freed here.
        windows.removeOne(w);
    }
    QList<IFormWindow *> windows;
    // Holds the tags of the closed windows in closing order, not row counts.
    QStringList rowsWhenClosed;
};

TEST_F(WorkDeletionTest, ClosesTheWindowsOfDeletedWorksOnlyAfterTheDeletion)
{
    const auto a = addFull(u"A"_s), keep = addFull(u"Keep"_s);
    // One window shows the work to be deleted and the other a work that stays, so closing too much
    // would be seen.
    FakeWindow wa(WorkKey(a.work)), wk(WorkKey(keep.work));
    FakeWindows fake;
    fake.windows = {&wa, &wk};
    setWindowRegistry(&fake);
    setItemEditors(&fake);
    ui->answerMessage(MsgResult::Ok);
    EXPECT_TRUE(services().EliminaWork(a.work, u"A"_s));
    // Both globals are reset before the expectations, as they point to a local object that must
    // not be reachable after the test.
    setWindowRegistry(nullptr);
    setItemEditors(nullptr);
    EXPECT_EQ(fake.rowsWhenClosed, QStringList{WorkKey(a.work)});

    // A failed deletion closes nothing.
    fake.rowsWhenClosed.clear();
    fake.windows = {&wk};
    setWindowRegistry(&fake);
    setItemEditors(&fake);
    // Personages refuses every deletion from here on. The call therefore returns false, and the
    // window of the work must stay open.
    cn.execScript(u"CREATE TRIGGER refuse BEFORE DELETE ON Personages BEGIN SELECT RAISE(ABORT, 'x'); END"_s);
    ui->answerMessage(MsgResult::Ok);
    EXPECT_FALSE(services().EliminaWork(keep.work, u"Keep"_s));
    setWindowRegistry(nullptr);
    setItemEditors(nullptr);
    EXPECT_TRUE(fake.rowsWhenClosed.isEmpty());
}

class ScriptedEditor final : public IWorkEditors
{
public:
    // Records the arguments and returns the prepared answer, so a test sees what the service asked
    // for and decides what was stored.
    WorkEditorResult EditWork(qint32 cpsId, qint32 workId) override
    {
        calls << qMakePair(cpsId, workId);
        return answer;
    }
    // The default value stands for an editor that stored nothing: an add then returns 0 and an
    // edit returns false.
    WorkEditorResult answer;
    QList<QPair<qint32, qint32>> calls;
};

TEST_F(WorksTest, AddAndEditHandBackWhatTheEditorStored)
{
    ScriptedEditor editor;
    setWorkEditors(&editor);
    EXPECT_EQ(services().AggiungiWork(cps), 0);
    // The editor reports success with id 42, and the add must hand back this id.
    editor.answer = {true, 42};
    EXPECT_EQ(services().AggiungiWork(cps), 42);
    EXPECT_TRUE(services().ModificaWork(cps, 42));
    editor.answer = {};
    EXPECT_FALSE(services().ModificaWork(cps, 42));
    setWorkEditors(nullptr);
    // An add reaches the editor as work id 0 and an edit with the real id. The calls that stored
    // nothing are in the list too, so four calls are expected.
    const QList<QPair<qint32, qint32>> expected{{cps, 0}, {cps, 0}, {cps, 42}, {cps, 42}};
    EXPECT_EQ(editor.calls, expected);
}

} // namespace
