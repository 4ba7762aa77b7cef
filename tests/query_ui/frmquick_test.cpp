/*
 * Plays the user in the modal quick search dialog: pick a kind, type a text, start the search,
 * then choose a row or leave. The script given to run() works the open dialog, and the returned
 * RetId and Tipo are checked afterwards; 0 and an empty string mean that nothing was chosen.
 * Picking a kind empties the text, so scripts pick first and type second.
 */
#include "core/helpcontexts.h"
#include "core/ui/help.h"
#include "core/ui/itemlistview.h"
#include "query/ui/frmquick.h"
#include "support/itemtestdata.h"
#include "support/modalscripts.h"
#include "support/qtprinters.h"
#include "support/widgetfinder.h"

#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

class QuickTest : public ItemTest, protected WidgetFinder
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        // Both composers start with "Bac", so "bac" finds two cards and "bach" just this one.
        bach = addComposer(QStringLiteral("Bach"), QStringLiteral("Johann Sebastian"), QStringLiteral("1685-1750"));
        addComposer(QStringLiteral("Bacewicz"), QStringLiteral("Grażyna"));
        // Given 0 in place of a label id; the recording must be found all the same.
        rec = addRecording(QStringLiteral("Goldberg Variations"), 0, 1);
    }

    // Registers the script first, since openQuickSearch blocks until the dialog is over.
    QuickSearchResult run(ModalScripts::Script script)
    {
        ModalScripts scripts;
        scripts.on(QStringLiteral("frmQuick"), std::move(script));
        return openQuickSearch(nullptr);
    }

    static QComboBox *ic(QDialog &d) { return child<QComboBox>(d, QStringLiteral("IC")); }
    static ItemListView *lv(QDialog &d) { return child<ItemListView>(d, QStringLiteral("LV")); }
    static QPushButton *start(QDialog &d) { return button(d, QStringLiteral("cmdStart")); }
    static QPushButton *ok(QDialog &d) { return button(d, QStringLiteral("cmdArr(1)")); }
    // QComboBox emits activated() when a user picks an entry, not when code sets the index, so the
    // signal is emitted by hand.
    static void pick(QDialog &d, int kind)
    {
        ic(d)->setCurrentIndex(kind);
        emit ic(d)->activated(kind);
    }
    static QStringList rows(QDialog &d)
    {
        QStringList out;
        for (int r = 0; r < lv(d)->count(); ++r)
            out << lv(d)->listModel()->row(r).text(0);
        return out;
    }

    qint32 bach = 0, rec = 0;
};

TEST_F(QuickTest, StartNeedsAKindAndThreeCharacters)
{
    run([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral(" Quick search"));
        EXPECT_EQ(ic(d)->count(), 4);
        box(d, QStringLiteral("txtString"))->setText(QStringLiteral("Bach"));
        EXPECT_FALSE(start(d)->isEnabled()); // no kind yet
        pick(d, 0);
        EXPECT_EQ(box(d, QStringLiteral("txtString"))->text(), QString()); // picking a kind empties the text
        // Three characters are needed after trimming: " ba " leaves two, while the blank inside "a
        // c" counts. "%%%" is taken as three ordinary characters. The cases run in one dialog, so
        // the last one also shows the button going off again.
        const struct
        {
            const char *text;
            bool enabled;
        } cases[] = {{"ba", false}, {" ba ", false}, {"bac", true}, {"a c", true}, {"%%%", true}, {"", false}};
        for (const auto &c : cases) {
            box(d, QStringLiteral("txtString"))->setText(QString::fromLatin1(c.text));
            EXPECT_EQ(start(d)->isEnabled(), c.enabled) << c.text;
        }
        EXPECT_FALSE(ok(d)->isEnabled());
    });
}

