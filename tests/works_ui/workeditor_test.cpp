/*
 * Runs the work editor dialog through scripted sessions and then checks what reached the database,
 * the documents folder and the message list. A test registers its script with onModal first; the
 * script runs while the service call, or the click that opens the dialog, is still in progress,
 * and the checks after that call see the stored result. Answers, names and texts are queued in
 * advance and used up in order, so each must be in place before the click that needs it. Most
 * tests start from storedWork(), whose rows include entries that the editor must leave out or
 * offer as alternatives.
 */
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

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

class WorkEditorTest : public test::WorksUiTest
{
protected:
    CWKS services() { return CWKS(cn, folders().documents); }
    // The index is part of the object name, as in cboArr(0). The tests below show 0 holding the
    // main works, 1 the composer's own genres, 2 the general genres and 3 the keys.
    static QComboBox *combo(QDialog &d, int i) { return child<QComboBox>(d, QStringLiteral("cboArr(%1)").arg(i)); }
    static QTabBar *tabs(QDialog &d) { return child<QTabBar>(d, u"TS"_s); }
    static QListWidget *personages(QDialog &d) { return child<QListWidget>(d, u"LV"_s); }
    static QStringList names(QListWidget *l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    // Stores one work with its text fields and its four combo choices filled, and returns its
    // CompID. The extra rows matter as much as the work: tests count on them to tell a filtered or
    // sorted list from a plain one.
    qint32 storedWork()
    {
        const qint32 mw = insert(u"MainWorks"_s, {u"MainWorkName"_s, u"CpsID"_s}, {u"Operas"_s, cps});
        // Belongs to another composer id, so a main works list that forgot to filter by composer
        // would show two entries instead of one.
        insert(u"MainWorks"_s, {u"MainWorkName"_s, u"CpsID"_s}, {u"Other's"_s, cps + 1});
        const qint32 cg = insert(u"CpsGenres"_s, {u"CpsGenreName"_s, u"CpsID"_s}, {u"Stage"_s, cps});
        const qint32 g = insert(u"Genres"_s, {u"GenreName"_s}, {u"Opera"_s});
        // A second genre gives tests something to switch to. It is inserted after Opera but sorts
        // before it.
        insert(u"Genres"_s, {u"GenreName"_s}, {u"Ballet"_s});
        // KeyID counts from one: 3 is the third of the fixture's WKeyNames, C-sharp major, which
        // sits at combo index 2.
        return insert(u"Compositions"_s,
                      {u"CompTitle"_s, u"CompSubTitle"_s, u"CompNbr"_s, u"CompYear"_s, u"CpsID"_s, u"MainWorkID"_s,
                       u"CpsGenreID"_s, u"GenreID"_s, u"KeyID"_s},
                      {u"Aida"_s, u"Opera in four acts"_s, u"12"_s, u"1871"_s, cps, mw, cg, g, 3});
    }
};

TEST_F(WorkEditorTest, ANewWorkNeedsATitleAndStaysOnItsFirstTabUntilStored)
{
    // The acronym replaces the caption in front of the number field, so it has to be stored before
    // the dialog loads the composer.
    cn.exec(u"UPDATE Cps SET CatAcr = 'WV' WHERE CpsID = ?"_s, {cps});
    qint32 newId = 0;
    onModal(u"frmNewComposition"_s, [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u" New work"_s);
        EXPECT_EQ(box(d, u"txtCps"_s)->text(), u"Giuseppe Verdi  (1813-1901)"_s);
        EXPECT_EQ(child<QLabel>(d, u"lblNbr"_s)->text(), u"WV:"_s);
        EXPECT_FALSE(button(d, u"cmdSave"_s)->isEnabled());
        EXPECT_EQ(combo(d, 0)->currentIndex(), -1);
        // The three entries are the names that the fixture puts in WKeyNames; there is no extra
        // empty entry.
        EXPECT_EQ(combo(d, 3)->count(), 3);
        // The tab bar accepts the call but falls back to index 0, because personages and
        // descriptions hang on a work id that does not exist yet.
        tabs(d)->setCurrentIndex(2);
        EXPECT_EQ(tabs(d)->currentIndex(), 0) << "a new work keeps the Work tab";
        type(d, u"txtArr(0)"_s, u"   "_s);
        EXPECT_FALSE(button(d, u"cmdSave"_s)->isEnabled()) << "blanks are no title";
        // The blanks around both values are deliberate: the checks after the dialog show which of
        // them survive the save.
        type(d, u"txtArr(0)"_s, u"  Don Carlo "_s);
        type(d, u"txtArr(2)"_s, u"  7  "_s);
        // Combo index 1 has to come back as keyId 2, since stored keys count from one.
        combo(d, 3)->setCurrentIndex(1);
        EXPECT_TRUE(button(d, u"cmdSave"_s)->isEnabled());
        snapshot(d, u"frmNewComposition-work.png"_s);
        click(d, u"cmdSave"_s);
        // Saving does not close the dialog. It carries on as the editor of the stored work, with
        // the saved values as the new basis for comparison, so nothing is pending and the tabs
        // open up.
        EXPECT_EQ(d.windowTitle(), u" Edit work"_s);
        EXPECT_FALSE(button(d, u"cmdSave"_s)->isEnabled());
        tabs(d)->setCurrentIndex(2);
        EXPECT_EQ(tabs(d)->currentIndex(), 2) << "a stored work changes tab";
        click(d, u"cmdClose"_s);
    });
    // The script above runs inside this call, which returns the new id once the dialog has closed.
    newId = services().AggiungiWork(cps);
    ASSERT_GT(newId, 0);
    const auto f = WorkData::LoadWork(cn, newId);
    EXPECT_EQ(f->title, u"Don Carlo"_s);
    // The number loses only its trailing blanks, so "  7  " becomes "  7", whereas the title is
    // trimmed on both sides.
    EXPECT_EQ(f->number, u"  7"_s);
    EXPECT_EQ(f->keyId, 2);
    EXPECT_TRUE(ui->messages().isEmpty());
}

