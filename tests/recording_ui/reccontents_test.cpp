/*
 * Drives the artists, works and work details tabs of the recording dialog, and the two windows
 * that list recordings: those of a work and the check for incomplete ones. The fixture makes
 * composers, works and performers; a test builds a recording from them, clicks through the dialog
 * while it is open, and reads the tables afterwards. Edits stay on screen until Apply writes them,
 * so the tests follow what is enabled, what is shown and what is stored as separate things. Work
 * rows are identified by CompOnRecID, since one work may be on a recording twice.
 */
#include "recuitest.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "core/ui/itemlistview.h"
#include "core/listrow.h"
#include "platform/database/recordset.h"
#include "platform/values/twips.h"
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

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// A recording with composers Bach (works b1 b2 b3) and Corelli (c1), performers Kremer and Argerich.
class RecContentsTest : public test::RecUiTest
{
protected:
    // No recording is made here: a test calls storedRecording with the works it needs, or edit(0)
    // to start from an empty dialog.
    void SetUp() override
    {
        RecUiTest::SetUp();
        bach = addComposer(u"Bach"_s, u"Johann Sebastian"_s, u"1685-1750"_s);
        corelli = addComposer(u"Corelli"_s, u"Arcangelo"_s);
        kremer = addPerformer(u"Kremer"_s, u"Gidon"_s);
        argerich = addPerformer(u"Argerich"_s, u"Martha"_s);
        for (const char *t : {"b1", "b2", "b3"})
            bw << addWork(bach, QString::fromLatin1(t));
        c1 = addWork(corelli, u"c1"_s);
    }
    // The recording with both composers and performers (Kremer first) and the works given, in order.
    qint32 storedRecording(const QList<std::pair<qint32, qint32>> &works)
    {
        const qint32 id = addRecording(u"Stored"_s);
        insert(u"CpsOnRec"_s, {u"RecID"_s, u"CpsID"_s}, {id, bach});
        insert(u"CpsOnRec"_s, {u"RecID"_s, u"CpsID"_s}, {id, corelli});
        insert(u"PfrOnRec"_s, {u"RecID"_s, u"PfrID"_s, u"Pos"_s}, {id, kremer, 1});
        insert(u"PfrOnRec"_s, {u"RecID"_s, u"PfrID"_s, u"Pos"_s}, {id, argerich, 2});
        int pos = 0;
        for (const auto &[comp, cps] : works) {
            // Positions run from 1 in the order given. Each work is linked to Kremer alone, so
            // Argerich is on the recording but plays nothing, which several tests start from.
            const qint32 cor =
                insert(u"CompOnRec"_s, {u"CompID"_s, u"RecID"_s, u"CpsID"_s, u"Pos"_s}, {comp, id, cps, ++pos});
            insert(u"CompOnRecPfr"_s, {u"CompOnRecID"_s, u"PfrID"_s, u"PersonageID"_s}, {cor, kremer, 0});
        }
        return id;
    }
    // Every row of the tables this editor writes, for "unchanged" checks.
    QStringList dump()
    {
        // The sorted queries make two dumps comparable line by line. Row keys are included, so a
        // work row deleted and written again under another key also counts as a change.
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
                out << f.join(u'|');
            }
        }
        return out;
    }
    // The tree as "composer: work, work" lines.
    static QStringList treeLines(QDialog &d)
    {
        // A composer whose works are not next to each other has several nodes and so several
        // lines. Only the text before the comma is kept: "Corelli, Arcangelo" becomes "Corelli".
        auto *tv = child<QTreeWidget>(d, u"TV"_s);
        QStringList out;
        for (int i = 0; i < tv->topLevelItemCount(); ++i) {
            QStringList works;
            for (int j = 0; j < tv->topLevelItem(i)->childCount(); ++j)
                works << tv->topLevelItem(i)->child(j)->text(0);
            out << tv->topLevelItem(i)->text(0).section(u',', 0, 0) + u": "_s + works.join(u", "_s);
        }
        return out;
    }
    static void selectRows(QTreeWidget &lv, const QStringList &texts)
    {
        // Compares the text before the first comma, so last names are enough. A text that matches
        // no row is passed over in silence; the caller's later checks must notice.
        lv.clearSelection();
        for (int i = 0; i < lv.topLevelItemCount(); ++i)
            if (texts.contains(lv.topLevelItem(i)->text(0).section(u',', 0, 0)))
                lv.topLevelItem(i)->setSelected(true);
    }
    static void chooseCombo(QDialog &d, const QString &name, int index)
    {
        // Qt emits activated only when the user chooses, not from setCurrentIndex, so a choice is
        // imitated by doing both.
        auto *c = child<QComboBox>(d, name);
        c->setCurrentIndex(index);
        emit c->activated(index);
    }
    static int comboIndex(QDialog &d, const QString &name, const QString &prefix)
    {
        // Gives the first entry that starts with prefix, or -1, which in chooseCombo would leave
        // the box without a choice.
        auto *c = child<QComboBox>(d, name);
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).startsWith(prefix))
                return i;
        return -1;
    }
    // Works page: a composer, all its works, the titles selected, OK.
    void addWorks(QDialog &d, const QString &composer, const QStringList &titles)
    {
        // The new works go in at the node selected in the tree, so a caller selects that first;
        // with nothing selected nothing is added.
        click(d, u"cmd3AddWks"_s);
        chooseCombo(d, u"cboCps"_s, comboIndex(d, u"cboCps"_s, composer));
        chooseCombo(d, u"cboShow"_s, 0);
        selectRows(*child<QTreeWidget>(d, u"LvWorks"_s), titles);
        click(d, u"cmdHiddenOk"_s);
    }
    static void selectNode(QDialog &d, const QString &text)
    {
        // Composers and works are searched alike and the first match wins: with two Bach nodes the
        // upper one is taken. The ASSERT returns from this helper only, so the test goes on after
        // a failure.
        auto *tv = child<QTreeWidget>(d, u"TV"_s);
        const auto found = tv->findItems(text, Qt::MatchStartsWith | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        tv->setCurrentItem(found.first());
    }
    qint32 bach = 0, corelli = 0, kremer = 0, argerich = 0, c1 = 0;
    QList<qint32> bw;
};