TEST_F(QuickTest, ASearchListsTheCardsFoundAndOpensTheChosenOne)
{
    const QuickSearchResult r = run([](QDialog &d) {
        pick(d, 0);
        box(d, QStringLiteral("txtString"))->setText(QStringLiteral("bac"));
        // Return in the text box must run the search and leave the dialog open, which is checked
        // below.
        QTest::keyClick(box(d, QStringLiteral("txtString")), Qt::Key_Return); // Enter searches
        EXPECT_EQ(rows(d), (QStringList{QStringLiteral("Bacewicz Grażyna"), QStringLiteral("Bach Johann Sebastian")}));
        EXPECT_EQ(lv(d)->listModel()->headerText(0), QStringLiteral("Found 2 items"));
        EXPECT_EQ(lv(d)->listModel()->row(1).text(1), QStringLiteral("1685-1750"));
        EXPECT_TRUE(d.isVisible());
        // Selects a card before the next search, which has to replace the list together with this
        // choice.
        lv(d)->selectRow(1);
        snapshot(d, QStringLiteral("frmQuick.png"));

        box(d, QStringLiteral("txtString"))->setText(QStringLiteral("xyz"));
        start(d)->click();
        // An empty result still has one row, the notice itself, so the number of hits is read from
        // the header and not from the row count.
        EXPECT_EQ(rows(d), QStringList{QStringLiteral("No match")});
        EXPECT_EQ(lv(d)->listModel()->headerText(0), QStringLiteral("Found 0 items"));
        lv(d)->selectRow(0);
        ok(d)->click(); // the "No match" row opens nothing
        EXPECT_TRUE(d.isVisible());

        box(d, QStringLiteral("txtString"))->setText(QStringLiteral("bach"));
        start(d)->click();
        EXPECT_EQ(lv(d)->listModel()->headerText(0), QStringLiteral("Found 1 items"));
        // The list has just been refilled; laying it out now gives the cell a real place for the
        // clicks.
        lv(d)->doItemsLayout();
        const QRect cell = lv(d)->visualRect(lv(d)->listModel()->index(0, 0));
        QTest::mouseClick(lv(d)->viewport(), Qt::LeftButton, {}, cell.center()); // a double-click starts with a click
        QTest::mouseDClick(lv(d)->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(r.RetId, bach);
    // The id alone does not say which kind of card to open, so the kind comes back with it.
    EXPECT_EQ(r.Tipo, QStringLiteral("Cps"));
}

TEST_F(QuickTest, RecordingsAndTheWaysOutWithoutAChoice)
{
    const QuickSearchResult chosen = run([](QDialog &d) {
        pick(d, 2);
        box(d, QStringLiteral("txtString"))->setText(QStringLiteral("Goldberg"));
        start(d)->click();
        lv(d)->selectRow(0);
        ok(d)->click();
    });
    EXPECT_EQ(chosen.RetId, rec);
    EXPECT_EQ(chosen.Tipo, QStringLiteral("Rec"));

    // Way 0 leaves by the button, way 1 by closing the window. In both a card is selected at that
    // moment, and it still must not be returned.
    for (int way = 0; way < 2; ++way) {
        const QuickSearchResult r = run([way](QDialog &d) {
            pick(d, 0);
            box(d, QStringLiteral("txtString"))->setText(QStringLiteral("bach"));
            start(d)->click();
            lv(d)->selectRow(0);
            QTest::keyClick(&d, Qt::Key_Escape); // no button answers to Esc
            EXPECT_TRUE(d.isVisible());
            if (way == 0)
                button(d, QStringLiteral("cmdArr(0)"))->click();
            else
                d.close();
        });
        EXPECT_EQ(r.RetId, 0) << way;
        EXPECT_EQ(r.Tipo, QString()) << way;
    }
}

TEST_F(QuickTest, AFailingSearchSaysSoAndHelpOpensItsTopic)
{
    run([this](QDialog &d) {
        EXPECT_EQ(helpContextIdOf(&d), HelpContext::QuickSearch);
        // Dropped while the dialog is open, so that the search for kind 3 fails when it runs.
        cn.exec(QStringLiteral("DROP TABLE UserDef"));
        pick(d, 3);
        box(d, QStringLiteral("txtString"))->setText(QStringLiteral("abc"));
        start(d)->click();
        // A failure must not look like an empty result: there is no "No match" row and no "Found 0
        // items".
        EXPECT_EQ(lv(d)->count(), 0);
        EXPECT_EQ(lv(d)->listModel()->headerText(0), QString());
    });
    ASSERT_EQ(ui->messages().size(), 1);
    // Just the start is compared, because the error's number and text come from the database.
    EXPECT_TRUE(ui->messages().first().startsWith(QStringLiteral("The search could not be run.\r\nDatabase error #")));
}

} // namespace
} // namespace vl::test
