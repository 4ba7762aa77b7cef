/*
 * Tests a composer's list of works at two levels: WorksPanel driving an ItemListView, and the card
 * part that makeWorksCardPart builds for a card. Rows are written straight into Compositions and
 * appear only after the panel loads them, which the tests use to tell a reload from a list left
 * alone. Commands come in through runCardCommand or as key presses on the list, and their effect
 * is read from the list model, the queued messages or the recording window factory.
 */
#include "workstest.h"

#include "core/globals.h"
#include "core/ui/itemlistview.h"
#include "works/ui/workscardpart.h"
#include "works/ui/workspanel.h"

#include <QPointer>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

class WorksPanelTest : public test::WorksUiTest
{
protected:
    void SetUp() override
    {
        // The base comes first because it creates the composer whose id the panel is given below.
        WorksUiTest::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(900, 400);
        auto *list = new ItemListView(host.get());
        list->setObjectName("LV1");
        list->setGeometry(0, 0, 900, 400);
        panel = std::make_unique<WorksPanel>(list, true);
        panel->setComposer(cps, u"Verdi, Giuseppe"_s);
        host->show();
    }
    void TearDown() override
    {
        // The panel goes before the host, which owns the list the panel works on, and both go
        // before the base takes down the fixture.
        panel.reset();
        host.reset();
        WorksUiTest::TearDown();
    }
    ItemListView *lv() const { return panel->list(); }
    QStringList titles() const
    {
        QStringList out;
        for (int r = 0; r < lv()->count(); ++r)
            out << lv()->listModel()->row(r).texts.first();
        return out;
    }
    // Stores a work for the fixture's composer without telling the panel, so a test has to load
    // the list before the work shows.
    qint32 work(const QString &title, const QString &nbr)
    {
        return insert(u"Compositions"_s, {u"CompTitle"_s, u"CompNbr"_s, u"CpsID"_s}, {title, nbr, cps});
    }

    std::unique_ptr<QWidget> host;
    std::unique_ptr<WorksPanel> panel;
};

TEST_F(WorksPanelTest, ListsTheComposersWorksWithTheirMarkersOnceOnSwitching)
{
    cn.exec(u"UPDATE Cps SET CatAcr = 'WV' WHERE CpsID = ?"_s, {cps});
    // InCollection and Descr are what set this work apart from Nabucco: each puts an asterisk in
    // one of the two last columns.
    insert(u"Compositions"_s, {u"CompTitle"_s, u"CompNbr"_s, u"CpsID"_s, u"InCollection"_s, u"Descr"_s},
           {u"Aida"_s, u"2"_s, cps, 1, 4});
    work(u"Nabucco"_s, u"1"_s);
    panel->SwitchToCompositions();
    // Ordered by number: Nabucco has 1 and comes before Aida with 2, though it was stored later.
    EXPECT_EQ(titles(), (QStringList{u"Nabucco"_s, u"Aida"_s}));
    ItemListModel *m = lv()->listModel();
    EXPECT_EQ(m->headerText(0), u"Title (2)"_s);
    EXPECT_EQ(m->headerText(1), u"WV"_s);
    EXPECT_EQ(m->row(1).texts.mid(6), (QStringList{u"*"_s, u"*"_s}));
    EXPECT_EQ(m->row(0).texts.mid(6), (QStringList{u""_s, u""_s}));
    snapshot(*host, u"WorksPanel.png"_s);

    // Otello exists only in the database at first. The count stays at 2 after switching again and
    // becomes 3 after the explicit load command.
    work(u"Otello"_s, u"3"_s);
    panel->SwitchToCompositions();
    EXPECT_EQ(lv()->count(), 2) << "a second switch does not reload";
    EXPECT_TRUE(panel->runCardCommand({CardCommand::LoadCompositions}));
    EXPECT_EQ(lv()->count(), 3);
    CardState s;
    panel->fillCardState(s);
    EXPECT_EQ(s.lv1Count, 3);
    EXPECT_FALSE(panel->runCardCommand({CardCommand::ModificaWork}));
}

TEST_F(WorksPanelTest, RemovingSelectsTheRowThatFollowedTheCurrentOne)
{
    const qint32 a = work(u"A"_s, u"1"_s), b = work(u"B"_s, u"2"_s), c = work(u"C"_s, u"3"_s);
    (void)b;
    panel->LoadCompositions();
    lv()->selectById(a);
    // The answer has to be queued before the key press, because the confirmation is asked while
    // the key is being handled.
    ui->answerMessage(MsgResult::Ok);
    QTest::keyClick(lv(), Qt::Key_Delete);
    EXPECT_EQ(ui->messages(), QStringList{u"1 works will be permanently deleted: \r\nConfirm?"_s});
    EXPECT_EQ(titles(), (QStringList{u"B"_s, u"C"_s}));
    // A stood in front of B, so B takes over the selection and a further Delete would go on from
    // there.
    EXPECT_EQ(lv()->selectedIds(), QList<qint32>{b});

    // The current row is the last: nothing is selected afterwards.
    lv()->selectById(c);
    ui->answerMessage(MsgResult::Ok);
    panel->Remove_Work();
    EXPECT_EQ(titles(), QStringList{u"B"_s});
    EXPECT_TRUE(lv()->selectedIds().isEmpty());

    // Cancelled: nothing changes.
    lv()->selectById(b);
    ui->answerMessage(MsgResult::Cancel);
    panel->Remove_Work();
    EXPECT_EQ(titles(), QStringList{u"B"_s});
}