TEST_F(RecContentsTest, TheTypicalRoadFromANewRecordingToItsWorkDetails)
{
    // 0 opens a recording that has no row yet. The title is applied first, which gives the
    // recording the key that artists and works are stored under.
    edit(0, [&](QDialog &d) {
        type(d, u"txt1Arr(0)"_s, u"Road"_s);
        click(d, u"cmdApply"_s);
        ASSERT_TRUE(clickTab(d, 2));
        EXPECT_FALSE(enabled(d, u"cmd2RemCps"_s));
        click(d, u"cmd2AddCps"_s);
        EXPECT_EQ(child<QLabel>(d, u"LabelBar"_s)->text(), u"  Composers list"_s);
        // The panel uses one list widget for composers and performers alike, so this pointer stays
        // good for both picks.
        auto *chooser = child<QTreeWidget>(d, u"LVMulti"_s);
        selectRows(*chooser, {u"Corelli"_s, u"Bach"_s});
        click(d, u"cmdHiddenOk"_s);
        EXPECT_EQ(rows(*child<QTreeWidget>(d, u"LvArtist(0)"_s)).size(), 2);
        click(d, u"cmd2AddPfr"_s);
        selectRows(*chooser, {u"Kremer"_s, u"Argerich"_s});
        click(d, u"cmdHiddenOk"_s);
        // Listed as chosen (by name: Argerich, Kremer); Kremer moved up to come first.
        auto *pfr = child<QTreeWidget>(d, u"LvArtist(1)"_s);
        pfr->clearSelection();
        pfr->setCurrentItem(pfr->topLevelItem(1));
        // Button 0 moves the current performer up, from second to first place.
        click(d, u"cmd2PfrUpDown(0)"_s);
        EXPECT_EQ(rows(*pfr), (QStringList{u"Kremer, Gidon"_s, u"Argerich, Martha"_s}));
        click(d, u"cmdApply"_s);
        EXPECT_FALSE(enabled(d, u"cmdApply"_s));

        ASSERT_TRUE(clickTab(d, 3));
        addWorks(d, u"Bach"_s, {u"b1"_s, u"b2"_s});
        EXPECT_EQ(treeLines(d), QStringList{u"Bach: b1, b2"_s});
        // The next work goes in after b1. As it has another composer, Bach's node is split and b2
        // continues in a node of its own.
        selectNode(d, u"b1"_s);
        addWorks(d, u"Corelli"_s, {u"c1"_s});
        EXPECT_EQ(treeLines(d), (QStringList{u"Bach: b1"_s, u"Corelli: c1"_s, u"Bach: b2"_s})) << "the split";
        snapshot(d, u"frmRec-works.png"_s);
        click(d, u"cmdApply"_s);

        // Double-click the second Bach work: the details tab opens on it.
        auto *tv = child<QTreeWidget>(d, u"TV"_s);
        // b2 is first in its node but third on the recording, and it is this running position that
        // the details tab shows.
        QTreeWidgetItem *b2 = tv->topLevelItem(2)->child(0);
        emit tv->itemDoubleClicked(b2, 0);
        ASSERT_EQ(rec(d).currentTab(), 4);
        EXPECT_EQ(box(d, u"txt4Pos"_s)->text(), u"3"_s);
        EXPECT_EQ(box(d, u"txt4Comp"_s)->text(), u"b2"_s);
        auto *lvPfr = child<QTreeWidget>(d, u"LVPfr"_s);
        // Neither was chosen for b2: saving the new works linked every performer of the recording
        // to them.
        EXPECT_EQ(rows(*lvPfr), (QStringList{u"Kremer, Gidon"_s, u"Argerich, Martha"_s}));
        type(d, u"txt4Extrait"_s, u"  Largo "_s);
        lvPfr->setCurrentItem(lvPfr->topLevelItem(1));
        click(d, u"cmd4RemPfr"_s);
        auto *bar = child<QToolBar>(d, u"tbrWorks"_s);
        EXPECT_FALSE(bar->findChild<QAction *>(u"Back"_s)->isEnabled()) << "blocked while changed";
        snapshot(d, u"frmRec-workdetails.png"_s);
        click(d, u"cmdApply"_s);
        EXPECT_TRUE(bar->findChild<QAction *>(u"Back"_s)->isEnabled());
        EXPECT_FALSE(bar->findChild<QAction *>(u"Forward"_s)->isEnabled()) << "the last work";
        // The typed blanks are gone once Apply has saved the text.
        EXPECT_EQ(box(d, u"txt4Extrait"_s)->text(), u"Largo"_s);
    });
    const qint32 id = qint32(cn.scalar(u"SELECT RecID FROM Rec WHERE RecTitle = 'Road'"_s).toInt());
    EXPECT_EQ(count(u"CpsOnRec"_s, u"RecID = ?"_s, {id}), 2);
    EXPECT_EQ(
        cn.scalar(u"SELECT group_concat(PfrID) FROM (SELECT PfrID FROM PfrOnRec WHERE RecID = ? ORDER BY Pos)"_s, {id})
            .toString(),
        QStringLiteral("%1,%2").arg(kremer).arg(argerich));
    Recordset rs =
        cn.query(u"SELECT CompID, Pos, ExtraitName, CompOnRecID FROM CompOnRec WHERE RecID = ? ORDER BY Pos"_s, {id});
    QStringList works;
    qint64 last = 0;
    while (rs.next()) {
        works << rs.text(0) + u"@"_s + rs.text(1) + u":"_s + rs.text(2);
        // The rows come by position, so after the loop this is the key of b2's row.
        last = rs.integer(3);
    }
    EXPECT_EQ(works, (QStringList{QStringLiteral("%1@1:").arg(bw[0]), QStringLiteral("%1@2:").arg(c1),
                                  QStringLiteral("%1@3:Largo").arg(bw[1])}));
    EXPECT_EQ(count(u"Compositions"_s, u"InCollection = 1 AND CompID IN (?, ?, ?)"_s, {bw[0], bw[1], c1}), 3);
    EXPECT_EQ(count(u"CompOnRecPfr"_s, u"CompOnRecID = ?"_s, {last}), 1) << "Argerich no longer plays b2";
    // Three works times two performers make six links, less Argerich's on b2.
    EXPECT_EQ(count(u"CompOnRecPfr"_s, u"PersonageID = 0"_s), 5);
}

