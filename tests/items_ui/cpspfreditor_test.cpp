/*
 * Runs the composer and performer editor as a user would, through its widgets, and checks what
 * reaches the database. A handler is registered with onModal before CMIT is called, because CMIT
 * opens the dialog and returns only when it is closed; the handler types, clicks and checks
 * meanwhile. AggiungiItem gives back the new id, or 0 when nothing was saved, and ModificaItem
 * edits a stored row. The tests read messages from ui and opened cards from cards. The state of
 * the check box that asks for the new card is remembered in RuntimeSettings.
 */
#include "editortest.h"

#include "core/globals.h"
#include "items/cmit.h"
#include "core/itemkind.h"

#include "platform/recordsets/persistedrecordset.h"

#include <QCheckBox>
#include <QLabel>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

class CpsPfrEditorTest : public test::EditorTest
{
protected:
    // Builds the object name of an input box: 0 is the last name, 1 the first name, 2 born, 3
    // dead, 4 the date note and 5 the acronym.
    static QString txt(int i) { return QStringLiteral("txtArr(%1)").arg(i); }
    // Joins a composer's columns into one string for comparison. A NULL would turn the whole
    // string into NULL, hence the COALESCE for the last two columns; a new composer with just the
    // names reads Bach|Johann Sebastian|?-?||||0.
    QString row(qint32 id)
    {
        return cn
            .scalar(u"SELECT CpsLname || '|' || CpsFname || '|' || CpsY || '|' || CpsB || '|' || CpsD || '|' || "
                    "COALESCE(CatAcr, '') || '|' || COALESCE(VRC, 0) FROM Cps WHERE CpsID = ?"_s,
                    {id})
            .toString();
    }
};

} // namespace

TEST_F(CpsPfrEditorTest, ANewComposerIsSavedAndItsCardOpened)
{
    RuntimeSettings.ShowCps = 1;
    onModal(u"frmNewCps_Pfr"_s, [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u" New composer"_s);
        EXPECT_EQ(child<QLabel>(d, u"LabelForm(0)"_s)->text(), u" New composer"_s);
        EXPECT_EQ(child<QLabel>(d, u"LabelForm(1)"_s)->text(),
                  u"Click on Internal List button to fully import a composer"_s);
        EXPECT_TRUE(child<QCheckBox>(d, u"Check1"_s)->isVisible());
        EXPECT_FALSE(button(d, u"cmdArr(1)"_s)->isEnabled());
        type(d, txt(0), u"Bach"_s);
        type(d, txt(1), u" Johann Sebastian "_s);
        EXPECT_TRUE(button(d, u"cmdArr(1)"_s)->isEnabled());
        snapshot(d, u"frmNewCps_Pfr.png"_s);
        click(d, u"cmdChar"_s);
        click(d, u"cmdArr(1)"_s);
        EXPECT_FALSE(d.isVisible());
    });
    const qint32 id = CMIT(cn, folders()).AggiungiItem(ItemKind::Composer, true);
    ASSERT_GT(id, 0);
    EXPECT_EQ(row(id), u"Bach|Johann Sebastian|?-?||||0"_s);
    EXPECT_EQ(cards.opened, QStringList{QStringLiteral("%1#Cps").arg(id)});
    EXPECT_EQ(cards.charMaps, 1);
}

TEST_F(CpsPfrEditorTest, ADuplicateIsRefusedAndTheDialogStaysOpen)
{
    addComposer(u"Bach"_s, u"Johann Sebastian"_s);
    onModal(u"frmNewCps_Pfr"_s, [this](QDialog &d) {
        child<QCheckBox>(d, u"Check1"_s)->setChecked(true);
        type(d, txt(0), u"BACH"_s);
        type(d, txt(1), u"johann sebastian"_s);
        click(d, u"cmdArr(1)"_s);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(ui->messages(), QStringList{u"johann sebastian BACH is already in archive"_s});
        // The refusal leaves the typed values in place, so changing only the first name is enough
        // to save.
        type(d, txt(1), u"Carl Philipp Emanuel"_s);
        click(d, u"cmdArr(1)"_s);
        EXPECT_FALSE(d.isVisible());
    });
    const qint32 id = CMIT(cn, folders()).AggiungiItem(ItemKind::Composer, true);
    EXPECT_EQ(row(id), u"BACH|Carl Philipp Emanuel|?-?||||0"_s);
    EXPECT_EQ(count(u"Cps"_s), 2);
}