// Pending means different from the stored values, not merely touched: the save button goes on and
// off as the fields leave and regain what was loaded.
TEST_F(WorkEditorTest, AStoredWorkShowsItsValuesAndTracksChangesAgainstThem)
{
    const qint32 work = storedWork();
    onModal(u"frmNewComposition"_s, [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u" Edit work"_s);
        EXPECT_EQ(box(d, u"txtArr(1)"_s)->text(), u"Opera in four acts"_s);
        EXPECT_EQ(combo(d, 0)->currentText(), u"Operas"_s);
        EXPECT_EQ(combo(d, 0)->count(), 1) << "main works of this composer only";
        EXPECT_EQ(combo(d, 1)->currentText(), u"Stage"_s);
        EXPECT_EQ(combo(d, 2)->currentText(), u"Opera"_s);
        EXPECT_EQ(combo(d, 3)->currentText(), u"C-sharp major"_s);
        type(d, u"txtArr(3)"_s, u"1872"_s);
        EXPECT_TRUE(button(d, u"cmdSave"_s)->isEnabled());
        tabs(d)->setCurrentIndex(2);
        EXPECT_EQ(tabs(d)->currentIndex(), 0) << "pending changes keep the tab";
        // From 1871 to 1872 and back leaves no difference, so the button must go off again
        // although the field was edited twice.
        type(d, u"txtArr(3)"_s, u"1871"_s);
        EXPECT_FALSE(button(d, u"cmdSave"_s)->isEnabled()) << "typed back";
        type(d, u"txtArr(0)"_s, u"aida"_s);
        EXPECT_TRUE(button(d, u"cmdSave"_s)->isEnabled()) << "case counts";
        // Cancel puts the stored values back and leaves the dialog open, so the script can go on
        // with another change.
        click(d, u"cmdCancel"_s);
        EXPECT_EQ(box(d, u"txtArr(0)"_s)->text(), u"Aida"_s);
        EXPECT_FALSE(button(d, u"cmdSave"_s)->isEnabled());
        combo(d, 2)->setCurrentIndex(combo(d, 2)->findText(u"Ballet"_s));
        // Closing with a pending change asks first. Yes saves the new genre and then lets the
        // dialog close.
        ui->answerMessage(MsgResult::Yes);
        click(d, u"cmdClose"_s);
    });
    // True reports that the work was changed, here by the save made while closing.
    EXPECT_TRUE(services().ModificaWork(cps, work));
    EXPECT_EQ(ui->messages(), QStringList{u"Do you want to save the current changes?"_s});
    EXPECT_EQ(cn.scalar(u"SELECT GenreName FROM Genres JOIN Compositions USING (GenreID) WHERE CompID = ?"_s, {work})
                  .toString(),
              u"Ballet"_s);
    // The genres are listed by name, so Ballet has index 0 and Opera index 1, the reverse of their
    // insertion.
    EXPECT_EQ(RuntimeSettings.WorkComboIndex, 0) << "Ballet is first by name";
}