TEST_F(RecContentsTest, WorksAreAddedRemovedAndMovedByTheRulesOfTheTree)
{
    // Works next to each other share a node only if the composer is the same, so this order gives
    // Bach two nodes.
    const qint32 id = storedRecording({{bw[0], bach}, {c1, corelli}, {bw[1], bach}});
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 3));
        EXPECT_EQ(treeLines(d), (QStringList{u"Bach: b1"_s, u"Corelli: c1"_s, u"Bach: b2"_s}));
        child<QTreeWidget>(d, u"TV"_s)->clearSelection();
        addWorks(d, u"Corelli"_s, {u"c1"_s});
        EXPECT_EQ(treeLines(d).size(), 3) << "nothing selected: nothing added";
        // The last work of Bach's first node, with Corelli next: at the start of that node.
        selectNode(d, u"b1"_s);
        addWorks(d, u"Corelli"_s, {u"c1"_s});
        EXPECT_EQ(treeLines(d), (QStringList{u"Bach: b1"_s, u"Corelli: c1, c1"_s, u"Bach: b2"_s}));
        // A composer node of the chosen composer: before its first work.
        selectNode(d, u"Bach"_s);
        addWorks(d, u"Bach"_s, {u"b3"_s});
        EXPECT_EQ(treeLines(d), (QStringList{u"Bach: b3, b1"_s, u"Corelli: c1, c1"_s, u"Bach: b2"_s}));
        // Removing Corelli's node joins the two Bach nodes.
        selectNode(d, u"Corelli"_s);
        click(d, u"cmd3RemWks"_s);
        EXPECT_EQ(treeLines(d), QStringList{u"Bach: b3, b1, b2"_s});
        selectNode(d, u"b3"_s);
        EXPECT_FALSE(enabled(d, u"cmd3WksUpDown(0)"_s));
        // The selection moves with the work, so two clicks take b3 from first place to last: b1,
        // b3, b2 and then b1, b2, b3.
        click(d, u"cmd3WksUpDown(1)"_s);
        click(d, u"cmd3WksUpDown(1)"_s);
        EXPECT_EQ(treeLines(d), QStringList{u"Bach: b1, b2, b3"_s});
        EXPECT_FALSE(enabled(d, u"cmd3WksUpDown(1)"_s));
        click(d, u"cmdApply"_s);
    });
    Recordset rs = cn.query(u"SELECT CompID, Pos FROM CompOnRec WHERE RecID = ? ORDER BY Pos"_s, {id});
    QStringList works;
    while (rs.next())
        works << rs.text(0) + u"@"_s + rs.text(1);
    EXPECT_EQ(works, (QStringList{QStringLiteral("%1@1").arg(bw[0]), QStringLiteral("%1@2").arg(bw[1]),
                                  QStringLiteral("%1@3").arg(bw[2])}));
    // Kremer and Argerich both get b3, although the works already stored have links to Kremer
    // only.
    EXPECT_EQ(
        count(u"CompOnRecPfr"_s, u"CompOnRecID IN (SELECT CompOnRecID FROM CompOnRec WHERE CompID = ?)"_s, {bw[2]}), 2)
        << "the new work gets every performer";
    EXPECT_EQ(cn.scalar(u"SELECT InCollection FROM Compositions WHERE CompID = ?"_s, {c1}).toInt(), 0);
}

