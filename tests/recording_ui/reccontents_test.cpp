#include "recuitest.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "core/ui/itemlistview.h"
#include "core/listrow.h"
#include "platform/recordset.h"
#include "platform/twips.h"
#include "recording/ui/frmreccheck.h"
#include "recording/ui/recordingopeners.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace vl;

namespace {

// A recording with composers Bach (works b1 b2 b3) and Corelli (c1), performers Kremer and Argerich.
class RecContentsTest : public test::RecUiTest
{
protected:
    void SetUp() override
    {
        RecUiTest::SetUp();
        bach = addComposer("Bach", "Johann Sebastian", "1685-1750");
        corelli = addComposer("Corelli", "Arcangelo");
        kremer = addPerformer("Kremer", "Gidon");
        argerich = addPerformer("Argerich", "Martha");
        for (const char *t : {"b1", "b2", "b3"})
            bw << addWork(bach, QString::fromLatin1(t));
        c1 = addWork(corelli, "c1");
    }
    // The recording with both composers and performers (Kremer first) and the works given, in order.
    qint32 storedRecording(const QList<std::pair<qint32, qint32>> &works)
    {
        const qint32 id = addRecording("Stored");
        insert("CpsOnRec", {"RecID", "CpsID"}, {id, bach});
        insert("CpsOnRec", {"RecID", "CpsID"}, {id, corelli});
        insert("PfrOnRec", {"RecID", "PfrID", "Pos"}, {id, kremer, 1});
        insert("PfrOnRec", {"RecID", "PfrID", "Pos"}, {id, argerich, 2});
        int pos = 0;
        for (const auto &[comp, cps] : works) {
            const qint32 cor = insert("CompOnRec", {"CompID", "RecID", "CpsID", "Pos"}, {comp, id, cps, ++pos});
            insert("CompOnRecPfr", {"CompOnRecID", "PfrID", "PersonageID"}, {cor, kremer, 0});
        }
        return id;
    }
    // Every row of the tables this editor writes, for "unchanged" checks.
    QStringList dump()
    {
        QStringList out;
        for (const char *sql :
             {"SELECT RecID, CpsID FROM CpsOnRec ORDER BY 1, 2", "SELECT RecID, PfrID, Pos FROM PfrOnRec ORDER BY 1, 2",
              "SELECT CompOnRecID, CompID, RecID, ExtraitName, Pos, CpsID FROM CompOnRec ORDER BY 1",
              "SELECT CompOnRecID, PfrID, PersonageID FROM CompOnRecPfr ORDER BY 1, 2, 3",
              "SELECT CompID, InCollection FROM Compositions ORDER BY 1"}) {
            Recordset rs = cn.query(QString::fromLatin1(sql));
            while (rs.next()) {
                QStringList f;
                for (int i = 0; i < rs.fieldCount(); ++i)
                    f << rs.text(i);
                out << f.join('|');
            }
        }
        return out;
    }
    // The tree as "composer: work, work" lines.
    static QStringList treeLines(QDialog &d)
    {
        auto *tv = child<QTreeWidget>(d, "TV");
        QStringList out;
        for (int i = 0; i < tv->topLevelItemCount(); ++i) {
            QStringList works;
            for (int j = 0; j < tv->topLevelItem(i)->childCount(); ++j)
                works << tv->topLevelItem(i)->child(j)->text(0);
            out << tv->topLevelItem(i)->text(0).section(',', 0, 0) + ": " + works.join(", ");
        }
        return out;
    }
    static void selectRows(QTreeWidget &lv, const QStringList &texts)
    {
        lv.clearSelection();
        for (int i = 0; i < lv.topLevelItemCount(); ++i)
            if (texts.contains(lv.topLevelItem(i)->text(0).section(',', 0, 0)))
                lv.topLevelItem(i)->setSelected(true);
    }
    static void chooseCombo(QDialog &d, const QString &name, int index)
    {
        auto *c = child<QComboBox>(d, name);
        c->setCurrentIndex(index);
        emit c->activated(index);
    }
    static int comboIndex(QDialog &d, const QString &name, const QString &prefix)
    {
        auto *c = child<QComboBox>(d, name);
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).startsWith(prefix))
                return i;
        return -1;
    }
    // Works page: a composer, all its works, the titles selected, OK.
    void addWorks(QDialog &d, const QString &composer, const QStringList &titles)
    {
        click(d, "cmd3AddWks");
        chooseCombo(d, "cboCps", comboIndex(d, "cboCps", composer));
        chooseCombo(d, "cboShow", 0);
        selectRows(*child<QTreeWidget>(d, "LvWorks"), titles);
        click(d, "cmdHiddenOk");
    }
    static void selectNode(QDialog &d, const QString &text)
    {
        auto *tv = child<QTreeWidget>(d, "TV");
        const auto found = tv->findItems(text, Qt::MatchStartsWith | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        tv->setCurrentItem(found.first());
    }
    qint32 bach = 0, corelli = 0, kremer = 0, argerich = 0, c1 = 0;
    QList<qint32> bw;
};