TEST_F(WorkEditorTest, AFailedSaveSaysSoStaysPendingAndKeepsTheEditorOpenOnYes)
{
    const qint32 work = storedWork();
    // The trigger makes each UPDATE of Compositions fail while reading still works, so the dialog
    // loads normally and only the save breaks.
    cn.execScript(u"CREATE TRIGGER refuse BEFORE UPDATE ON Compositions BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s);
    onModal(u"frmNewComposition"_s, [&](QDialog &d) {
        type(d, u"txtArr(0)"_s, u"Otello"_s);
        click(d, u"cmdSave"_s);
        EXPECT_EQ(ui->messages().size(), 1);
        EXPECT_TRUE(button(d, u"cmdSave"_s)->isEnabled()) << "the change is still pending";
        // The three answers are tried in turn on the same pending change. Yes tries to save again,
        // fails and must not lose the text; Cancel merely returns to the dialog; No drops the
        // change and is the one that closes it.
        ui->answerMessage(MsgResult::Yes);
        click(d, u"cmdClose"_s);
        EXPECT_TRUE(d.isVisible()) << "Yes with a failing save keeps the editor open";
        ui->answerMessage(MsgResult::Cancel);
        click(d, u"cmdClose"_s);
        EXPECT_TRUE(d.isVisible());
        ui->answerMessage(MsgResult::No);
        click(d, u"cmdClose"_s);
        EXPECT_FALSE(d.isVisible());
    });
    // Nothing was stored, so the caller must not be told of a change, even though a save was
    // attempted twice.
    EXPECT_FALSE(services().ModificaWork(cps, work));
    EXPECT_EQ(WorkData::LoadWork(cn, work)->title, u"Aida"_s);
}

TEST_F(WorkEditorTest, QuickAdditionsRefuseDuplicatesAndSelectTheNewEntry)
{
    const qint32 work = storedWork();
    // One click can use up several names. Operas is refused because this composer already has it,
    // the editor asks again and takes Ballets, and Zarzuela is left for the genre list further
    // down.
    windows.names = {u"Operas"_s, u"Ballets"_s, u"Zarzuela"_s};
    onModal(u"frmNewComposition"_s, [&](QDialog &d) {
        click(d, u"cmdNewMainWork"_s);
        EXPECT_EQ(ui->messages(), QStringList{u"Operas is already in archive!"_s});
        EXPECT_EQ(combo(d, 0)->currentText(), u"Ballets"_s);
        // Operas and the new Ballets; the refused name added no row.
        EXPECT_EQ(combo(d, 0)->count(), 2);
        EXPECT_TRUE(button(d, u"cmdSave"_s)->isEnabled());
        combo(d, 1)->setFocus();
        // Return on the composer's genre list asks for a new entry, as the button does for main
        // works, and selects what was added.
        QTest::keyClick(combo(d, 1), Qt::Key_Return);
        EXPECT_EQ(combo(d, 1)->currentText(), u"Zarzuela"_s);
        // Cancel takes back the selections but not the new entries, which were written to their
        // own tables as soon as they were named.
        click(d, u"cmdCancel"_s);
        EXPECT_EQ(combo(d, 0)->currentText(), u"Operas"_s);
        click(d, u"cmdClose"_s);
    });
    // The work row itself is as before, so the result is false despite the two added entries.
    EXPECT_FALSE(services().ModificaWork(cps, work));
    EXPECT_EQ(count(u"MainWorks"_s, u"CpsID = ?"_s, {cps}), 2) << "a quick addition survives Cancel";
    EXPECT_EQ(count(u"CpsGenres"_s, u"CpsGenreName = 'Zarzuela' AND CpsID = ?"_s, {cps}), 1);
    EXPECT_EQ(windows.asked.first().title, u"New Main work"_s);
}

TEST_F(WorkEditorTest, DescriptionIsStoredOnApplyAndRemovedOnApply)
{
    const qint32 work = storedWork();
    // The fake document editor hands this text back as soon as it is asked for, so the description
    // has arrived by the time the click returns.
    windows.rtbTexts = {u"Celeste Aida"_s};
    onModal(u"frmNewComposition"_s, [&](QDialog &d) {
        tabs(d)->setCurrentIndex(1);
        EXPECT_TRUE(button(d, u"cmdDescrNew"_s)->isEnabled());
        EXPECT_FALSE(button(d, u"cmdDescrEdit"_s)->isEnabled());
        // The text reaches the dialog through its save target and is only held there: the save
        // button goes on, and the edit button stays out of reach until the description is stored.
        click(d, u"cmdDescrNew"_s);
        EXPECT_EQ(child<QTextEdit>(d, u"RTBComp"_s)->toPlainText(), u"Celeste Aida"_s);
        EXPECT_TRUE(button(d, u"cmdSave"_s)->isEnabled());
        EXPECT_FALSE(button(d, u"cmdDescrNew"_s)->isEnabled());
        snapshot(d, u"frmNewComposition-description.png"_s);
        click(d, u"cmdSave"_s);
        EXPECT_TRUE(button(d, u"cmdDescrEdit"_s)->isEnabled());
        // Removing asks for confirmation, which is a separate matter from the later save:
        // confirmed but not yet saved, the removal can still be cancelled.
        ui->answerMessage(MsgResult::Ok);
        click(d, u"cmdDescrRemove"_s);
        EXPECT_TRUE(child<QTextEdit>(d, u"RTBComp"_s)->toPlainText().isEmpty());
        click(d, u"cmdCancel"_s);
        EXPECT_EQ(child<QTextEdit>(d, u"RTBComp"_s)->toPlainText(), u"Celeste Aida"_s) << "cancel reloads it";
        click(d, u"cmdClose"_s);
    });
    EXPECT_FALSE(services().ModificaWork(cps, work)) << "a description alone is no change of the work";
    // The work's descr holds the id of the card that carries the text, and docFile turns that id
    // into the path of its file. Zero means no description.
    const qint32 card = WorkData::LoadWork(cn, work)->descr;
    ASSERT_GT(card, 0);
    EXPECT_TRUE(QFile::exists(docFile(card)));
    EXPECT_EQ(windows.rtbCalls.first().mode, u"Descr"_s);

    // The second session removes the description and saves, so the card row, its file and the
    // reference in the work must all be gone afterwards.
    onModal(u"frmNewComposition"_s, [&](QDialog &d) {
        tabs(d)->setCurrentIndex(1);
        ui->answerMessage(MsgResult::Ok);
        click(d, u"cmdDescrRemove"_s);
        click(d, u"cmdSave"_s);
        EXPECT_TRUE(button(d, u"cmdDescrNew"_s)->isEnabled());
        click(d, u"cmdClose"_s);
    });
    services().ModificaWork(cps, work);
    EXPECT_EQ(WorkData::LoadWork(cn, work)->descr, 0);
    EXPECT_EQ(count(u"Cards"_s), 0);
    EXPECT_FALSE(QFile::exists(docFile(card)));
}

// A FIFO in place of the description's file once blocked the editor, and the program, for ever.
TEST_F(WorkEditorTest, ADescriptionFileThatIsNoRegularFileIsNamedAndNothingWaits)
{
    const qint32 work = storedWork();
    QTextDocument text;
    text.setPlainText(u"Celeste Aida"_s);
    // A real description is stored first, because the card id is needed to know which path the
    // FIFO has to take over.
    const qint32 card = WorkData::AddDescription(cn, folders().documents, work, u"Aida"_s, text);
    ASSERT_GT(card, 0);
    test::FifoInPlace fifo(docFile(card));
    ASSERT_TRUE(fifo.made());
    // Without this flag the test would also pass if the dialog never opened, as the checks inside
    // the script would not run.
    bool shown = false;
    onModal(u"frmNewComposition"_s, [&](QDialog &d) {
        shown = true;
        tabs(d)->setCurrentIndex(1);
        EXPECT_TRUE(child<QTextEdit>(d, u"RTBComp"_s)->toPlainText().isEmpty());
        click(d, u"cmdClose"_s);
    });
    services().ModificaWork(cps, work);
    EXPECT_TRUE(shown);
    // The FIFO reports whether a reader had to be released; a false here is the proof that opening
    // the editor did not hang on it.
    EXPECT_FALSE(fifo.unblocked()) << "the editor waited on the FIFO";
    EXPECT_TRUE(ui->messages().contains(QStringLiteral("%1 is not a regular file and is not read.").arg(docFile(card))))
        << ui->messages().join(u"; "_s).toStdString();
}

TEST_F(WorkEditorTest, PersonagesAreComparedByIdAndName)
{
    const qint32 work = storedWork();
    // Anna is renamed to Nana below: same letters, same length and same number of entries, so only
    // a comparison of the names themselves notices the change.
    insert(u"Personages"_s, {u"PersonageName"_s, u"CompID"_s}, {u"Anna"_s, work});
    insert(u"Personages"_s, {u"PersonageName"_s, u"CompID"_s}, {u"Otto"_s, work});
    windows.names = {u"Nana"_s};
    onModal(u"frmNewComposition"_s, [&](QDialog &d) {
        tabs(d)->setCurrentIndex(2);
        QListWidget *list = personages(d);
        EXPECT_EQ(names(list), (QStringList{u"Anna"_s, u"Otto"_s}));
        list->setCurrentRow(0);
        click(d, u"cmdPersEdit"_s);
        EXPECT_EQ(names(list), (QStringList{u"Nana"_s, u"Otto"_s}));
        EXPECT_TRUE(button(d, u"cmdSave"_s)->isEnabled()) << "a rename to an anagram is a change";
        snapshot(d, u"frmNewComposition-personages.png"_s);
        click(d, u"cmdSave"_s);
        list->setCurrentRow(1);
        // Delete acts on the selection, so the row is selected explicitly besides being made
        // current.
        list->item(1)->setSelected(true);
        QTest::keyClick(list, Qt::Key_Delete);
        EXPECT_EQ(names(list), QStringList{u"Nana"_s});
        click(d, u"cmdSave"_s);
        click(d, u"cmdClose"_s);
    });
    services().ModificaWork(cps, work);
    // Read back from the database rather than from the list, to show that both saves, the rename
    // and the removal, were stored.
    const QList<NamedId> stored = WorkData::LoadPersonages(cn, work);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].name, u"Nana"_s);
    EXPECT_EQ(cn.scalar(u"SELECT Pers FROM Compositions WHERE CompID = ?"_s, {work}).toInt(), 1);
}