TEST_F(RecContentsTest, APerformersWorksAreTickedAndArtistsRemovedWithTheirCascades)
{
    const qint32 id = storedRecording({{bw[0], bach}, {c1, corelli}});
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 2));
        auto *pfr = child<QTreeWidget>(d, u"LvArtist(1)"_s);
        pfr->setCurrentItem(pfr->topLevelItem(1)); // Argerich plays nothing yet
        click(d, u"cmd2WksOnPfr"_s);
        EXPECT_EQ(child<QLabel>(d, u"LabelBar"_s)->text(), u" Argerich, Martha perform:"_s);
        auto *lv = child<QTreeWidget>(d, u"LVMulti"_s);
        ASSERT_EQ(lv->topLevelItemCount(), 2);
        EXPECT_EQ(lv->topLevelItem(0)->text(0), u"1. b1 (Bach)"_s);
        // Ticks are saved by Apply, so the panel shows no OK for this list.
        EXPECT_FALSE(button(d, u"cmdHiddenOk"_s)->isVisible());
        // Cancel forgets unsaved ticks.
        lv->topLevelItem(0)->setCheckState(0, Qt::Checked);
        // The unsaved tick belongs to Argerich, so the composers cannot be changed until it is
        // saved or dropped.
        EXPECT_FALSE(enabled(d, u"cmd2AddCps"_s));
        click(d, u"cmdCancel"_s);
        EXPECT_FALSE(enabled(d, u"cmdApply"_s));
        EXPECT_TRUE(enabled(d, u"cmd2AddCps"_s));
        click(d, u"cmd2WksOnPfr"_s);
        EXPECT_EQ(lv->topLevelItem(0)->checkState(0), Qt::Unchecked);
        // This box ticks both works; c1 is then unticked by hand, which leaves b1 as the one link
        // to save.
        QTest::mouseClick(child<QWidget>(d, u"CheckMulti"_s), Qt::LeftButton);
        EXPECT_TRUE(enabled(d, u"cmdApply"_s));
        EXPECT_FALSE(enabled(d, u"cmd2AddCps"_s)) << "the performer cannot change before Apply";
        lv->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        click(d, u"cmdApply"_s);
        EXPECT_TRUE(enabled(d, u"cmd2AddCps"_s));
        // Corelli leaves with his work; Kremer leaves with his links.
        auto *cps = child<QTreeWidget>(d, u"LvArtist(0)"_s);
        selectRows(*cps, {u"Corelli"_s});
        click(d, u"cmd2RemCps"_s);
        selectRows(*pfr, {u"Kremer"_s});
        click(d, u"cmd2RemPfr"_s);
        // Both removals are saved together. c1 goes with Corelli and Kremer's links go too, so the
        // only link left is the one just given to Argerich on b1, and Argerich moves up to Pos 1.
        click(d, u"cmdApply"_s);
        EXPECT_TRUE(clickTab(d, 3));
        EXPECT_EQ(treeLines(d), QStringList{u"Bach: b1"_s});
    });
    EXPECT_EQ(count(u"CompOnRec"_s, u"RecID = ?"_s, {id}), 1);
    EXPECT_EQ(count(u"CompOnRecPfr"_s), 1);
    EXPECT_EQ(count(u"CompOnRecPfr"_s, u"PfrID = ?"_s, {argerich}), 1);
    EXPECT_EQ(count(u"PfrOnRec"_s, u"RecID = ? AND Pos = 1 AND PfrID = ?"_s, {id, argerich}), 1);
}

