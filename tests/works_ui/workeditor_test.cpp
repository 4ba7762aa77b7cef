#include "workstest.h"

#include "core/globals.h"
#include "support/fifoinplace.h"
#include "works/cwks.h"
#include "works/ui/frmimportpers.h"
#include "works/workdata.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>

using namespace vl;

namespace {

class WorkEditorTest : public test::WorksUiTest
{
protected:
    CWKS services() { return CWKS(cn, folders().documents); }
    static QComboBox *combo(QDialog &d, int i) { return child<QComboBox>(d, QStringLiteral("cboArr(%1)").arg(i)); }
    static QTabBar *tabs(QDialog &d) { return child<QTabBar>(d, "TS"); }
    static QListWidget *personages(QDialog &d) { return child<QListWidget>(d, "LV"); }
    static QStringList names(QListWidget *l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    qint32 storedWork()
    {
        const qint32 mw = insert("MainWorks", {"MainWorkName", "CpsID"}, {"Operas", cps});
        insert("MainWorks", {"MainWorkName", "CpsID"}, {"Other's", cps + 1});
        const qint32 cg = insert("CpsGenres", {"CpsGenreName", "CpsID"}, {"Stage", cps});
        const qint32 g = insert("Genres", {"GenreName"}, {"Opera"});
        insert("Genres", {"GenreName"}, {"Ballet"});
        return insert("Compositions",
                      {"CompTitle", "CompSubTitle", "CompNbr", "CompYear", "CpsID", "MainWorkID", "CpsGenreID",
                       "GenreID", "KeyID"},
                      {"Aida", "Opera in four acts", "12", "1871", cps, mw, cg, g, 3});
    }
};

TEST_F(WorkEditorTest, ANewWorkNeedsATitleAndStaysOnItsFirstTabUntilStored)
{
    cn.exec("UPDATE Cps SET CatAcr = 'WV' WHERE CpsID = ?", {cps});
    qint32 newId = 0;
    onModal("frmNewComposition", [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), " New work");
        EXPECT_EQ(box(d, "txtCps")->text(), "Giuseppe Verdi  (1813-1901)");
        EXPECT_EQ(child<QLabel>(d, "lblNbr")->text(), "WV:");
        EXPECT_FALSE(button(d, "cmdSave")->isEnabled());
        EXPECT_EQ(combo(d, 0)->currentIndex(), -1);
        EXPECT_EQ(combo(d, 3)->count(), 3);
        tabs(d)->setCurrentIndex(2);
        EXPECT_EQ(tabs(d)->currentIndex(), 0) << "a new work keeps the Work tab";
        type(d, "txtArr(0)", "   ");
        EXPECT_FALSE(button(d, "cmdSave")->isEnabled()) << "blanks are no title";
        type(d, "txtArr(0)", "  Don Carlo ");
        type(d, "txtArr(2)", "  7  ");
        combo(d, 3)->setCurrentIndex(1);
        EXPECT_TRUE(button(d, "cmdSave")->isEnabled());
        snapshot(d, "frmNewComposition-work.png");
        click(d, "cmdSave");
        EXPECT_EQ(d.windowTitle(), " Edit work");
        EXPECT_FALSE(button(d, "cmdSave")->isEnabled());
        tabs(d)->setCurrentIndex(2);
        EXPECT_EQ(tabs(d)->currentIndex(), 2) << "a stored work changes tab";
        click(d, "cmdClose");
    });
    newId = services().AggiungiWork(cps);
    ASSERT_GT(newId, 0);
    const auto f = WorkData::LoadWork(cn, newId);
    EXPECT_EQ(f->title, "Don Carlo");
    EXPECT_EQ(f->number, "  7");
    EXPECT_EQ(f->keyId, 2);
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_F(WorkEditorTest, AStoredWorkShowsItsValuesAndTracksChangesAgainstThem)
{
    const qint32 work = storedWork();
    onModal("frmNewComposition", [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), " Edit work");
        EXPECT_EQ(box(d, "txtArr(1)")->text(), "Opera in four acts");
        EXPECT_EQ(combo(d, 0)->currentText(), "Operas");
        EXPECT_EQ(combo(d, 0)->count(), 1) << "main works of this composer only";
        EXPECT_EQ(combo(d, 1)->currentText(), "Stage");
        EXPECT_EQ(combo(d, 2)->currentText(), "Opera");
        EXPECT_EQ(combo(d, 3)->currentText(), "C-sharp major");
        type(d, "txtArr(3)", "1872");
        EXPECT_TRUE(button(d, "cmdSave")->isEnabled());
        tabs(d)->setCurrentIndex(2);
        EXPECT_EQ(tabs(d)->currentIndex(), 0) << "pending changes keep the tab";
        type(d, "txtArr(3)", "1871");
        EXPECT_FALSE(button(d, "cmdSave")->isEnabled()) << "typed back";
        type(d, "txtArr(0)", "aida");
        EXPECT_TRUE(button(d, "cmdSave")->isEnabled()) << "case counts";
        click(d, "cmdCancel");
        EXPECT_EQ(box(d, "txtArr(0)")->text(), "Aida");
        EXPECT_FALSE(button(d, "cmdSave")->isEnabled());
        combo(d, 2)->setCurrentIndex(combo(d, 2)->findText("Ballet"));
        ui->answerMessage(MsgResult::Yes);
        click(d, "cmdClose");
    });
    EXPECT_TRUE(services().ModificaWork(cps, work));
    EXPECT_EQ(ui->messages(), QStringList{"Do you want to save the current changes?"});
    EXPECT_EQ(
        cn.scalar("SELECT GenreName FROM Genres JOIN Compositions USING (GenreID) WHERE CompID = ?", {work}).toString(),
        "Ballet");
    EXPECT_EQ(RuntimeSettings.WorkComboIndex, 0) << "Ballet is first by name";
}