TEST_F(CpsPfrEditorTest, AnEditShowsTheStoredValuesAndSavesTheChange)
{
    const qint32 id = addComposer(u"Bach"_s, u"J. S."_s, u"1685-1750"_s);
    cn.exec(u"UPDATE Cps SET CpsB = '1685', CpsD = '1750', CatAcr = 'BWV', VRC = 12 WHERE CpsID = ?"_s, {id});
    onModal(u"frmNewCps_Pfr"_s, [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u" Edit composer"_s);
        EXPECT_FALSE(child<QCheckBox>(d, u"Check1"_s)->isVisible()) << "editing offers no card";
        EXPECT_EQ(box(d, txt(5))->text(), u"BWV"_s);
        EXPECT_FALSE(button(d, u"cmdArr(1)"_s)->isEnabled());
        type(d, txt(1), u"Johann Sebastian"_s);
        EXPECT_TRUE(button(d, u"cmdArr(1)"_s)->isEnabled());
        // The button follows a comparison with the stored values, not a mark that something was
        // typed: putting J. S. back turns it off again.
        type(d, txt(1), u"J. S."_s);
        EXPECT_FALSE(button(d, u"cmdArr(1)"_s)->isEnabled()) << "changed back";
        type(d, txt(1), u"Johann Sebastian"_s);
        click(d, u"cmdArr(1)"_s);
    });
    EXPECT_TRUE(CMIT(cn, folders()).ModificaItem(ItemKind::Composer, id, {}));
    EXPECT_EQ(row(id), u"Bach|Johann Sebastian|1685-1750|1685|1750|BWV|12"_s) << "the list id is kept";
    EXPECT_TRUE(cards.opened.isEmpty());
}