TEST_F(RecContentsTest, APerformersWorksCannotBeTickedWhileAnotherArtistChangeIsPending)
{
    // The rows name the stored title and the composer's last name only, whatever the catalogue adds.
    cn.exec(u"UPDATE Compositions SET CompNbr = '56' WHERE CompID = ?"_s, {bw[0]});
    cn.exec(u"UPDATE Cps SET CpsFname = NULL, CatAcr = 'BWV' WHERE CpsID = ?"_s, {bach});
    const qint32 id = storedRecording({{bw[0], bach}, {c1, corelli}});
    // Each change below ends in Cancel, so the tables must be the same at the end.
    const QStringList before = dump();
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 2));
        auto *cps = child<QTreeWidget>(d, u"LvArtist(0)"_s);
        auto *pfr = child<QTreeWidget>(d, u"LvArtist(1)"_s);
        auto *lv = child<QTreeWidget>(d, u"LVMulti"_s);
        // A composer change first: no works list to tick.
        selectRows(*cps, {u"Corelli"_s});
        click(d, u"cmd2RemCps"_s);
        // A tick refers to a stored work row, and applying this removal would delete the row of
        // c1, so the two kinds of change must not be pending together.
        EXPECT_FALSE(enabled(d, u"cmd2WksOnPfr"_s));
        click(d, u"cmdCancel"_s);
        EXPECT_TRUE(enabled(d, u"cmd2WksOnPfr"_s));
        selectRows(*pfr, {u"Kremer"_s});
        click(d, u"cmd2RemPfr"_s);
        EXPECT_FALSE(enabled(d, u"cmd2WksOnPfr"_s));
        click(d, u"cmdCancel"_s);

        // The works list open, then a composer change: the ticks are locked until Apply or Cancel.
        pfr->setCurrentItem(pfr->topLevelItem(1)); // Argerich plays nothing yet
        click(d, u"cmd2WksOnPfr"_s);
        ASSERT_EQ(lv->topLevelItemCount(), 2);
        EXPECT_EQ(lv->topLevelItem(0)->text(0), u"1. b1 (Bach)"_s);
        EXPECT_EQ(lv->topLevelItem(1)->text(0), u"2. c1 (Corelli)"_s);
        EXPECT_TRUE(lv->isEnabled());
        selectRows(*cps, {u"Corelli"_s});
        click(d, u"cmd2RemCps"_s);
        EXPECT_TRUE(enabled(d, u"cmdApply"_s));
        // The list was opened before the change, so it cannot be kept shut; it is locked instead,
        // with its tick box.
        EXPECT_FALSE(lv->isEnabled());
        EXPECT_FALSE(child<QWidget>(d, u"CheckMulti"_s)->isEnabled());
        EXPECT_FALSE(enabled(d, u"cmd2WksOnPfr"_s));
        click(d, u"cmdCancel"_s);
        EXPECT_TRUE(lv->isEnabled());
        EXPECT_TRUE(child<QWidget>(d, u"CheckMulti"_s)->isEnabled());
        // Another chooser kind is never left locked.
        selectRows(*cps, {u"Corelli"_s});
        click(d, u"cmd2RemCps"_s);
        // The lock sits on the list widget that the composers list uses too, so opening that one
        // has to lift it.
        click(d, u"cmd2AddCps"_s);
        EXPECT_TRUE(lv->isEnabled());
        click(d, u"cmdCancel"_s);
    });
    EXPECT_EQ(dump(), before);
}

TEST_F(RecContentsTest, TheNotesOfTheArtistsAndWorksTabsFitInsideTheWindow)
{
    const qint32 id = storedRecording({{bw[0], bach}});
    edit(id, [&](QDialog &d) {
        auto *band = child<QWidget>(d, u"PicForm"_s);
        auto *hint = child<QLabel>(d, u"LabelForm(1)"_s);
        for (int tab : {2, 3}) {
            ASSERT_TRUE(clickTab(d, tab));
            // Measured after the tab switch because both tabs use this one label.
            const QRect r = hint->geometry();
            const QFontMetrics fm(hint->font());
            // A wrapped note must fit in height at the label's width, a single line in width. The
            // 1000 only gives the wrapped text room to grow while it is measured.
            const bool fits = hint->wordWrap()
                                ? fm.boundingRect(QRect(0, 0, r.width(), 1000), Qt::TextWordWrap, hint->text()).height()
                                      <= r.height()
                                : fm.horizontalAdvance(hint->text()) <= r.width();
            EXPECT_TRUE(fits) << "tab " << tab << ": " << hint->text().toStdString();
            // QRect::right() is the last pixel inside the rectangle, so a window of width 500 ends
            // at 499.
            EXPECT_LE(r.right(), d.width() - 1) << "tab " << tab;
            EXPECT_LE(r.bottom(), child<QWidget>(d, u"LinePic(1)"_s)->geometry().top()) << "tab " << tab;
            EXPECT_LE(band->geometry().right(), d.width() - 1);
        }
    });
}