TEST_F(RecContentsTest, TheTypicalRoadFromANewRecordingToItsWorkDetails)
{
    edit(0, [&](QDialog &d) {
        type(d, "txt1Arr(0)", "Road");
        click(d, "cmdApply");
        ASSERT_TRUE(clickTab(d, 2));
        EXPECT_FALSE(enabled(d, "cmd2RemCps"));
        click(d, "cmd2AddCps");
        EXPECT_EQ(child<QLabel>(d, "LabelBar")->text(), "  Composers list");
        auto *chooser = child<QTreeWidget>(d, "LVMulti");
        selectRows(*chooser, {"Corelli", "Bach"});
        click(d, "cmdHiddenOk");
        EXPECT_EQ(rows(*child<QTreeWidget>(d, "LvArtist(0)")).size(), 2);
        click(d, "cmd2AddPfr");
        selectRows(*chooser, {"Kremer", "Argerich"});
        click(d, "cmdHiddenOk");
        // Listed as chosen (by name: Argerich, Kremer); Kremer moved up to come first.
        auto *pfr = child<QTreeWidget>(d, "LvArtist(1)");
        pfr->clearSelection();
        pfr->setCurrentItem(pfr->topLevelItem(1));
        click(d, "cmd2PfrUpDown(0)");
        EXPECT_EQ(rows(*pfr), (QStringList{"Kremer, Gidon", "Argerich, Martha"}));
        click(d, "cmdApply");
        EXPECT_FALSE(enabled(d, "cmdApply"));

        ASSERT_TRUE(clickTab(d, 3));
        addWorks(d, "Bach", {"b1", "b2"});
        EXPECT_EQ(treeLines(d), QStringList{"Bach: b1, b2"});
        selectNode(d, "b1");
        addWorks(d, "Corelli", {"c1"});
        EXPECT_EQ(treeLines(d), (QStringList{"Bach: b1", "Corelli: c1", "Bach: b2"})) << "the split";
        snapshot(d, "frmRec-works.png");
        click(d, "cmdApply");

        // Double-click the second Bach work: the details tab opens on it.
        auto *tv = child<QTreeWidget>(d, "TV");
        QTreeWidgetItem *b2 = tv->topLevelItem(2)->child(0);
        emit tv->itemDoubleClicked(b2, 0);
        ASSERT_EQ(rec(d).currentTab(), 4);
        EXPECT_EQ(box(d, "txt4Pos")->text(), "3");
        EXPECT_EQ(box(d, "txt4Comp")->text(), "b2");
        auto *lvPfr = child<QTreeWidget>(d, "LVPfr");
        EXPECT_EQ(rows(*lvPfr), (QStringList{"Kremer, Gidon", "Argerich, Martha"}));
        type(d, "txt4Extrait", "  Largo ");
        lvPfr->setCurrentItem(lvPfr->topLevelItem(1));
        click(d, "cmd4RemPfr");
        auto *bar = child<QToolBar>(d, "tbrWorks");
        EXPECT_FALSE(bar->findChild<QAction *>("Back")->isEnabled()) << "blocked while changed";
        snapshot(d, "frmRec-workdetails.png");
        click(d, "cmdApply");
        EXPECT_TRUE(bar->findChild<QAction *>("Back")->isEnabled());
        EXPECT_FALSE(bar->findChild<QAction *>("Forward")->isEnabled()) << "the last work";
        EXPECT_EQ(box(d, "txt4Extrait")->text(), "Largo");
    });
    const qint32 id = qint32(cn.scalar("SELECT RecID FROM Rec WHERE RecTitle = 'Road'").toInt());
    EXPECT_EQ(count("CpsOnRec", "RecID = ?", {id}), 2);
    EXPECT_EQ(
        cn.scalar("SELECT group_concat(PfrID) FROM (SELECT PfrID FROM PfrOnRec WHERE RecID = ? ORDER BY Pos)", {id})
            .toString(),
        QStringLiteral("%1,%2").arg(kremer).arg(argerich));
    Recordset rs =
        cn.query("SELECT CompID, Pos, ExtraitName, CompOnRecID FROM CompOnRec WHERE RecID = ? ORDER BY Pos", {id});
    QStringList works;
    qint64 last = 0;
    while (rs.next()) {
        works << rs.text(0) + "@" + rs.text(1) + ":" + rs.text(2);
        last = rs.integer(3);
    }
    EXPECT_EQ(works, (QStringList{QStringLiteral("%1@1:").arg(bw[0]), QStringLiteral("%1@2:").arg(c1),
                                  QStringLiteral("%1@3:Largo").arg(bw[1])}));
    EXPECT_EQ(count("Compositions", "InCollection = 1 AND CompID IN (?, ?, ?)", {bw[0], bw[1], c1}), 3);
    EXPECT_EQ(count("CompOnRecPfr", "CompOnRecID = ?", {last}), 1) << "Argerich no longer plays b2";
    EXPECT_EQ(count("CompOnRecPfr", "PersonageID = 0"), 5);
}