TEST_F(WorkEditorTest, PersonagesImportedFromAFileAreAddedOnceAndStoredOnApply)
{
    const qint32 work = storedWork();
    insert(u"Personages"_s, {u"PersonageName"_s, u"CompID"_s}, {u"Aida"_s, work});
    const QString file = programFile(u"cast.txt"_s);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Mixes the line ends \r\n, \n and \r with blanks, a repeated name, a control character
        // and an empty line. Five rows result: the heading "- Act I", Aida, Radames twice, and
        // Amneris without its \x01.
        f.write("- Act I\r\nAida\r\n  Radames \nRadames\rAmneris\x01\r\n\r\n");
    }
    ui->answerFiles({file});
    // This dialog opens from within the other one, on the click on cmdPersImport. Its script
    // therefore has to be registered before the editor is started.
    onModal(u"frmImportPers"_s, [&](QDialog &d) {
        auto *list = child<QTreeWidget>(d, u"LV"_s);
        ASSERT_EQ(list->topLevelItemCount(), 5);
        EXPECT_TRUE(list->topLevelItem(0)->font(0).bold());
        EXPECT_EQ(list->topLevelItem(4)->text(0), u"Amneris"_s);
        snapshot(d, u"frmImportPers.png"_s);
        // Selecting all the rows offers the heading, the name already stored and the repeated one
        // as well. Of these five rows only Radames and Amneris are new to the work, and each is
        // added once.
        list->selectAll();
        click(d, u"cmdImport"_s);
    });
    onModal(u"frmNewComposition"_s, [&](QDialog &d) {
        tabs(d)->setCurrentIndex(2);
        click(d, u"cmdPersImport"_s);
        EXPECT_EQ(names(personages(d)), (QStringList{u"Aida"_s, u"Amneris"_s, u"Radames"_s}));
        EXPECT_TRUE(button(d, u"cmdSave"_s)->isEnabled());
        click(d, u"cmdSave"_s);
        click(d, u"cmdClose"_s);
    });
    services().ModificaWork(cps, work);
    EXPECT_EQ(count(u"Personages"_s, u"CompID = ?"_s, {work}), 3);
    EXPECT_EQ(ui->fileRequests().first().title, u"Import personages"_s);
}

// The import dialog still opens for a file that is too large, but with no rows and nothing to
// import.
TEST_F(WorkEditorTest, AnOversizedPersonageFileIsRefusedWithAMessage)
{
    const QString file = programFile(u"big.txt"_s);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A single line of 2 * 1024 * 1024 = 2097152 bytes.
        f.write(QByteArray(2 * 1024 * 1024, 'a'));
    }
    onModal(u"frmImportPers"_s, [&](QDialog &d) {
        EXPECT_EQ(child<QTreeWidget>(d, u"LV"_s)->topLevelItemCount(), 0);
        EXPECT_FALSE(button(d, u"cmdImport"_s)->isEnabled());
        click(d, u"cmdCancel"_s);
    });
    // Called directly, without a work editor around it; false means that nothing was imported.
    EXPECT_FALSE(openImportPersonages(nullptr, file));
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().first().contains(u"too large"_s));
}

} // namespace
