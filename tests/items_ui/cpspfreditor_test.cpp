#include "editortest.h"

#include "core/globals.h"
#include "items/cmit.h"
#include "core/itemkind.h"

#include "platform/persistedrecordset.h"

#include <QCheckBox>
#include <QLabel>
#include <QTreeWidget>

using namespace vl;

namespace {

class CpsPfrEditorTest : public test::EditorTest
{
protected:
    static QString txt(int i) { return QStringLiteral("txtArr(%1)").arg(i); }
    QString row(qint32 id)
    {
        return cn
            .scalar("SELECT CpsLname || '|' || CpsFname || '|' || CpsY || '|' || CpsB || '|' || CpsD || '|' || "
                    "COALESCE(CatAcr, '') || '|' || COALESCE(VRC, 0) FROM Cps WHERE CpsID = ?",
                    {id})
            .toString();
    }
};

} // namespace

TEST_F(CpsPfrEditorTest, ANewComposerIsSavedAndItsCardOpened)
{
    RuntimeSettings.ShowCps = 1;
    onModal("frmNewCps_Pfr", [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), " New composer");
        EXPECT_EQ(child<QLabel>(d, "LabelForm(0)")->text(), " New composer");
        EXPECT_EQ(child<QLabel>(d, "LabelForm(1)")->text(), "Click on Internal List button to fully import a composer");
        EXPECT_TRUE(child<QCheckBox>(d, "Check1")->isVisible());
        EXPECT_FALSE(button(d, "cmdArr(1)")->isEnabled());
        type(d, txt(0), "Bach");
        type(d, txt(1), " Johann Sebastian ");
        EXPECT_TRUE(button(d, "cmdArr(1)")->isEnabled());
        snapshot(d, "frmNewCps_Pfr.png");
        click(d, "cmdChar");
        click(d, "cmdArr(1)");
        EXPECT_FALSE(d.isVisible());
    });
    const qint32 id = CMIT(cn, folders()).AggiungiItem(ItemKind::Composer, true);
    ASSERT_GT(id, 0);
    EXPECT_EQ(row(id), "Bach|Johann Sebastian|?-?||||0");
    EXPECT_EQ(cards.opened, QStringList{QStringLiteral("%1#Cps").arg(id)});
    EXPECT_EQ(cards.charMaps, 1);
}

TEST_F(CpsPfrEditorTest, ADuplicateIsRefusedAndTheDialogStaysOpen)
{
    addComposer("Bach", "Johann Sebastian");
    onModal("frmNewCps_Pfr", [this](QDialog &d) {
        child<QCheckBox>(d, "Check1")->setChecked(true);
        type(d, txt(0), "BACH");
        type(d, txt(1), "johann sebastian");
        click(d, "cmdArr(1)");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(ui->messages(), QStringList{"johann sebastian BACH is already in archive"});
        type(d, txt(1), "Carl Philipp Emanuel");
        click(d, "cmdArr(1)");
        EXPECT_FALSE(d.isVisible());
    });
    const qint32 id = CMIT(cn, folders()).AggiungiItem(ItemKind::Composer, true);
    EXPECT_EQ(row(id), "BACH|Carl Philipp Emanuel|?-?||||0");
    EXPECT_EQ(count("Cps"), 2);
}

TEST_F(CpsPfrEditorTest, AnEditShowsTheStoredValuesAndSavesTheChange)
{
    const qint32 id = addComposer("Bach", "J. S.", "1685-1750");
    cn.exec("UPDATE Cps SET CpsB = '1685', CpsD = '1750', CatAcr = 'BWV', VRC = 12 WHERE CpsID = ?", {id});
    onModal("frmNewCps_Pfr", [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), " Edit composer");
        EXPECT_FALSE(child<QCheckBox>(d, "Check1")->isVisible()) << "editing offers no card";
        EXPECT_EQ(box(d, txt(5))->text(), "BWV");
        EXPECT_FALSE(button(d, "cmdArr(1)")->isEnabled());
        type(d, txt(1), "Johann Sebastian");
        EXPECT_TRUE(button(d, "cmdArr(1)")->isEnabled());
        type(d, txt(1), "J. S.");
        EXPECT_FALSE(button(d, "cmdArr(1)")->isEnabled()) << "changed back";
        type(d, txt(1), "Johann Sebastian");
        click(d, "cmdArr(1)");
    });
    EXPECT_TRUE(CMIT(cn, folders()).ModificaItem(ItemKind::Composer, id, {}));
    EXPECT_EQ(row(id), "Bach|Johann Sebastian|1685-1750|1685|1750|BWV|12") << "the list id is kept";
    EXPECT_TRUE(cards.opened.isEmpty());
}