TEST_F(RecContentsTest, WorksAreAddedRemovedAndMovedByTheRulesOfTheTree)
{
    const qint32 id = storedRecording({{bw[0], bach}, {c1, corelli}, {bw[1], bach}});
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 3));
        EXPECT_EQ(treeLines(d), (QStringList{"Bach: b1", "Corelli: c1", "Bach: b2"}));
        child<QTreeWidget>(d, "TV")->clearSelection();
        addWorks(d, "Corelli", {"c1"});
        EXPECT_EQ(treeLines(d).size(), 3) << "nothing selected: nothing added";
        // The last work of Bach's first node, with Corelli next: at the start of that node.
        selectNode(d, "b1");
        addWorks(d, "Corelli", {"c1"});
        EXPECT_EQ(treeLines(d), (QStringList{"Bach: b1", "Corelli: c1, c1", "Bach: b2"}));
        // A composer node of the chosen composer: before its first work.
        selectNode(d, "Bach");
        addWorks(d, "Bach", {"b3"});
        EXPECT_EQ(treeLines(d), (QStringList{"Bach: b3, b1", "Corelli: c1, c1", "Bach: b2"}));
        // Removing Corelli's node joins the two Bach nodes.
        selectNode(d, "Corelli");
        click(d, "cmd3RemWks");
        EXPECT_EQ(treeLines(d), QStringList{"Bach: b3, b1, b2"});
        selectNode(d, "b3");
        EXPECT_FALSE(enabled(d, "cmd3WksUpDown(0)"));
        click(d, "cmd3WksUpDown(1)");
        click(d, "cmd3WksUpDown(1)");
        EXPECT_EQ(treeLines(d), QStringList{"Bach: b1, b2, b3"});
        EXPECT_FALSE(enabled(d, "cmd3WksUpDown(1)"));
        click(d, "cmdApply");
    });
    Recordset rs = cn.query("SELECT CompID, Pos FROM CompOnRec WHERE RecID = ? ORDER BY Pos", {id});
    QStringList works;
    while (rs.next())
        works << rs.text(0) + "@" + rs.text(1);
    EXPECT_EQ(works, (QStringList{QStringLiteral("%1@1").arg(bw[0]), QStringLiteral("%1@2").arg(bw[1]),
                                  QStringLiteral("%1@3").arg(bw[2])}));
    EXPECT_EQ(count("CompOnRecPfr", "CompOnRecID IN (SELECT CompOnRecID FROM CompOnRec WHERE CompID = ?)", {bw[2]}), 2)
        << "the new work gets every performer";
    EXPECT_EQ(cn.scalar("SELECT InCollection FROM Compositions WHERE CompID = ?", {c1}).toInt(), 0);
}