TEST_F(WorkEditorTest, AFailedSaveSaysSoStaysPendingAndKeepsTheEditorOpenOnYes)
{
    const qint32 work = storedWork();
    cn.execScript("CREATE TRIGGER refuse BEFORE UPDATE ON Compositions BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    onModal("frmNewComposition", [&](QDialog &d) {
        type(d, "txtArr(0)", "Otello");
        click(d, "cmdSave");
        EXPECT_EQ(ui->messages().size(), 1);
        EXPECT_TRUE(button(d, "cmdSave")->isEnabled()) << "the change is still pending";
        ui->answerMessage(MsgResult::Yes);
        click(d, "cmdClose");
        EXPECT_TRUE(d.isVisible()) << "Yes with a failing save keeps the editor open";
        ui->answerMessage(MsgResult::Cancel);
        click(d, "cmdClose");
        EXPECT_TRUE(d.isVisible());
        ui->answerMessage(MsgResult::No);
        click(d, "cmdClose");
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_FALSE(services().ModificaWork(cps, work));
    EXPECT_EQ(WorkData::LoadWork(cn, work)->title, "Aida");
}

TEST_F(WorkEditorTest, QuickAdditionsRefuseDuplicatesAndSelectTheNewEntry)
{
    const qint32 work = storedWork();
    windows.names = {"Operas", "Ballets", "Zarzuela"};
    onModal("frmNewComposition", [&](QDialog &d) {
        click(d, "cmdNewMainWork");
        EXPECT_EQ(ui->messages(), QStringList{"Operas is already in archive!"});
        EXPECT_EQ(combo(d, 0)->currentText(), "Ballets");
        EXPECT_EQ(combo(d, 0)->count(), 2);
        EXPECT_TRUE(button(d, "cmdSave")->isEnabled());
        combo(d, 1)->setFocus();
        QTest::keyClick(combo(d, 1), Qt::Key_Return);
        EXPECT_EQ(combo(d, 1)->currentText(), "Zarzuela");
        click(d, "cmdCancel");
        EXPECT_EQ(combo(d, 0)->currentText(), "Operas");
        click(d, "cmdClose");
    });
    EXPECT_FALSE(services().ModificaWork(cps, work));
    EXPECT_EQ(count("MainWorks", "CpsID = ?", {cps}), 2) << "a quick addition survives Cancel";
    EXPECT_EQ(count("CpsGenres", "CpsGenreName = 'Zarzuela' AND CpsID = ?", {cps}), 1);
    EXPECT_EQ(windows.asked.first().title, "New Main work");
}

TEST_F(WorkEditorTest, DescriptionIsStoredOnApplyAndRemovedOnApply)
{
    const qint32 work = storedWork();
    windows.rtbTexts = {"Celeste Aida"};
    onModal("frmNewComposition", [&](QDialog &d) {
        tabs(d)->setCurrentIndex(1);
        EXPECT_TRUE(button(d, "cmdDescrNew")->isEnabled());
        EXPECT_FALSE(button(d, "cmdDescrEdit")->isEnabled());
        click(d, "cmdDescrNew");
        EXPECT_EQ(child<QTextEdit>(d, "RTBComp")->toPlainText(), "Celeste Aida");
        EXPECT_TRUE(button(d, "cmdSave")->isEnabled());
        EXPECT_FALSE(button(d, "cmdDescrNew")->isEnabled());
        snapshot(d, "frmNewComposition-description.png");
        click(d, "cmdSave");
        EXPECT_TRUE(button(d, "cmdDescrEdit")->isEnabled());
        ui->answerMessage(MsgResult::Ok);
        click(d, "cmdDescrRemove");
        EXPECT_TRUE(child<QTextEdit>(d, "RTBComp")->toPlainText().isEmpty());
        click(d, "cmdCancel");
        EXPECT_EQ(child<QTextEdit>(d, "RTBComp")->toPlainText(), "Celeste Aida") << "cancel reloads it";
        click(d, "cmdClose");
    });
    EXPECT_FALSE(services().ModificaWork(cps, work)) << "a description alone is no change of the work";
    const qint32 card = WorkData::LoadWork(cn, work)->descr;
    ASSERT_GT(card, 0);
    EXPECT_TRUE(QFile::exists(docFile(card)));
    EXPECT_EQ(windows.rtbCalls.first().mode, "Descr");

    onModal("frmNewComposition", [&](QDialog &d) {
        tabs(d)->setCurrentIndex(1);
        ui->answerMessage(MsgResult::Ok);
        click(d, "cmdDescrRemove");
        click(d, "cmdSave");
        EXPECT_TRUE(button(d, "cmdDescrNew")->isEnabled());
        click(d, "cmdClose");
    });
    services().ModificaWork(cps, work);
    EXPECT_EQ(WorkData::LoadWork(cn, work)->descr, 0);
    EXPECT_EQ(count("Cards"), 0);
    EXPECT_FALSE(QFile::exists(docFile(card)));
}

// A FIFO in place of the description's file once blocked the editor, and the program, for ever.
TEST_F(WorkEditorTest, ADescriptionFileThatIsNoRegularFileIsNamedAndNothingWaits)
{
    const qint32 work = storedWork();
    QTextDocument text;
    text.setPlainText("Celeste Aida");
    const qint32 card = WorkData::AddDescription(cn, folders().documents, work, "Aida", text);
    ASSERT_GT(card, 0);
    test::FifoInPlace fifo(docFile(card));
    ASSERT_TRUE(fifo.made());
    bool shown = false;
    onModal("frmNewComposition", [&](QDialog &d) {
        shown = true;
        tabs(d)->setCurrentIndex(1);
        EXPECT_TRUE(child<QTextEdit>(d, "RTBComp")->toPlainText().isEmpty());
        click(d, "cmdClose");
    });
    services().ModificaWork(cps, work);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(fifo.unblocked()) << "the editor waited on the FIFO";
    EXPECT_TRUE(ui->messages().contains(QStringLiteral("%1 is not a regular file and is not read.").arg(docFile(card))))
        << ui->messages().join("; ").toStdString();
}

TEST_F(WorkEditorTest, PersonagesAreComparedByIdAndName)
{
    const qint32 work = storedWork();
    insert("Personages", {"PersonageName", "CompID"}, {"Anna", work});
    insert("Personages", {"PersonageName", "CompID"}, {"Otto", work});
    windows.names = {"Nana"};
    onModal("frmNewComposition", [&](QDialog &d) {
        tabs(d)->setCurrentIndex(2);
        QListWidget *list = personages(d);
        EXPECT_EQ(names(list), (QStringList{"Anna", "Otto"}));
        list->setCurrentRow(0);
        click(d, "cmdPersEdit");
        EXPECT_EQ(names(list), (QStringList{"Nana", "Otto"}));
        EXPECT_TRUE(button(d, "cmdSave")->isEnabled()) << "a rename to an anagram is a change";
        snapshot(d, "frmNewComposition-personages.png");
        click(d, "cmdSave");
        list->setCurrentRow(1);
        list->item(1)->setSelected(true);
        QTest::keyClick(list, Qt::Key_Delete);
        EXPECT_EQ(names(list), QStringList{"Nana"});
        click(d, "cmdSave");
        click(d, "cmdClose");
    });
    services().ModificaWork(cps, work);
    const QList<NamedId> stored = WorkData::LoadPersonages(cn, work);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].name, "Nana");
    EXPECT_EQ(cn.scalar("SELECT Pers FROM Compositions WHERE CompID = ?", {work}).toInt(), 1);
}