TEST_F(RecContentsTest, AWorkRecordedTwiceKeepsItsOwnExcerptPerformersAndPersonages)
{
    // With this flag set, the performers list of the work shows a second column for the
    // personages.
    cn.exec(u"UPDATE Compositions SET Pers = 1 WHERE CompID = ?"_s, {bw[0]});
    const qint32 a = insert(u"Personages"_s, {u"CompID"_s, u"PersonageName"_s}, {bw[0], u"Aria"_s});
    const qint32 b = insert(u"Personages"_s, {u"CompID"_s, u"PersonageName"_s}, {bw[0], u"Bass"_s});
    const qint32 id = storedRecording({{bw[0], bach}, {bw[0], bach}});
    // storedRecording inserts in order, so the highest key is the work at position 2.
    const qint64 second = cn.scalar(u"SELECT max(CompOnRecID) FROM CompOnRec"_s).toLongLong();
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 4));
        auto *bar = child<QToolBar>(d, u"tbrWorks"_s);
        bar->findChild<QAction *>(u"Forward"_s)->trigger();
        EXPECT_EQ(box(d, u"txt4Pos"_s)->text(), u"2"_s);
        auto *lvPfr = child<QTreeWidget>(d, u"LVPfr"_s);
        EXPECT_EQ(lvPfr->columnCount(), 2);
        click(d, u"cmd4AddPfr"_s);
        selectRows(*child<QTreeWidget>(d, u"LVMulti"_s), {u"Argerich"_s, u"Kremer"_s});
        click(d, u"cmdHiddenOk"_s);
        EXPECT_EQ(rows(*lvPfr), (QStringList{u"Kremer, Gidon"_s, u"Argerich, Martha"_s}))
            << "Kremer is not added twice";
        lvPfr->setCurrentItem(lvPfr->topLevelItem(1));
        click(d, u"cmd4AddPers"_s);
        EXPECT_EQ(child<QLabel>(d, u"LabelBar"_s)->text(), u"  Personages on work"_s);
        selectRows(*child<QTreeWidget>(d, u"LVMulti"_s), {u"Aria"_s, u"Bass"_s});
        click(d, u"cmdHiddenOk"_s);
        EXPECT_EQ(lvPfr->topLevelItem(1)->text(1), u"Aria, Bass"_s);
        type(d, u"txt4Extrait"_s, u"Second"_s);
        click(d, u"cmdApply"_s);
        bar->findChild<QAction *>(u"Back"_s)->trigger();
        EXPECT_EQ(box(d, u"txt4Extrait"_s)->text(), u""_s);
        EXPECT_EQ(rows(*lvPfr), QStringList{u"Kremer, Gidon"_s});
    });
    // Kremer's plain row plus one row of Argerich for each of the two personages, shown on screen
    // in a single cell.
    EXPECT_EQ(count(u"CompOnRecPfr"_s, u"CompOnRecID = ?"_s, {second}), 3);
    EXPECT_EQ(count(u"CompOnRecPfr"_s, u"CompOnRecID = ? AND PfrID = ? AND PersonageID IN (?, ?)"_s,
                    {second, argerich, a, b}),
              2);
    // The first occurrence still has just Kremer's link.
    EXPECT_EQ(count(u"CompOnRecPfr"_s, u"CompOnRecID <> ?"_s, {second}), 1);
    EXPECT_EQ(cn.scalar(u"SELECT ExtraitName FROM CompOnRec WHERE CompOnRecID = ?"_s, {second}).toString(),
              u"Second"_s);
}

// A trigger refuses a write of each tab: nothing lands and the edits stay on screen.
class RecContentsFailure : public RecContentsTest, public ::testing::WithParamInterface<int>
{};

