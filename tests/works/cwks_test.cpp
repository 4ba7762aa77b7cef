#include "support/itemtestdata.h"

#include "core/cardkeys.h"
#include "core/iwindowregistry.h"
#include "items/iitemeditors.h"
#include "platform/connection.h"
#include "works/cwks.h"
#include "works/iworkeditors.h"

#include <QFile>

using namespace vl;

namespace {

class WorksTest : public test::ItemTest
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        cps = addComposer("Mozart", "Wolfgang Amadeus");
    }
    CWKS services() { return CWKS(cn, folders().documents); }

    qint32 cps = 0;
};

TEST_F(WorksTest, ListsWorksByNumberThenTitleWithTheirJoinsAndMarkers)
{
    cn.exec("UPDATE Cps SET CatAcr = 'K' WHERE CpsID = ?", {cps});
    const qint32 mw = insert("MainWorks", {"MainWorkName", "CpsID"}, {"Requiem", cps});
    const qint32 cg = insert("CpsGenres", {"CpsGenreName", "CpsID"}, {"Sacred", cps});
    insert("Compositions",
           {"CompTitle", "CompNbr", "CpsID", "MainWorkID", "CpsGenreID", "InCollection", "Descr", "CompYear"},
           {"Lacrimosa", "626", cps, mw, cg, 1, 3, "1791"});
    insert("Compositions", {"CompTitle", "CompNbr", "CpsID", "InCollection", "Descr"}, {"Adagio", "540", cps, 0, 0});
    insert("Compositions", {"CompTitle", "CompNbr", "CpsID"}, {"Zaide", "540", cps});
    insert("Compositions", {"CompTitle", "CpsID"}, {"Other composer", cps + 1});

    const WorkList list = services().ElencoInLvC(cps);
    EXPECT_EQ(list.numberHeader, "K");
    ASSERT_EQ(list.rows.size(), 3);
    EXPECT_EQ(list.rows[0].title, "Adagio");
    EXPECT_EQ(list.rows[1].title, "Zaide");
    const WorkRow &r = list.rows[2];
    EXPECT_EQ(r.title, "Lacrimosa");
    EXPECT_EQ(r.mainWork, "Requiem");
    EXPECT_EQ(r.cpsGenre, "Sacred");
    EXPECT_EQ(r.year, "1791");
    EXPECT_TRUE(r.inCollection);
    EXPECT_TRUE(r.hasDescription);
    EXPECT_FALSE(list.rows[0].inCollection);
    EXPECT_FALSE(list.rows[0].hasDescription);
    EXPECT_TRUE(list.rows[0].mainWork.isEmpty());

    const WorkList down = services().ElencoInLvC(cps, true);
    EXPECT_EQ(down.rows.first().title, "Lacrimosa");
}

TEST_F(WorksTest, ShortListGivesTitleAndNumberByNumberThenTitleWithItsCaptions)
{
    cn.exec("UPDATE Cps SET CatAcr = 'K' WHERE CpsID = ?", {cps});
    const qint32 lacrimosa = insert("Compositions", {"CompTitle", "CompNbr", "CpsID"}, {"Lacrimosa", "626", cps});
    const qint32 zaide = insert("Compositions", {"CompTitle", "CompNbr", "CpsID"}, {"Zaide", "540", cps});
    const qint32 adagio = insert("Compositions", {"CompTitle", "CompNbr", "CpsID"}, {"Adagio", "540", cps});
    insert("Compositions", {"CompTitle", "CpsID"}, {"Other composer", 9998});

    const auto shape = [](const ShortWorkList &l) {
        QStringList out;
        for (const ShortWorkRow &r : l.rows)
            out << QStringLiteral("%1 %2 %3").arg(r.id).arg(r.title, r.number);
        return out;
    };
    const ShortWorkList up = services().ElencoInLvS(cps);
    EXPECT_EQ(up.titleHeader, "Title (3)");
    EXPECT_EQ(up.numberHeader, "K");
    EXPECT_EQ(shape(up),
              QStringList({QStringLiteral("%1 Adagio 540").arg(adagio), QStringLiteral("%1 Zaide 540").arg(zaide),
                           QStringLiteral("%1 Lacrimosa 626").arg(lacrimosa)}));
    const ShortWorkList down = services().ElencoInLvS(cps, true);
    EXPECT_EQ(shape(down).first(), QStringLiteral("%1 Lacrimosa 626").arg(lacrimosa));
    EXPECT_EQ(shape(down).last(), QStringLiteral("%1 Adagio 540").arg(adagio));

    // Without works the caption has no count; an unknown composer reads "Opus".
    const qint32 empty = addComposer("Salieri");
    const ShortWorkList none = services().ElencoInLvS(empty);
    EXPECT_EQ(none.titleHeader, "Title");
    EXPECT_EQ(none.numberHeader, "Opus");
    EXPECT_TRUE(none.rows.isEmpty());
    const ShortWorkList unknown = services().ElencoInLvS(9999);
    EXPECT_EQ(unknown.titleHeader, "Title");
    EXPECT_EQ(unknown.numberHeader, "Opus");
    EXPECT_TRUE(unknown.rows.isEmpty());
}