TEST_F(RecContentsTest, APerformersWorksAreTickedAndArtistsRemovedWithTheirCascades)
{
    const qint32 id = storedRecording({{bw[0], bach}, {c1, corelli}});
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 2));
        auto *pfr = child<QTreeWidget>(d, "LvArtist(1)");
        pfr->setCurrentItem(pfr->topLevelItem(1)); // Argerich plays nothing yet
        click(d, "cmd2WksOnPfr");
        EXPECT_EQ(child<QLabel>(d, "LabelBar")->text(), " Argerich, Martha perform:");
        auto *lv = child<QTreeWidget>(d, "LVMulti");
        ASSERT_EQ(lv->topLevelItemCount(), 2);
        EXPECT_EQ(lv->topLevelItem(0)->text(0), "1. b1 (Bach)");
        EXPECT_FALSE(button(d, "cmdHiddenOk")->isVisible());
        // Cancel forgets unsaved ticks.
        lv->topLevelItem(0)->setCheckState(0, Qt::Checked);
        EXPECT_FALSE(enabled(d, "cmd2AddCps"));
        click(d, "cmdCancel");
        EXPECT_FALSE(enabled(d, "cmdApply"));
        EXPECT_TRUE(enabled(d, "cmd2AddCps"));
        click(d, "cmd2WksOnPfr");
        EXPECT_EQ(lv->topLevelItem(0)->checkState(0), Qt::Unchecked);
        QTest::mouseClick(child<QWidget>(d, "CheckMulti"), Qt::LeftButton);
        EXPECT_TRUE(enabled(d, "cmdApply"));
        EXPECT_FALSE(enabled(d, "cmd2AddCps")) << "the performer cannot change before Apply";
        lv->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        click(d, "cmdApply");
        EXPECT_TRUE(enabled(d, "cmd2AddCps"));
        // Corelli leaves with his work; Kremer leaves with his links.
        auto *cps = child<QTreeWidget>(d, "LvArtist(0)");
        selectRows(*cps, {"Corelli"});
        click(d, "cmd2RemCps");
        selectRows(*pfr, {"Kremer"});
        click(d, "cmd2RemPfr");
        click(d, "cmdApply");
        EXPECT_TRUE(clickTab(d, 3));
        EXPECT_EQ(treeLines(d), QStringList{"Bach: b1"});
    });
    EXPECT_EQ(count("CompOnRec", "RecID = ?", {id}), 1);
    EXPECT_EQ(count("CompOnRecPfr"), 1);
    EXPECT_EQ(count("CompOnRecPfr", "PfrID = ?", {argerich}), 1);
    EXPECT_EQ(count("PfrOnRec", "RecID = ? AND Pos = 1 AND PfrID = ?", {id, argerich}), 1);
}

TEST_F(RecContentsTest, APerformersWorksCannotBeTickedWhileAnotherArtistChangeIsPending)
{
    // The rows name the stored title and the composer's last name only, whatever the catalogue adds.
    cn.exec("UPDATE Compositions SET CompNbr = '56' WHERE CompID = ?", {bw[0]});
    cn.exec("UPDATE Cps SET CpsFname = NULL, CatAcr = 'BWV' WHERE CpsID = ?", {bach});
    const qint32 id = storedRecording({{bw[0], bach}, {c1, corelli}});
    const QStringList before = dump();
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 2));
        auto *cps = child<QTreeWidget>(d, "LvArtist(0)");
        auto *pfr = child<QTreeWidget>(d, "LvArtist(1)");
        auto *lv = child<QTreeWidget>(d, "LVMulti");
        // A composer change first: no works list to tick.
        selectRows(*cps, {"Corelli"});
        click(d, "cmd2RemCps");
        EXPECT_FALSE(enabled(d, "cmd2WksOnPfr"));
        click(d, "cmdCancel");
        EXPECT_TRUE(enabled(d, "cmd2WksOnPfr"));
        selectRows(*pfr, {"Kremer"});
        click(d, "cmd2RemPfr");
        EXPECT_FALSE(enabled(d, "cmd2WksOnPfr"));
        click(d, "cmdCancel");

        // The works list open, then a composer change: the ticks are locked until Apply or Cancel.
        pfr->setCurrentItem(pfr->topLevelItem(1)); // Argerich plays nothing yet
        click(d, "cmd2WksOnPfr");
        ASSERT_EQ(lv->topLevelItemCount(), 2);
        EXPECT_EQ(lv->topLevelItem(0)->text(0), "1. b1 (Bach)");
        EXPECT_EQ(lv->topLevelItem(1)->text(0), "2. c1 (Corelli)");
        EXPECT_TRUE(lv->isEnabled());
        selectRows(*cps, {"Corelli"});
        click(d, "cmd2RemCps");
        EXPECT_TRUE(enabled(d, "cmdApply"));
        EXPECT_FALSE(lv->isEnabled());
        EXPECT_FALSE(child<QWidget>(d, "CheckMulti")->isEnabled());
        EXPECT_FALSE(enabled(d, "cmd2WksOnPfr"));
        click(d, "cmdCancel");
        EXPECT_TRUE(lv->isEnabled());
        EXPECT_TRUE(child<QWidget>(d, "CheckMulti")->isEnabled());
        // Another chooser kind is never left locked.
        selectRows(*cps, {"Corelli"});
        click(d, "cmd2RemCps");
        click(d, "cmd2AddCps");
        EXPECT_TRUE(lv->isEnabled());
        click(d, "cmdCancel");
    });
    EXPECT_EQ(dump(), before);
}

