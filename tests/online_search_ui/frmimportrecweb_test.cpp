/*
 * Plays the user of the import dialog and checks what openImportRecWeb hands back and what it
 * leaves under LastValues in the ini file. The fixture's run() registers a script for the modal
 * window before opening it, because the call comes back only when the dialog has closed; the
 * script works the widgets, and the expectations after run() look at the result. Earlier imports
 * are set up as Rec rows and ini values written before the dialog opens.
 */
#include "core/configfile.h"
#include "core/globals.h"
#include "online/search/ui/frmimportrecweb.h"
#include "support/modalscripts.h"
#include "support/freshcatalogue.h"
#include "support/recordingwindowfactory.h"
#include "support/widgetfinder.h"
#include "support/qtprinters.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace vl;

namespace {

// The item picker answered from the test.
class PickerWindows : public test::RecordingWindowFactory
{
public:
    // Keeps each request for later checks and replies at once with the prepared answer, so no
    // picker window has to be scripted.
    ChooseItemResult chooseItem(const ChooseItemArgs &args) override
    {
        asked << args;
        return answer;
    }
    QList<ChooseItemArgs> asked;
    // Set this before the dialog opens. A default-constructed value plays a cancelled picker.
    ChooseItemResult answer;
};

class ImportDialog : public test::FreshCatalogueTest
{
protected:
    void SetUp() override
    {
        FreshCatalogueTest::SetUp();
        // The dialog, last() and the tests' WriteIni calls have to meet in one ini file, so the
        // global is set before a test body runs.
        ConfigFile = programFile(QStringLiteral("vrc.cfg"));
    }

    // The name has to match the object name exactly, index in brackets included; otherwise
    // findChild gives null.
    static QLineEdit *box(QDialog &d, const char *name) { return d.findChild<QLineEdit *>(QString::fromLatin1(name)); }
    static QPushButton *ok(QDialog &d) { return d.findChild<QPushButton *>(QStringLiteral("cmdOk")); }
    // Index 0 is a new recording, 1 updates one chosen in the picker, 2 takes the last one
    // imported.
    static QRadioButton *option(QDialog &d, int i)
    {
        return d.findChild<QRadioButton *>(QStringLiteral("OptArr(%1)").arg(i));
    }
    QString last(const char *key)
    {
        return ReadIni(QStringLiteral("LastValues"), QString::fromLatin1(key), ConfigFile);
    }