TEST_F(WorksTest, PersonagesOfAWorkByNameAndNoOther)
{
    const qint32 work = insert("Compositions", {"CompTitle", "CpsID"}, {"Don Giovanni", cps});
    const qint32 other = insert("Compositions", {"CompTitle", "CpsID"}, {"Figaro", cps});
    const qint32 zerlina = insert("Personages", {"CompID", "PersonageName"}, {work, "Zerlina"});
    const qint32 anna = insert("Personages", {"CompID", "PersonageName"}, {work, "Donna Anna"});
    insert("Personages", {"CompID", "PersonageName"}, {other, "Susanna"});

    const WorkPersonageList list = services().PersInLv(work);
    EXPECT_EQ(list.header, "Personage");
    ASSERT_EQ(list.rows.size(), 2);
    EXPECT_EQ(list.rows[0].id, anna);
    EXPECT_EQ(list.rows[0].name, "Donna Anna");
    EXPECT_EQ(list.rows[1].id, zerlina);
    EXPECT_EQ(list.rows[1].name, "Zerlina");
    EXPECT_TRUE(services().PersInLv(9999).rows.isEmpty());
}

TEST_F(WorksTest, ComposerWithoutPrefixOrWithoutRowGivesOpus)
{
    EXPECT_EQ(services().ElencoInLvC(cps).numberHeader, "Opus");
    const WorkList none = services().ElencoInLvC(9999);
    EXPECT_EQ(none.numberHeader, "Opus");
    EXPECT_TRUE(none.rows.isEmpty());
}

// A work with a row in every table that hangs on it, and its description file.
struct WorkWithDependants
{
    qint32 work = 0, card = 0;
};

class WorkDeletionTest : public WorksTest
{
protected:
    WorkWithDependants addFull(const QString &title)
    {
        WorkWithDependants w;
        w.work = addWork(cps, title);
        const qint32 rec = addRecording(title + " rec");
        const qint32 onRec = addWorkOnRec(w.work, rec, cps);
        insert("CompOnRecPfr", {"CompOnRecID", "PfrID"}, {onRec, 1});
        insert("Personages", {"PersonageName", "CompID"}, {"Don Giovanni", w.work});
        w.card = insert("Cards", {"RelatedID", "RelatedCat", "OrderNbr"}, {w.work, "Comp", 1});
        touch(docFile(w.card));
        cn.exec("UPDATE Compositions SET Descr = ? WHERE CompID = ?", {w.card, w.work});
        return w;
    }
    qint32 rowsOf(qint32 work)
    {
        return count("Compositions", "CompID = ?", {work}) + count("CompOnRec", "CompID = ?", {work})
             + count("Personages", "CompID = ?", {work})
             + count("Cards", "RelatedID = ? AND RelatedCat = 'Comp'", {work})
             + count("CompOnRecPfr", "CompOnRecID IN (SELECT CompOnRecID FROM CompOnRec WHERE CompID = ?)", {work});
    }
};

TEST_F(WorkDeletionTest, BatchDeletesEveryListedWorkWithItsRowsAndFilesAndNothingElse)
{
    const auto a = addFull("A"), b = addFull("B"), keep = addFull("Keep");
    // A second description card of the same work goes as well.
    const qint32 stray = insert("Cards", {"RelatedID", "RelatedCat", "OrderNbr"}, {a.work, "Comp", 2});
    touch(docFile(stray));
    ui->answerMessage(MsgResult::Ok);
    EXPECT_TRUE(services().EliminaWorkBatch({a.work, b.work}));
    EXPECT_EQ(ui->messages(), QStringList{"2 works will be permanently deleted: \r\nConfirm?"});
    EXPECT_EQ(rowsOf(a.work) + rowsOf(b.work), 0);
    for (qint32 card : {a.card, b.card, stray})
        EXPECT_FALSE(QFile::exists(docFile(card))) << card;
    EXPECT_EQ(rowsOf(keep.work), 5);
    EXPECT_TRUE(QFile::exists(docFile(keep.card)));
}

TEST_F(WorkDeletionTest, CancelDeletesNothing)
{
    const auto a = addFull("A");
    ui->answerMessage(MsgResult::Cancel);
    EXPECT_FALSE(services().EliminaWork(a.work, "A"));
    EXPECT_EQ(ui->messages(), QStringList{"Do you want permanently delete: \r\nA ?"});
    EXPECT_EQ(rowsOf(a.work), 5);
}