TEST_F(WorksPanelTest, ShowAsCardOpensAtMostTenWindows)
{
    QList<qint32> ids;
    // Gives W00 to W11 with the numbers 10 to 21. With two digits throughout, the order is the
    // same whether compared as text or as numbers, so the first ten rows match the first ten ids.
    for (int i = 0; i < 12; ++i)
        ids << work(QStringLiteral("W%1").arg(i, 2, 10, QLatin1Char('0')), QString::number(10 + i));
    panel->LoadCompositions();
    lv()->selectAll();
    QTest::keyClick(lv(), Qt::Key_Return);
    EXPECT_EQ(windows.works, ids.mid(0, 10));
}

// An editor that stores a new work.
struct AddingEditor final : IWorkEditors
{
    // Only an id of 0, which asks for a new work, stores something. For an existing work the empty
    // result says that nothing was changed.
    WorkEditorResult EditWork(qint32 cpsId, qint32 workId) override
    {
        if (workId != 0)
            return {};
        Cn->exec(u"INSERT INTO Compositions (CompTitle, CpsID) VALUES ('Falstaff', ?)"_s, {cpsId});
        return {true, qint32(Cn->lastInsertId())};
    }
};

TEST_F(WorksPanelTest, ANewWorkIsSelectedAnUnchangedEditReloadsNothing)
{
    work(u"Aida"_s, u"1"_s);
    panel->LoadCompositions();
    AddingEditor editor;
    // Takes the place of the fixture's editor. It is a local object, so the pointer is reset below
    // before the object goes.
    setWorkEditors(&editor);
    panel->runCardCommand({CardCommand::New_Work});
    ASSERT_EQ(lv()->count(), 2);
    const qint32 falstaff = lv()->currentId();
    EXPECT_EQ(lv()->listModel()->row(lv()->listModel()->rowOfId(falstaff)).texts.first(), u"Falstaff"_s);
    // Changes the titles behind the panel's back. If F2 led to a reload despite the unchanged
    // result, Falstaff would vanish from the list.
    cn.exec(u"UPDATE Compositions SET CompTitle = 'Changed elsewhere'"_s);
    QTest::keyClick(lv(), Qt::Key_F2);
    setWorkEditors(nullptr);
    EXPECT_TRUE(titles().contains(u"Falstaff"_s)) << "no reload without a change";
}

} // namespace

namespace {

// A card as its parts see it: a widget holding the works list LV1.
class FakeCardContext final : public ICardContext
{
public:
    FakeCardContext(qint32 id, QString kind) : m_id(id), m_kind(std::move(kind))
    {
        // Allocated without a delete because the widget, as its parent, destroys it.
        auto *lv = new ItemListView(&widget);
        lv->setObjectName("LV1");
    }
    qint32 cardId() const override { return m_id; }
    QString cardKind() const override { return m_kind; }
    QString ShortCaption() const override { return u"Verdi, Giuseppe"_s; }
    QWidget *cardWidget() override { return &widget; }
    QWidget *panelHost(CardPanel) override { return &widget; }
    void setNavigation(const CardNavigation &) override {}
    ItemListView *lv() { return widget.findChild<ItemListView *>(u"LV1"_s); }

    QWidget widget;

private:
    qint32 m_id;
    QString m_kind;
};

TEST_F(WorksPanelTest, TheCardPartFillsAComposersWorksListAndAnswersTheWorksCommands)
{
    insert(u"Compositions"_s, {u"CompTitle"_s, u"CompNbr"_s, u"CpsID"_s, u"InCollection"_s},
           {u"Aida"_s, u"1"_s, cps, 1});
    // The kind of card decides: for Pfr no part is made at all, while Cps gets one.
    FakeCardContext performer(cps, u"Pfr"_s);
    EXPECT_EQ(makeWorksCardPart(performer), nullptr);
    FakeCardContext composer(cps, u"Cps"_s);
    // Declared after the context it works on, so it is destroyed before it.
    const std::unique_ptr<ICardPart> part = makeWorksCardPart(composer);
    ASSERT_NE(part, nullptr);
    // The result tells whether the part is in charge of that panel: it declines Rec and fills
    // Comp.
    EXPECT_FALSE(part->fillPanel(CardPanel::Rec));
    EXPECT_TRUE(part->fillPanel(CardPanel::Comp));
    ASSERT_EQ(composer.lv()->count(), 1);
    const ItemListRow &row = composer.lv()->listModel()->row(0);
    // For a work in the collection, the card's list shows an icon in column 6 and a colour on the
    // title.
    EXPECT_EQ(row.cell(6).icon, u"Recordings"_s);
    EXPECT_TRUE(row.cell(0).color.isValid());
    EXPECT_FALSE(part->runCardCommand({CardCommand::SwitchToCompositions}));
    EXPECT_TRUE(part->runCardCommand({CardCommand::Edit_Work}));
    EXPECT_FALSE(part->runCardCommand({CardCommand::ModificaItem}));
}

} // namespace