TEST_P(RecContentsFailure, LeavesTheCatalogueAsItWasAndTheEditsOnScreen)
{
    const int tab = GetParam();
    const qint32 id = storedRecording({{bw[0], bach}, {c1, corelli}});
    const QStringList before = dump();
    // The trigger comes after storedRecording, which inserts links itself. Each branch below makes
    // an edit that needs a new link, so the save is refused on each of the three tabs; the
    // unchanged dump then shows that no other part of the save stayed behind.
    cn.execScript(u"CREATE TRIGGER refuse BEFORE INSERT ON CompOnRecPfr BEGIN SELECT RAISE(ABORT, 'refused'); END;"_s);
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, tab));
        QStringList shown;
        if (tab == 2) {
            // Corelli leaves (the tree is written again) and a new performer gets links: the insert fails.
            selectRows(*child<QTreeWidget>(d, u"LvArtist(0)"_s), {u"Corelli"_s});
            click(d, u"cmd2RemCps"_s);
            const qint32 extra = addPerformer(u"Zimerman"_s);
            (void)extra;
            // Zimerman was added with the dialog already open, so the chooser has to read the
            // performers when it opens.
            click(d, u"cmd2AddPfr"_s);
            selectRows(*child<QTreeWidget>(d, u"LVMulti"_s), {u"Zimerman"_s});
            click(d, u"cmdHiddenOk"_s);
            shown = rows(*child<QTreeWidget>(d, u"LvArtist(1)"_s)) + rows(*child<QTreeWidget>(d, u"LvArtist(0)"_s));
        } else if (tab == 3) {
            // b3 is new to the recording, and a new work gets a link for every performer.
            selectNode(d, u"c1"_s);
            addWorks(d, u"Bach"_s, {u"b3"_s});
            shown = treeLines(d);
        } else {
            type(d, u"txt4Extrait"_s, u"Excerpt"_s);
            auto *lvPfr = child<QTreeWidget>(d, u"LVPfr"_s);
            // Kremer goes and Argerich, who has no link to this work, comes: that needs the insert
            // the trigger refuses.
            lvPfr->setCurrentItem(lvPfr->topLevelItem(0));
            click(d, u"cmd4RemPfr"_s);
            click(d, u"cmd4AddPfr"_s);
            selectRows(*child<QTreeWidget>(d, u"LVMulti"_s), {u"Argerich"_s});
            click(d, u"cmdHiddenOk"_s);
            shown = rows(*lvPfr) << box(d, u"txt4Extrait"_s)->text();
        }
        ASSERT_TRUE(enabled(d, u"cmdApply"_s));
        // Answers are queued before the click, since the message comes up inside it. Ok is for the
        // failure message.
        ui->answerMessage(MsgResult::Ok);
        click(d, u"cmdApply"_s);
        EXPECT_TRUE(enabled(d, u"cmdApply"_s)) << "Apply stays on for another try";
        // Gathered the same way and in the same order as shown, so an edit lost from the screen
        // makes them differ.
        QStringList after;
        if (tab == 2)
            after = rows(*child<QTreeWidget>(d, u"LvArtist(1)"_s)) + rows(*child<QTreeWidget>(d, u"LvArtist(0)"_s));
        else if (tab == 3)
            after = treeLines(d);
        else
            after = rows(*child<QTreeWidget>(d, u"LVPfr"_s)) << box(d, u"txt4Extrait"_s)->text();
        EXPECT_EQ(after, shown);
        // The edits are still unsaved, so closing the dialog asks about them; No drops them.
        ui->answerMessage(MsgResult::No);
    });
    EXPECT_EQ(dump(), before);
    EXPECT_TRUE(ui->messages().value(0).startsWith(u"The changes could not be saved."_s))
        << ui->messages().value(0).toStdString();
}

// The numbers are the tabs of artists, works and work details.
INSTANTIATE_TEST_SUITE_P(Tabs, RecContentsFailure, ::testing::Values(2, 3, 4));

TEST_F(RecContentsTest, TheRecordingsOfAWorkReturnTheChosenOne)
{
    const qint32 id = storedRecording({{bw[0], bach}, {bw[0], bach}});
    const qint32 other = addRecording(u"Another"_s, 0, 1);
    insert(u"CompOnRec"_s, {u"CompID"_s, u"RecID"_s, u"CpsID"_s, u"Pos"_s}, {bw[0], other, bach, 1});
    // Registered before openRecList, which returns only when the dialog has closed.
    onModal(u"frmRecList"_s, [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u" Recordings list for: b1 'q'"_s);
        auto *lv = child<QTreeWidget>(d, u"LV"_s);
        // Sorted by title, and Stored appears once although it holds b1 twice. Another has no
        // performers, so its brackets are empty.
        EXPECT_EQ(rows(*lv), (QStringList{u"Another  ()    "_s, u"Stored  (Kremer /  Argerich)    "_s}));
        EXPECT_FALSE(lv->topLevelItem(0)->icon(0).isNull());
        EXPECT_TRUE(lv->topLevelItem(1)->icon(0).isNull());
        snapshot(d, u"frmRecList.png"_s);
        // The signal alone selects nothing; the same double-click after setCurrentItem closes the
        // dialog with the recording.
        emit lv->itemDoubleClicked(lv->topLevelItem(1), 0);
        EXPECT_TRUE(d.isVisible()) << "no selection: nothing happens";
        lv->setCurrentItem(lv->topLevelItem(1));
        emit lv->itemDoubleClicked(lv->topLevelItem(1), 0);
    });
    EXPECT_EQ(openRecList(nullptr, bw[0], u"b1 'q'"_s), id);
    onModal(u"frmRecList"_s, [&](QDialog &d) { d.reject(); });
    EXPECT_EQ(openRecList(nullptr, bw[2], u"b3"_s), 0);
}