TEST_F(WorkEditorTest, PersonagesImportedFromAFileAreAddedOnceAndStoredOnApply)
{
    const qint32 work = storedWork();
    insert("Personages", {"PersonageName", "CompID"}, {"Aida", work});
    const QString file = programFile("cast.txt");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("- Act I\r\nAida\r\n  Radames \nRadames\rAmneris\x01\r\n\r\n");
    }
    ui->answerFiles({file});
    onModal("frmImportPers", [&](QDialog &d) {
        auto *list = child<QTreeWidget>(d, "LV");
        ASSERT_EQ(list->topLevelItemCount(), 5);
        EXPECT_TRUE(list->topLevelItem(0)->font(0).bold());
        EXPECT_EQ(list->topLevelItem(4)->text(0), "Amneris");
        snapshot(d, "frmImportPers.png");
        list->selectAll();
        click(d, "cmdImport");
    });
    onModal("frmNewComposition", [&](QDialog &d) {
        tabs(d)->setCurrentIndex(2);
        click(d, "cmdPersImport");
        EXPECT_EQ(names(personages(d)), (QStringList{"Aida", "Amneris", "Radames"}));
        EXPECT_TRUE(button(d, "cmdSave")->isEnabled());
        click(d, "cmdSave");
        click(d, "cmdClose");
    });
    services().ModificaWork(cps, work);
    EXPECT_EQ(count("Personages", "CompID = ?", {work}), 3);
    EXPECT_EQ(ui->fileRequests().first().title, "Import personages");
}

TEST_F(WorkEditorTest, AnOversizedPersonageFileIsRefusedWithAMessage)
{
    const QString file = programFile("big.txt");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2 * 1024 * 1024, 'a'));
    }
    onModal("frmImportPers", [&](QDialog &d) {
        EXPECT_EQ(child<QTreeWidget>(d, "LV")->topLevelItemCount(), 0);
        EXPECT_FALSE(button(d, "cmdImport")->isEnabled());
        click(d, "cmdCancel");
    });
    EXPECT_FALSE(openImportPersonages(nullptr, file));
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().first().contains("too large"));
}

} // namespace