    // The script is moved into a ModalScripts that lives until the dialog has closed.
    ImportRecWebResult run(bool discSet, const QString &title, test::ModalScripts::Script script)
    {
        test::ModalScripts scripts;
        scripts.on(QStringLiteral("frmImportRecWeb"), std::move(script));
        return openImportRecWeb(nullptr, discSet, title);
    }
};

TEST_F(ImportDialog, DiscNumbersDecideWhetherOkIsAvailable)
{
    run(true, QStringLiteral("Preludes"), [](QDialog &d) {
        // isVisibleTo leaves the state of the window itself out of the question and asks only
        // about the frame inside it.
        EXPECT_TRUE(d.findChild<QWidget *>(QStringLiteral("picHidden"))->isVisibleTo(&d));
        EXPECT_FALSE(ok(d)->isEnabled());
        const struct
        {
            // The leading number is what counts: " 2x" passes as 2 of 3, "abc" gives no number.
            // 2.5 of 2 still passes, so the fraction does not push the disc over the total.
            const char *disc, *total;
            bool ok;
        } cases[] = {
            {"", "", false},    {"2", "1", true}, // a total of 1 fills in disc 1
            {"3", "2", false},  {"0", "2", false},  {"2", "3", true},    {" 2x", "3", true},
            {"1.5", "3", true}, {"2.5", "2", true}, {"abc", "3", false}, {"-1", "3", false},
        };
        // All rows use the same dialog. The disc goes in before the total, so that the total of 1
        // in the second row can replace the 2 already typed.
        for (const auto &c : cases) {
            box(d, "txtDisc(0)")->setText(QString::fromLatin1(c.disc));
            box(d, "txtDisc(1)")->setText(QString::fromLatin1(c.total));
            EXPECT_EQ(ok(d)->isEnabled(), c.ok) << c.disc << "/" << c.total;
        }
        box(d, "txtTitle")->setText(QStringLiteral("   "));
        EXPECT_FALSE(ok(d)->isEnabled());
    });
}

// A new recording comes back as action 0 with id 0. The outer spaces of the title are cut in the
// result and in the stored value alike.
TEST_F(ImportDialog, OkHandsBackTheAnswersAndRemembersTitleAndSet)
{
    const ImportRecWebResult r = run(true, QStringLiteral("Preludes"), [](QDialog &d) {
        EXPECT_FALSE(option(d, 2)->isEnabled()); // nothing imported yet
        box(d, "txtTitle")->setText(QStringLiteral("  Preludes, Book 1 "));
        box(d, "txtDisc(1)")->setText(QStringLiteral("2"));
        box(d, "txtDisc(0)")->setText(QStringLiteral("1"));
        ok(d)->click();
    });
    EXPECT_TRUE(r.RetBool);
    EXPECT_EQ(r.Action, 0);
    EXPECT_EQ(r.RetId, 0);
    EXPECT_EQ(r.Title, QStringLiteral("Preludes, Book 1"));
    EXPECT_EQ(r.DiscNbr, 1);
    EXPECT_EQ(r.DiscTot, 2);
    EXPECT_EQ(last("WebImportLastTitle"), QStringLiteral("Preludes, Book 1"));
    EXPECT_EQ(last("WebImportLastSet"), QStringLiteral("2"));
}

TEST_F(ImportDialog, LastInsertedOffersTheLastRecordingTitleAndSet)
{
    cn.exec(QStringLiteral("INSERT INTO Rec (RecID, RecTitle) VALUES (42, 'The set')"));
    // The option needs this id together with a Rec row that has it. The row above has no UnitsNbr,
    // so the 3 offered later can come only from WebImportLastSet.
    WriteIni(QStringLiteral("LastValues"), QStringLiteral("WebImportLastId"), QStringLiteral("42"), ConfigFile);
    WriteIni(QStringLiteral("LastValues"), QStringLiteral("WebImportLastTitle"), QStringLiteral("The set"), ConfigFile);
    WriteIni(QStringLiteral("LastValues"), QStringLiteral("WebImportLastSet"), QStringLiteral("3"), ConfigFile);
    const ImportRecWebResult r = run(true, QStringLiteral("Disc title"), [](QDialog &d) {
        // ASSERT leaves only this script; the expectations after run() are still reached.
        ASSERT_TRUE(option(d, 2)->isEnabled());
        option(d, 2)->click();
        EXPECT_EQ(box(d, "txtTitle")->text(), QStringLiteral("The set"));
        EXPECT_EQ(box(d, "txtDisc(1)")->text(), QStringLiteral("3"));
        box(d, "txtDisc(0)")->setText(QStringLiteral("2"));
        ok(d)->click();
    });
    EXPECT_EQ(r.Action, 1);
    EXPECT_EQ(r.RetId, 42);
    EXPECT_EQ(r.DiscNbr, 2);
    EXPECT_EQ(r.DiscTot, 3);
}

TEST_F(ImportDialog, WithoutADiscSetOnlyTheTitleCounts)
{
    // A last id that names no recording (any more) is not offered either.
    for (const char *id : {"0", "x", "42"}) {
        // "0" and "x" give no usable id, and 42 has no row because this test inserts none.
        WriteIni(QStringLiteral("LastValues"), QStringLiteral("WebImportLastId"), QString::fromLatin1(id), ConfigFile);
        const ImportRecWebResult r = run(false, QStringLiteral("Found"), [](QDialog &d) {
            EXPECT_FALSE(d.findChild<QWidget *>(QStringLiteral("picHidden"))->isVisibleTo(&d));
            EXPECT_FALSE(option(d, 2)->isEnabled());
            ASSERT_TRUE(ok(d)->isEnabled());
            ok(d)->click();
        });
        EXPECT_TRUE(r.RetBool);
        EXPECT_EQ(r.DiscTot, 0);
        EXPECT_EQ(last("WebImportLastSet"), QStringLiteral("0"));
    }
}

TEST_F(ImportDialog, UpdateExistingTakesTheRecordingChosenInThePicker)
{
    cn.exec(QStringLiteral("INSERT INTO Rec (RecID, RecTitle, UnitsNbr) VALUES (7, 'Chosen', 3)"));
    // Nothing hands this object to the dialog; it has to be alive during both runs to receive
    // their picker requests.
    PickerWindows windows;
    windows.answer = ChooseItemResult{7, QStringLiteral("Chosen"), {}};
    const ImportRecWebResult r = run(true, QStringLiteral("Found"), [](QDialog &d) {
        ASSERT_TRUE(option(d, 1)->isEnabled());
        option(d, 1)->click();
        EXPECT_EQ(box(d, "txtTitle")->text(), QStringLiteral("Chosen"));
        EXPECT_EQ(box(d, "txtDisc(1)")->text(), QStringLiteral("3")); // the recording's units
        EXPECT_FALSE(ok(d)->isEnabled());                             // the disc number is still to give
        box(d, "txtDisc(0)")->setText(QStringLiteral("2"));
        test::WidgetFinder::snapshot(d, QStringLiteral("frmImportRecWeb-update.png"));
        ok(d)->click();
    });
    // Asserted, not expected, because asked[0] is read next.
    ASSERT_EQ(windows.asked.size(), 1);
    EXPECT_EQ(windows.asked[0].Tipo, QStringLiteral("Rec"));
    EXPECT_TRUE(windows.asked[0].OnlyRecTitle);
    EXPECT_EQ(r.Action, 1);
    EXPECT_EQ(r.RetId, 7);
    EXPECT_EQ(r.DiscNbr, 2);
    EXPECT_EQ(r.DiscTot, 3);

    // Cancelling the picker goes back to a new recording, title unchanged.
    windows.answer = ChooseItemResult{};
    // Without a disc set the title alone enables OK, so the click can show which action is left
    // after the cancelled pick.
    const ImportRecWebResult cancelled = run(false, QStringLiteral("Found"), [](QDialog &d) {
        option(d, 1)->click();
        EXPECT_TRUE(option(d, 0)->isChecked());
        EXPECT_EQ(box(d, "txtTitle")->text(), QStringLiteral("Found"));
        ok(d)->click();
    });
    EXPECT_EQ(cancelled.Action, 0);
    EXPECT_EQ(cancelled.RetId, 0);
}

// Closing instead of pressing OK leaves RetBool false and the title key unwritten, which ReadIni
// gives back as an empty string.
TEST_F(ImportDialog, CloseWritesNothing)
{
    const ImportRecWebResult r = run(true, QStringLiteral("Found"), [](QDialog &d) { d.close(); });
    EXPECT_FALSE(r.RetBool);
    EXPECT_EQ(last("WebImportLastTitle"), QString());
}

} // namespace