TEST_F(RecContentsTest, TheNotesOfTheArtistsAndWorksTabsFitInsideTheWindow)
{
    const qint32 id = storedRecording({{bw[0], bach}});
    edit(id, [&](QDialog &d) {
        auto *band = child<QWidget>(d, "PicForm");
        auto *hint = child<QLabel>(d, "LabelForm(1)");
        for (int tab : {2, 3}) {
            ASSERT_TRUE(clickTab(d, tab));
            const QRect r = hint->geometry();
            const QFontMetrics fm(hint->font());
            const bool fits = hint->wordWrap()
                                ? fm.boundingRect(QRect(0, 0, r.width(), 1000), Qt::TextWordWrap, hint->text()).height()
                                      <= r.height()
                                : fm.horizontalAdvance(hint->text()) <= r.width();
            EXPECT_TRUE(fits) << "tab " << tab << ": " << hint->text().toStdString();
            EXPECT_LE(r.right(), d.width() - 1) << "tab " << tab;
            EXPECT_LE(r.bottom(), child<QWidget>(d, "LinePic(1)")->geometry().top()) << "tab " << tab;
            EXPECT_LE(band->geometry().right(), d.width() - 1);
        }
    });
}

TEST_F(RecContentsTest, AWorkRecordedTwiceKeepsItsOwnExcerptPerformersAndPersonages)
{
    cn.exec("UPDATE Compositions SET Pers = 1 WHERE CompID = ?", {bw[0]});
    const qint32 a = insert("Personages", {"CompID", "PersonageName"}, {bw[0], "Aria"});
    const qint32 b = insert("Personages", {"CompID", "PersonageName"}, {bw[0], "Bass"});
    const qint32 id = storedRecording({{bw[0], bach}, {bw[0], bach}});
    const qint64 second = cn.scalar("SELECT max(CompOnRecID) FROM CompOnRec").toLongLong();
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 4));
        auto *bar = child<QToolBar>(d, "tbrWorks");
        bar->findChild<QAction *>("Forward")->trigger();
        EXPECT_EQ(box(d, "txt4Pos")->text(), "2");
        auto *lvPfr = child<QTreeWidget>(d, "LVPfr");
        EXPECT_EQ(lvPfr->columnCount(), 2);
        click(d, "cmd4AddPfr");
        selectRows(*child<QTreeWidget>(d, "LVMulti"), {"Argerich", "Kremer"});
        click(d, "cmdHiddenOk");
        EXPECT_EQ(rows(*lvPfr), (QStringList{"Kremer, Gidon", "Argerich, Martha"})) << "Kremer is not added twice";
        lvPfr->setCurrentItem(lvPfr->topLevelItem(1));
        click(d, "cmd4AddPers");
        EXPECT_EQ(child<QLabel>(d, "LabelBar")->text(), "  Personages on work");
        selectRows(*child<QTreeWidget>(d, "LVMulti"), {"Aria", "Bass"});
        click(d, "cmdHiddenOk");
        EXPECT_EQ(lvPfr->topLevelItem(1)->text(1), "Aria, Bass");
        type(d, "txt4Extrait", "Second");
        click(d, "cmdApply");
        bar->findChild<QAction *>("Back")->trigger();
        EXPECT_EQ(box(d, "txt4Extrait")->text(), "");
        EXPECT_EQ(rows(*lvPfr), QStringList{"Kremer, Gidon"});
    });
    EXPECT_EQ(count("CompOnRecPfr", "CompOnRecID = ?", {second}), 3);
    EXPECT_EQ(
        count("CompOnRecPfr", "CompOnRecID = ? AND PfrID = ? AND PersonageID IN (?, ?)", {second, argerich, a, b}), 2);
    EXPECT_EQ(count("CompOnRecPfr", "CompOnRecID <> ?", {second}), 1);
    EXPECT_EQ(cn.scalar("SELECT ExtraitName FROM CompOnRec WHERE CompOnRecID = ?", {second}).toString(), "Second");
}