TEST_F(CpsPfrEditorTest, AFailedSaveIsReportedAndNothingIsClaimed)
{
    // The trigger makes SQLite abort each insert into Cps, which brings about a failed save
    // without touching the editor.
    cn.execScript(u"CREATE TRIGGER refuse BEFORE INSERT ON Cps BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s);
    RuntimeSettings.ShowCps = 1;
    onModal(u"frmNewCps_Pfr"_s, [this](QDialog &d) {
        type(d, txt(0), u"Bach"_s);
        click(d, u"cmdArr(1)"_s);
        EXPECT_TRUE(d.isVisible()) << "the typed values stay for another try";
        ASSERT_EQ(ui->messages().size(), 1);
        EXPECT_TRUE(ui->messages().first().startsWith(u"The changes could not be saved."_s));
        EXPECT_EQ(ui->shown().first().icon, MsgIcon::Critical);
    });
    EXPECT_EQ(CMIT(cn, folders()).AggiungiItem(ItemKind::Composer, true), 0);
    EXPECT_TRUE(cards.opened.isEmpty());
    EXPECT_EQ(RuntimeSettings.ShowCps, 1) << "closing with the close box still remembers the box";
}

TEST_F(CpsPfrEditorTest, YearsAreFourDigitsAndMakeTheDateNote)
{
    struct Case
    {
        QString born, dead, note;
        bool valid;
    };
    // A year is either empty or four digits. The last three cases fail by length, by a letter and
    // by a blank in the middle.
    const QList<Case> cases = {{u"1685"_s, u""_s, u"1685-?"_s, true},
                               {u""_s, u""_s, u"?-?"_s, true},
                               {u"1685"_s, u"1750"_s, u"1685-1750"_s, true},
                               {u"168"_s, u""_s, u""_s, false},
                               {u"16a5"_s, u""_s, u""_s, false},
                               {u"16 5"_s, u""_s, u""_s, false}};
    for (const Case &c : cases) {
        onModal(u"frmNewCps_Pfr"_s, [&c](QDialog &d) {
            type(d, txt(0), u"Bach"_s);
            // This note has to give way to one built from the years once a year box loses the
            // focus: 1685 alone gives 1685-?, no years give ?-?.
            type(d, txt(4), u"typed"_s);
            type(d, txt(2), c.born);
            type(d, txt(3), c.dead);
            box(d, txt(0))->setFocus(); // leaving "Dead:"
            // Runs the event loop so that whatever the focus change set off is done before the
            // next box is filled.
            QTest::qWait(1);
            // Born is filled a second time so that it is the box left last; an invalid year there
            // must pull the focus back.
            type(d, txt(2), c.born);
            box(d, txt(0))->setFocus(); // leaving "Born:"
            QTest::qWait(1);
            QLineEdit *born = box(d, txt(2));
            if (c.valid) {
                EXPECT_EQ(box(d, txt(4))->text(), c.note) << c.born.toStdString();
            } else {
                EXPECT_EQ(born->palette().color(QPalette::Text), QColor(255, 0, 0)) << c.born.toStdString();
                EXPECT_TRUE(born->hasFocus()) << c.born.toStdString();
                click(d, u"cmdArr(1)"_s);
                EXPECT_TRUE(d.isVisible()) << "an invalid year is not saved";
                QTest::keyClick(born, Qt::Key_Backspace);
                EXPECT_NE(born->palette().color(QPalette::Text), QColor(255, 0, 0)) << "typing clears the red";
            }
        });
        CMIT(cn, folders()).AggiungiItem(ItemKind::Composer, false);
    }
    EXPECT_EQ(count(u"Cps"_s), 0) << "each dialog was closed without saving";
}

// The date note is rebuilt from the years when the focus leaves "Born:" or "Dead:", and by Save when the years
// differ from those it stands for; whatever else put it there (the stored row, the user, the reference list)
// for the years as they are is what Save stores.
TEST_F(CpsPfrEditorTest, SaveStoresTheDateNoteAsItStands)
{
    PersistedRecordset reference;
    reference.appendField(u"ID"_s, FieldType::Integer, 4);
    for (const char *f : {"CpsLname", "CpsFname", "Born", "Death", "DateNote", "CatAcr"})
        reference.appendField(QLatin1String(f), FieldType::VarWChar, 50);
    // The listed notes differ from what the years would give: 1240 and 1288 would make 1240-1288,
    // and 1947 alone 1947-?. If Save rebuilt the note, the two list cases at the end would fail.
    reference.addRow({21, u"Halle"_s, u"Adam"_s, u"1240"_s, u"1288"_s, u"c.1240-c.1288"_s, {}});
    reference.addRow({22, u"Hallenberg"_s, u"Ola"_s, u"1947"_s, {}, u"1947-"_s, {}});
    reference.save(programFile(u"vlrcps.dll"_s));

    struct Case
    {
        const char *what;
        QString storedNote; // empty: a new composer
        std::function<void(QDialog &)> edit;
        QString note;
    };
    const auto takeFromList = [this](const QString &lastName) {
        // Returns the edit step to be run later, when the editor is open. The name is captured by
        // value, as the parameter is gone by then; the handler for the search dialog is registered
        // before cmdArr(0) opens it.
        return [this, lastName](QDialog &d) {
            onModal(u"frmSearchCps_Pfr"_s, [lastName](QDialog &s) {
                type(s, u"txtSearch"_s, lastName);
                QTest::keyClick(box(s, u"txtSearch"_s), Qt::Key_Return);
                auto *lv = child<QTreeWidget>(s, u"LV"_s);
                // Searching Halle also brings up Hallenberg, since the text may match inside a
                // name; the exact match picks the one row wanted.
                const QList<QTreeWidgetItem *> found = lv->findItems(lastName, Qt::MatchExactly);
                ASSERT_EQ(found.size(), 1);
                lv->setCurrentItem(found.first());
                click(s, u"cmdArr(2)"_s);
            });
            click(d, u"cmdArr(0)"_s);
        };
    };
    // In the first case the years 1525 and 1594 stay as stored, so c.1525-1594 survives the save.
    // When the death year becomes 1595 and its box is left, the note is rebuilt as 1525-1595 and
    // the c. is lost.
    const QList<Case> cases = {
        {"only the first name edited", u"c.1525-1594"_s, [](QDialog &d) { type(d, txt(1), u"Pierluigi"_s); },
         u"c.1525-1594"_s},
        {"a typed note",
         {},
         [](QDialog &d) {
             type(d, txt(0), u"Anon"_s);
             type(d, txt(4), u"fl. 1600"_s);
         },
         u"fl. 1600"_s},
        {"a note typed after the years",
         {},
         [](QDialog &d) {
             type(d, txt(0), u"Anon"_s);
             type(d, txt(2), u"1601"_s);
             type(d, txt(4), u"c.1601-?"_s);
         },
         u"c.1601-?"_s},
        {"leaving a year box rebuilds it", u"c.1525-1594"_s,
         [](QDialog &d) {
             type(d, txt(3), u"1595"_s);
             box(d, txt(1))->setFocus();
         },
         u"1525-1595"_s},
        {"two years taken from the list", {}, takeFromList(u"Halle"_s), u"c.1240-c.1288"_s},
        {"no death year taken from the list", {}, takeFromList(u"Hallenberg"_s), u"1947-"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        qint32 id = 0;
        if (!c.storedNote.isEmpty()) {
            id = addComposer(u"Palestrina"_s, u"Giovanni"_s, c.storedNote);
            cn.exec(u"UPDATE Cps SET CpsB = '1525', CpsD = '1594' WHERE CpsID = ?"_s, {id});
        }
        onModal(u"frmNewCps_Pfr"_s, [&c](QDialog &d) {
            c.edit(d);
            click(d, u"cmdArr(1)"_s);
            EXPECT_FALSE(d.isVisible());
        });
        // An id of 0 marks a case with no stored row: it adds a composer, the others edit the one
        // inserted above.
        if (id == 0)
            id = CMIT(cn, folders()).AggiungiItem(ItemKind::Composer, false);
        else
            EXPECT_TRUE(CMIT(cn, folders()).ModificaItem(ItemKind::Composer, id, {}));
        EXPECT_EQ(cn.scalar(u"SELECT CpsY FROM Cps WHERE CpsID = ?"_s, {id}).toString(), c.note);
        // Two cases use the last name Anon with no first name; without emptying the table the
        // second would be refused as a duplicate.
        cn.exec(u"DELETE FROM Cps"_s);
    }
}

TEST_F(CpsPfrEditorTest, APerformerHasNoDateNoteOrAcronym)
{
    onModal(u"frmNewCps_Pfr"_s, [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u" New performer"_s);
        // The composer-only boxes still exist for a performer and are merely hidden, so looking
        // them up by name works.
        EXPECT_FALSE(box(d, txt(4))->isVisible());
        EXPECT_FALSE(box(d, txt(5))->isVisible());
        EXPECT_FALSE(child<QLabel>(d, u"lblArr(4)"_s)->isVisible());
        EXPECT_EQ(child<QLabel>(d, u"LabelForm(1)"_s)->text(),
                  u"In case of single name (e.a. orchestra) use only the Last Name field"_s);
        type(d, txt(0), u"Berliner Philharmoniker"_s);
        snapshot(d, u"frmNewCps_Pfr_performer.png"_s);
        click(d, u"cmdArr(1)"_s);
    });
    const qint32 id = CMIT(cn, folders()).AggiungiItem(ItemKind::Performer, false);
    ASSERT_GT(id, 0);
    // The first name left blank is stored as empty text: a NULL would make the joined string NULL.
    EXPECT_EQ(cn.scalar(u"SELECT PfrLname || '|' || PfrFname FROM Pfr WHERE PfrID = ?"_s, {id}).toString(),
              u"Berliner Philharmoniker|"_s);
}

// The close box acts as Cancel: what was typed goes unasked.
TEST_F(CpsPfrEditorTest, TheCloseBoxSavesNothingAsksNothingButRemembersTheCheckBox)
{
    // Starts from 0, so the 1 found at the end can only come from the box ticked in the dialog.
    RuntimeSettings.ShowPfr = 0;
    onModal(u"frmNewCps_Pfr"_s, [](QDialog &d) {
        type(d, txt(0), u"Argerich"_s);
        child<QCheckBox>(d, u"Check1"_s)->setChecked(true);
        d.close();
    });
    EXPECT_EQ(CMIT(cn, folders()).AggiungiItem(ItemKind::Performer, true), 0);
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
    EXPECT_EQ(count(u"Pfr"_s), 0);
    EXPECT_EQ(RuntimeSettings.ShowPfr, 1);
    EXPECT_TRUE(cards.opened.isEmpty());
}