TEST_F(CpsPfrEditorTest, AFailedSaveIsReportedAndNothingIsClaimed)
{
    cn.execScript("CREATE TRIGGER refuse BEFORE INSERT ON Cps BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    RuntimeSettings.ShowCps = 1;
    onModal("frmNewCps_Pfr", [this](QDialog &d) {
        type(d, txt(0), "Bach");
        click(d, "cmdArr(1)");
        EXPECT_TRUE(d.isVisible()) << "the typed values stay for another try";
        ASSERT_EQ(ui->messages().size(), 1);
        EXPECT_TRUE(ui->messages().first().startsWith("The changes could not be saved."));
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
    const QList<Case> cases = {
        {"1685", "", "1685-?", true}, {"", "", "?-?", true},   {"1685", "1750", "1685-1750", true},
        {"168", "", "", false},       {"16a5", "", "", false}, {"16 5", "", "", false}};
    for (const Case &c : cases) {
        onModal("frmNewCps_Pfr", [&c](QDialog &d) {
            type(d, txt(0), "Bach");
            type(d, txt(4), "typed");
            type(d, txt(2), c.born);
            type(d, txt(3), c.dead);
            box(d, txt(0))->setFocus(); // leaving "Dead:"
            QTest::qWait(1);
            type(d, txt(2), c.born);
            box(d, txt(0))->setFocus(); // leaving "Born:"
            QTest::qWait(1);
            QLineEdit *born = box(d, txt(2));
            if (c.valid) {
                EXPECT_EQ(box(d, txt(4))->text(), c.note) << c.born.toStdString();
            } else {
                EXPECT_EQ(born->palette().color(QPalette::Text), QColor(255, 0, 0)) << c.born.toStdString();
                EXPECT_TRUE(born->hasFocus()) << c.born.toStdString();
                click(d, "cmdArr(1)");
                EXPECT_TRUE(d.isVisible()) << "an invalid year is not saved";
                QTest::keyClick(born, Qt::Key_Backspace);
                EXPECT_NE(born->palette().color(QPalette::Text), QColor(255, 0, 0)) << "typing clears the red";
            }
        });
        CMIT(cn, folders()).AggiungiItem(ItemKind::Composer, false);
    }
    EXPECT_EQ(count("Cps"), 0) << "each dialog was closed without saving";
}

// The date note is rebuilt from the years only when the focus leaves "Born:" or "Dead:"; whatever else put it
// there (the stored row, the user, the reference list) is what Save stores.
TEST_F(CpsPfrEditorTest, SaveStoresTheDateNoteAsItStands)
{
    PersistedRecordset reference;
    reference.appendField("ID", FieldType::Integer, 4);
    for (const char *f : {"CpsLname", "CpsFname", "Born", "Death", "DateNote", "CatAcr"})
        reference.appendField(QLatin1String(f), FieldType::VarWChar, 50);
    reference.addRow({21, "Halle", "Adam", "1240", "1288", "c.1240-c.1288", {}});
    reference.addRow({22, "Hallenberg", "Ola", "1947", {}, "1947-", {}});
    reference.save(programFile("vlrcps.dll"));

    struct Case
    {
        const char *what;
        QString storedNote; // empty: a new composer
        std::function<void(QDialog &)> edit;
        QString note;
    };
    const auto takeFromList = [this](const QString &lastName) {
        return [this, lastName](QDialog &d) {
            onModal("frmSearchCps_Pfr", [lastName](QDialog &s) {
                type(s, "txtSearch", lastName);
                QTest::keyClick(box(s, "txtSearch"), Qt::Key_Return);
                auto *lv = child<QTreeWidget>(s, "LV");
                const QList<QTreeWidgetItem *> found = lv->findItems(lastName, Qt::MatchExactly);
                ASSERT_EQ(found.size(), 1);
                lv->setCurrentItem(found.first());
                click(s, "cmdArr(2)");
            });
            click(d, "cmdArr(0)");
        };
    };
    const QList<Case> cases = {
        {"only the first name edited", "c.1525-1594", [](QDialog &d) { type(d, txt(1), "Pierluigi"); }, "c.1525-1594"},
        {"a typed note",
         {},
         [](QDialog &d) {
             type(d, txt(0), "Anon");
             type(d, txt(4), "fl. 1600");
         },
         "fl. 1600"},
        {"a note typed after the years",
         {},
         [](QDialog &d) {
             type(d, txt(0), "Anon");
             type(d, txt(2), "1601");
             type(d, txt(4), "c.1601-?");
         },
         "c.1601-?"},
        {"leaving a year box rebuilds it", "c.1525-1594",
         [](QDialog &d) {
             type(d, txt(3), "1595");
             box(d, txt(1))->setFocus();
         },
         "1525-1595"},
        {"two years taken from the list", {}, takeFromList("Halle"), "c.1240-c.1288"},
        {"no death year taken from the list", {}, takeFromList("Hallenberg"), "1947-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        qint32 id = 0;
        if (!c.storedNote.isEmpty()) {
            id = addComposer("Palestrina", "Giovanni", c.storedNote);
            cn.exec("UPDATE Cps SET CpsB = '1525', CpsD = '1594' WHERE CpsID = ?", {id});
        }
        onModal("frmNewCps_Pfr", [&c](QDialog &d) {
            c.edit(d);
            click(d, "cmdArr(1)");
            EXPECT_FALSE(d.isVisible());
        });
        if (id == 0)
            id = CMIT(cn, folders()).AggiungiItem(ItemKind::Composer, false);
        else
            EXPECT_TRUE(CMIT(cn, folders()).ModificaItem(ItemKind::Composer, id, {}));
        EXPECT_EQ(cn.scalar("SELECT CpsY FROM Cps WHERE CpsID = ?", {id}).toString(), c.note);
        cn.exec("DELETE FROM Cps");
    }
}

TEST_F(CpsPfrEditorTest, APerformerHasNoDateNoteOrAcronym)
{
    onModal("frmNewCps_Pfr", [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), " New performer");
        EXPECT_FALSE(box(d, txt(4))->isVisible());
        EXPECT_FALSE(box(d, txt(5))->isVisible());
        EXPECT_FALSE(child<QLabel>(d, "lblArr(4)")->isVisible());
        EXPECT_EQ(child<QLabel>(d, "LabelForm(1)")->text(),
                  "In case of single name (e.a. orchestra) use only the Last Name field");
        type(d, txt(0), "Berliner Philharmoniker");
        snapshot(d, "frmNewCps_Pfr_performer.png");
        click(d, "cmdArr(1)");
    });
    const qint32 id = CMIT(cn, folders()).AggiungiItem(ItemKind::Performer, false);
    ASSERT_GT(id, 0);
    EXPECT_EQ(cn.scalar("SELECT PfrLname || '|' || PfrFname FROM Pfr WHERE PfrID = ?", {id}).toString(),
              "Berliner Philharmoniker|");
}

TEST_F(CpsPfrEditorTest, TheCloseBoxSavesNothingButRemembersTheCheckBox)
{
    RuntimeSettings.ShowPfr = 0;
    onModal("frmNewCps_Pfr", [](QDialog &d) {
        type(d, txt(0), "Argerich");
        child<QCheckBox>(d, "Check1")->setChecked(true);
        d.close();
    });
    EXPECT_EQ(CMIT(cn, folders()).AggiungiItem(ItemKind::Performer, true), 0);
    EXPECT_EQ(count("Pfr"), 0);
    EXPECT_EQ(RuntimeSettings.ShowPfr, 1);
    EXPECT_TRUE(cards.opened.isEmpty());
}