// A failure at any table, on the second work of the batch, leaves both works whole.
class WorkDeletionFailureTest : public WorkDeletionTest, public ::testing::WithParamInterface<const char *>
{};

TEST_P(WorkDeletionFailureTest, FailureAtAnyStepChangesNothing)
{
    const auto a = addFull("A"), b = addFull("B");
    // The table's second deletion (the second work's) fails.
    cn.execScript(QStringLiteral("CREATE TABLE hits (n INTEGER); CREATE TRIGGER refuse BEFORE DELETE ON %1 BEGIN "
                                 "INSERT INTO hits VALUES (1); "
                                 "SELECT RAISE(ABORT, 'refused') WHERE (SELECT count(*) FROM hits) >= 2; END")
                      .arg(QLatin1String(GetParam())));
    ui->answerMessage(MsgResult::Ok);
    EXPECT_FALSE(services().EliminaWorkBatch({a.work, b.work}));
    EXPECT_EQ(ui->messages().last(), "An unexpected error has occurred!");
    EXPECT_EQ(rowsOf(a.work), 5);
    EXPECT_EQ(rowsOf(b.work), 5);
    EXPECT_TRUE(QFile::exists(docFile(a.card)));
    EXPECT_TRUE(QFile::exists(docFile(b.card)));
}

INSTANTIATE_TEST_SUITE_P(Tables, WorkDeletionFailureTest,
                         ::testing::Values("CompOnRecPfr", "CompOnRec", "Compositions", "Personages", "Cards"));

// Open windows as the registry lists them; closing one records its tag.
class FakeWindow final : public IFormWindow
{
public:
    explicit FakeWindow(QString tag) : m_tag(std::move(tag)) {}
    QString formName() const override { return "frmWork"; }
    QString formTag() const override { return m_tag; }
    void bringToFront() override {}
    bool isMinimized() const override { return false; }
    void restoreNormal() override {}
    void setUpdatesSuspended(bool) override {}
    QString m_tag;
};

class FakeWindows final : public IWindowRegistry, public IItemEditors
{
public:
    QList<IFormWindow *> loadedWindows() const override { return windows; }
    void Unload(IFormWindow *w) override
    {
        // The rows are gone by the time a window closes.
        rowsWhenClosed << w->formTag();
        windows.removeOne(w);
    }
    QList<IFormWindow *> windows;
    QStringList rowsWhenClosed;
};

TEST_F(WorkDeletionTest, ClosesTheWindowsOfDeletedWorksOnlyAfterTheDeletion)
{
    const auto a = addFull("A"), keep = addFull("Keep");
    FakeWindow wa(WorkKey(a.work)), wk(WorkKey(keep.work));
    FakeWindows fake;
    fake.windows = {&wa, &wk};
    setWindowRegistry(&fake);
    setItemEditors(&fake);
    ui->answerMessage(MsgResult::Ok);
    EXPECT_TRUE(services().EliminaWork(a.work, "A"));
    setWindowRegistry(nullptr);
    setItemEditors(nullptr);
    EXPECT_EQ(fake.rowsWhenClosed, QStringList{WorkKey(a.work)});

    // A failed deletion closes nothing.
    fake.rowsWhenClosed.clear();
    fake.windows = {&wk};
    setWindowRegistry(&fake);
    setItemEditors(&fake);
    cn.execScript("CREATE TRIGGER refuse BEFORE DELETE ON Personages BEGIN SELECT RAISE(ABORT, 'x'); END");
    ui->answerMessage(MsgResult::Ok);
    EXPECT_FALSE(services().EliminaWork(keep.work, "Keep"));
    setWindowRegistry(nullptr);
    setItemEditors(nullptr);
    EXPECT_TRUE(fake.rowsWhenClosed.isEmpty());
}

class ScriptedEditor final : public IWorkEditors
{
public:
    WorkEditorResult EditWork(qint32 cpsId, qint32 workId) override
    {
        calls << qMakePair(cpsId, workId);
        return answer;
    }
    WorkEditorResult answer;
    QList<QPair<qint32, qint32>> calls;
};

TEST_F(WorksTest, AddAndEditHandBackWhatTheEditorStored)
{
    ScriptedEditor editor;
    setWorkEditors(&editor);
    EXPECT_EQ(services().AggiungiWork(cps), 0);
    editor.answer = {true, 42};
    EXPECT_EQ(services().AggiungiWork(cps), 42);
    EXPECT_TRUE(services().ModificaWork(cps, 42));
    editor.answer = {};
    EXPECT_FALSE(services().ModificaWork(cps, 42));
    setWorkEditors(nullptr);
    const QList<QPair<qint32, qint32>> expected{{cps, 0}, {cps, 0}, {cps, 42}, {cps, 42}};
    EXPECT_EQ(editor.calls, expected);
}

} // namespace