// A trigger refuses a write of each tab: nothing lands and the edits stay on screen.
class RecContentsFailure : public RecContentsTest, public ::testing::WithParamInterface<int>
{};

TEST_P(RecContentsFailure, LeavesTheCatalogueAsItWasAndTheEditsOnScreen)
{
    const int tab = GetParam();
    const qint32 id = storedRecording({{bw[0], bach}, {c1, corelli}});
    const QStringList before = dump();
    cn.execScript("CREATE TRIGGER refuse BEFORE INSERT ON CompOnRecPfr BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, tab));
        QStringList shown;
        if (tab == 2) {
            // Corelli leaves (the tree is written again) and a new performer gets links: the insert fails.
            selectRows(*child<QTreeWidget>(d, "LvArtist(0)"), {"Corelli"});
            click(d, "cmd2RemCps");
            const qint32 extra = addPerformer("Zimerman");
            (void)extra;
            click(d, "cmd2AddPfr");
            selectRows(*child<QTreeWidget>(d, "LVMulti"), {"Zimerman"});
            click(d, "cmdHiddenOk");
            shown = rows(*child<QTreeWidget>(d, "LvArtist(1)")) + rows(*child<QTreeWidget>(d, "LvArtist(0)"));
        } else if (tab == 3) {
            selectNode(d, "c1");
            addWorks(d, "Bach", {"b3"});
            shown = treeLines(d);
        } else {
            type(d, "txt4Extrait", "Excerpt");
            auto *lvPfr = child<QTreeWidget>(d, "LVPfr");
            lvPfr->setCurrentItem(lvPfr->topLevelItem(0));
            click(d, "cmd4RemPfr");
            click(d, "cmd4AddPfr");
            selectRows(*child<QTreeWidget>(d, "LVMulti"), {"Argerich"});
            click(d, "cmdHiddenOk");
            shown = rows(*lvPfr) << box(d, "txt4Extrait")->text();
        }
        ASSERT_TRUE(enabled(d, "cmdApply"));
        ui->answerMessage(MsgResult::Ok);
        click(d, "cmdApply");
        EXPECT_TRUE(enabled(d, "cmdApply")) << "Apply stays on for another try";
        QStringList after;
        if (tab == 2)
            after = rows(*child<QTreeWidget>(d, "LvArtist(1)")) + rows(*child<QTreeWidget>(d, "LvArtist(0)"));
        else if (tab == 3)
            after = treeLines(d);
        else
            after = rows(*child<QTreeWidget>(d, "LVPfr")) << box(d, "txt4Extrait")->text();
        EXPECT_EQ(after, shown);
        ui->answerMessage(MsgResult::No);
    });
    EXPECT_EQ(dump(), before);
    EXPECT_TRUE(ui->messages().value(0).startsWith("The changes could not be saved."))
        << ui->messages().value(0).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Tabs, RecContentsFailure, ::testing::Values(2, 3, 4));