TEST_F(RecContentsTest, TheCheckFlagsOpensCardsAndPrintsAValidReport)
{
    storedRecording({{bw[0], bach}});
    const qint32 label = insert(u"Labels"_s, {u"LabelName"_s}, {u"A&B <Records>"_s});
    const qint32 bare = addRecording(u"Bare"_s, label);
    // The width is kept in twips, so the checks convert it to pixels.
    WriteIni(u"Misc"_s, u"LastCheckWidth"_s, u"3000"_s, ConfigFile);
    QTemporaryDir work;
    // The report is written to this folder, which QTemporaryDir removes when the test ends.
    WorkFolder = work.path();
    onModal(u"frmRecCheck"_s, [&](QDialog &d) {
        // The cast is unchecked; it relies on this script being registered for frmRecCheck by
        // name.
        auto &w = static_cast<frmRecCheck &>(d);
        ItemListView &lv = w.list();
        EXPECT_EQ(lv.count(), 0) << "empty until Check";
        click(d, u"cmdCheck"_s);
        ASSERT_EQ(lv.count(), 2);
        const ItemListModel &m = *lv.listModel();
        EXPECT_EQ(m.headerText(0), u"Recordings: 2"_s);
        // After the title come composers, performers, works and tracks. Stored has the first three
        // from storedRecording and no tracks.
        EXPECT_EQ(m.row(0).texts,
                  (QStringList{u"Bare (A&B <Records>)"_s, u"False"_s, u"False"_s, u"False"_s, u"False"_s}));
        EXPECT_EQ(m.row(1).texts, (QStringList{u"Stored"_s, u"True"_s, u"True"_s, u"True"_s, u"False"_s}));
        EXPECT_EQ(m.data(m.index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        EXPECT_EQ(m.data(m.index(1, 1), LvIconKeyRole).toString(), u"CheckGreen"_s);
        EXPECT_EQ(lv.columnWidth(0), twipsToPx(3000)) << "the stored width comes back after the fit";
        click(d, u"cmdCheck"_s);
        EXPECT_EQ(lv.count(), 2) << "a second check gives the same rows";
        // The rows came by title, so sorting that column turns them round and Stored comes first.
        // A check that only listed the rows again would put Bare back on top.
        lv.sortLvColumn(0);
        click(d, u"cmdCheck"_s);
        ASSERT_EQ(lv.count(), 2);
        EXPECT_EQ(m.row(0).texts.first(), u"Stored"_s) << "a sorted list keeps its order through a new check";
        snapshot(d, u"frmRecCheck.png"_s);
        lv.selectById(bare);
        // Return opens the card of the selected recording and leaves the window open; which card
        // it was is checked at the end.
        QTest::keyClick(&lv, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        click(d, u"cmdReport"_s);
        // Narrowed after the report so that the width stored on closing differs from the 3000 read
        // at the start.
        lv.setColumnWidth(0, twipsToPx(2400));
        click(d, u"cmdClose"_s);
    });
    openRecCheck(nullptr);
    EXPECT_TRUE(cards.opened.contains(QStringLiteral("%1#Rec").arg(bare)));
    EXPECT_EQ(ReadIni(u"Misc"_s, u"LastCheckWidth"_s, ConfigFile), QString::number(2400));
    QFile page(WorkFolder + u"/report.htm"_s);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains(u"Incomplete recordings"_s));
    EXPECT_TRUE(html.contains(u"List of the status of all the parts of all recordings"_s));
    // The label's ampersand and angle brackets must be escaped, or they would be read as markup.
    EXPECT_TRUE(html.contains(u"Bare (A&amp;B &lt;Records&gt;)"_s));
    EXPECT_TRUE(html.contains(u"False"_s));
    QProcess sgml;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These two variables make the parser read the page as UTF-8.
    env.insert(u"SP_CHARSET_FIXED"_s, u"YES"_s);
    env.insert(u"SP_ENCODING"_s, u"utf-8"_s);
    sgml.setProcessEnvironment(env);
    // -s drops the normal output, which leaves errors and warnings, and -c names the catalogue
    // that locates the document types.
    sgml.start(QStringLiteral(VL_ONSGMLS), {u"-s"_s, u"-c"_s, QStringLiteral(VL_SGML_CATALOG), page.fileName()});
    ASSERT_TRUE(sgml.waitForFinished(60000));
    EXPECT_EQ(sgml.exitCode(), 0);
    // Warnings go to the error output too, so it must be empty even with exit code 0.
    EXPECT_EQ(QString::fromUtf8(sgml.readAllStandardError()).toStdString(), "");
}

} // namespace