TEST_F(RecContentsTest, TheRecordingsOfAWorkReturnTheChosenOne)
{
    const qint32 id = storedRecording({{bw[0], bach}, {bw[0], bach}});
    const qint32 other = addRecording("Another", 0, 1);
    insert("CompOnRec", {"CompID", "RecID", "CpsID", "Pos"}, {bw[0], other, bach, 1});
    onModal("frmRecList", [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), " Recordings list for: b1 'q'");
        auto *lv = child<QTreeWidget>(d, "LV");
        EXPECT_EQ(rows(*lv), (QStringList{"Another  ()    ", "Stored  (Kremer /  Argerich)    "}));
        EXPECT_FALSE(lv->topLevelItem(0)->icon(0).isNull());
        EXPECT_TRUE(lv->topLevelItem(1)->icon(0).isNull());
        snapshot(d, "frmRecList.png");
        emit lv->itemDoubleClicked(lv->topLevelItem(1), 0);
        EXPECT_TRUE(d.isVisible()) << "no selection: nothing happens";
        lv->setCurrentItem(lv->topLevelItem(1));
        emit lv->itemDoubleClicked(lv->topLevelItem(1), 0);
    });
    EXPECT_EQ(openRecList(nullptr, bw[0], "b1 'q'"), id);
    onModal("frmRecList", [&](QDialog &d) { d.reject(); });
    EXPECT_EQ(openRecList(nullptr, bw[2], "b3"), 0);
}

TEST_F(RecContentsTest, TheCheckFlagsOpensCardsAndPrintsAValidReport)
{
    storedRecording({{bw[0], bach}});
    const qint32 label = insert("Labels", {"LabelName"}, {"A&B <Records>"});
    const qint32 bare = addRecording("Bare", label);
    WriteIni("Misc", "LastCheckWidth", "3000", ConfigFile);
    QTemporaryDir work;
    WorkFolder = work.path();
    onModal("frmRecCheck", [&](QDialog &d) {
        auto &w = static_cast<frmRecCheck &>(d);
        ItemListView &lv = w.list();
        EXPECT_EQ(lv.count(), 0) << "empty until Check";
        click(d, "cmdCheck");
        ASSERT_EQ(lv.count(), 2);
        const ItemListModel &m = *lv.listModel();
        EXPECT_EQ(m.headerText(0), "Recordings: 2");
        EXPECT_EQ(m.row(0).texts, (QStringList{"Bare (A&B <Records>)", "False", "False", "False", "False"}));
        EXPECT_EQ(m.row(1).texts, (QStringList{"Stored", "True", "True", "True", "False"}));
        EXPECT_EQ(m.data(m.index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        EXPECT_EQ(m.data(m.index(1, 1), LvIconKeyRole).toString(), "CheckGreen");
        EXPECT_EQ(lv.columnWidth(0), twipsToPx(3000)) << "the stored width comes back after the fit";
        click(d, "cmdCheck");
        EXPECT_EQ(lv.count(), 2) << "a second check gives the same rows";
        lv.sortLvColumn(0);
        click(d, "cmdCheck");
        ASSERT_EQ(lv.count(), 2);
        EXPECT_EQ(m.row(0).texts.first(), "Stored") << "a sorted list keeps its order through a new check";
        snapshot(d, "frmRecCheck.png");
        lv.selectById(bare);
        QTest::keyClick(&lv, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        click(d, "cmdReport");
        lv.setColumnWidth(0, twipsToPx(2400));
        click(d, "cmdClose");
    });
    openRecCheck(nullptr);
    EXPECT_TRUE(cards.opened.contains(QStringLiteral("%1#Rec").arg(bare)));
    EXPECT_EQ(ReadIni("Misc", "LastCheckWidth", ConfigFile), QString::number(2400));
    QFile page(WorkFolder + "/report.htm");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains("Incomplete recordings"));
    EXPECT_TRUE(html.contains("List of the status of all the parts of all recordings"));
    EXPECT_TRUE(html.contains("Bare (A&amp;B &lt;Records&gt;)"));
    EXPECT_TRUE(html.contains("False"));
    QProcess sgml;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SP_CHARSET_FIXED", "YES");
    env.insert("SP_ENCODING", "utf-8");
    sgml.setProcessEnvironment(env);
    sgml.start(VL_ONSGMLS, {"-s", "-c", VL_SGML_CATALOG, page.fileName()});
    ASSERT_TRUE(sgml.waitForFinished(60000));
    EXPECT_EQ(sgml.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(sgml.readAllStandardError()).toStdString(), "");
}

} // namespace
