/*
 * Drives the web link list of a card through the card's own commands, from New_Web and Edit_Web to
 * Remove_Web and OpenWeb. A test first stores an owner, and sometimes its links, then opens the
 * panel, which reads them into the list named LV6. Scripts for the editor window and answers for
 * message boxes are set up before the command that needs them, because the command brings those
 * windows up itself. Results are then read from the list, the Web table, the recorded messages and
 * the faked desktop.
 */
#include "attachmentscardtest.h"

#include "attachments/webstore.h"
#include "card/ui/cardlistview.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vl::test {
namespace {

class CardWebTest : public AttachmentsCardTest
{
protected:
    // Stores a link directly, without the editor window. Call it before openPanel so that the
    // panel finds the row when it loads; the result is the id that LoadLink takes.
    qint32 addLink(qint32 owner, const QString &kind, const QString &alias, const QString &url)
    {
        return WebStore(cn).InsertLink(owner, kind, alias, url);
    }
    // The first column's title carries the row count, as in "Alias (1)", so comparing it also
    // shows that the title was refreshed after a change.
    QString header(CardListView *list) { return list->model()->headerData(0, Qt::Horizontal).toString(); }
};

TEST_F(CardWebTest, AddsALinkWhoseUrlHoldsAHashAndOpensItWhole)
{
    const qint32 pfr = addPerformer(QStringLiteral("Gould"));
    frmItem *card = openPanel(pfr, QStringLiteral("Pfr"), CardCommand::LoadWeb);
    CardListView *list = lv(*card, QStringLiteral("LV6"));
    EXPECT_EQ(header(list), QStringLiteral("Alias (0)"));
    const QString url = QStringLiteral("https://example.org/notes#track-2");
    modals->on(QStringLiteral("frmNewWeb"), [&](QDialog &d) {
        EXPECT_FALSE(button(d, QStringLiteral("cmdArr(0)"))->isEnabled());
        type(d, QStringLiteral("txtArr(0)"), QStringLiteral("Liner notes"));
        // The two leading blanks must not reach the stored address: the checks below compare with
        // url, which has none.
        type(d, QStringLiteral("txtArr(1)"), QStringLiteral("  ") + url);
        snapshot(d, u"frmNewWeb.png"_s);
        click(d, QStringLiteral("cmdArr(0)"));
    });
    run(*card, CardCommand::New_Web);
    // An assertion, not an expectation, because the lines below read row 0.
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(header(list), QStringLiteral("Alias (1)"));
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("Liner notes"));
    // The address travels in the row's tag and has to come back with its "#track-2", so a "#" in
    // the address must not be taken for the end of it.
    EXPECT_EQ(webUrlFromTag(list->model()->index(0, 0).data(LvTagRole).toString()), url);

    selectRows(list, {0});
    snapshot(*card, u"frmItem-web.png"_s);
    EXPECT_TRUE(card->cardState().hasSelectedWebLink);
    // OpenWeb works on the selected row, hence the selection above.
    run(*card, CardCommand::OpenWeb);
    ASSERT_EQ(desktopFake.opened.size(), 1);
    EXPECT_EQ(desktopFake.opened.first().toString(), url);
}

TEST_F(CardWebTest, CancellingANewLinkAddsNothing)
{
    const qint32 pfr = addPerformer(QStringLiteral("Gould"));
    frmItem *card = openPanel(pfr, QStringLiteral("Pfr"), CardCommand::LoadWeb);
    modals->on(QStringLiteral("frmNewWeb"), [](QDialog &d) {
        type(d, QStringLiteral("txtArr(0)"), QStringLiteral("x"));
        // Both boxes hold text, so it is the Cancel button and not a missing input that keeps the
        // table empty.
        type(d, QStringLiteral("txtArr(1)"), QStringLiteral("x.org"));
        click(d, QStringLiteral("cmdArr(1)"));
    });
    run(*card, CardCommand::New_Web);
    EXPECT_EQ(count(QStringLiteral("Web")), 0);
}

TEST_F(CardWebTest, SaveNeedsTextInBothBoxesAndAChangeInEither)
{
    const qint32 cps = addComposer(QStringLiteral("Bach"));
    const qint32 id = addLink(cps, QStringLiteral("Cps"), QStringLiteral("Home"), QStringLiteral("https://a.org"));
    frmItem *card = openPanel(cps, QStringLiteral("Cps"), CardCommand::LoadWeb);
    CardListView *list = lv(*card, QStringLiteral("LV6"));
    selectRows(list, {0});
    modals->on(QStringLiteral("frmNewWeb"), [&](QDialog &d) {
        QPushButton *save = button(d, QStringLiteral("cmdArr(0)"));
        EXPECT_EQ(box(d, QStringLiteral("txtArr(1)"))->text(), QStringLiteral("https://a.org"));
        // Both boxes are filled here, but nothing differs from the stored link yet.
        EXPECT_FALSE(save->isEnabled());
        type(d, QStringLiteral("txtArr(0)"), QStringLiteral("Start"));
        EXPECT_TRUE(save->isEnabled());
        // The address is changed and then put back, which leaves the alias as the one difference.
        type(d, QStringLiteral("txtArr(1)"), QStringLiteral("https://b.org"));
        type(d, QStringLiteral("txtArr(1)"), QStringLiteral("https://a.org"));
        // The alias still differs from what the window opened with.
        EXPECT_TRUE(save->isEnabled());
        // Blanks alone count as an empty box, even though the text differs from the stored
        // address.
        type(d, QStringLiteral("txtArr(1)"), QStringLiteral("   "));
        EXPECT_FALSE(save->isEnabled());
        type(d, QStringLiteral("txtArr(1)"), QStringLiteral("https://c.org/#x"));
        click(d, QStringLiteral("cmdArr(0)"));
    });
    run(*card, CardCommand::Edit_Web);
    const WebLinkRow row = WebStore(cn).LoadLink(id);
    EXPECT_EQ(row.alias, QStringLiteral("Start"));
    EXPECT_EQ(row.url, QStringLiteral("https://c.org/#x"));
    // Reloaded and the link selected again.
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("Start"));
    EXPECT_TRUE(list->hasSelection());
}

TEST_F(CardWebTest, AnOverlongUrlIsRefusedAndTheEditorStaysOpen)
{
    const qint32 cps = addComposer(QStringLiteral("Bach"));
    frmItem *card = openPanel(cps, QStringLiteral("Cps"), CardCommand::LoadWeb);
    // Filled in by the script and checked after the command, when the window is gone.
    bool stillOpen = false;
    ui->answerMessage(MsgResult::Ok);
    modals->on(QStringLiteral("frmNewWeb"), [&](QDialog &d) {
        type(d, QStringLiteral("txtArr(0)"), QStringLiteral("Long"));
        // 14 characters of prefix and 250 of "p" make 264, which is over the limit of 250 that the
        // message names. The text is set in one go instead of being typed.
        box(d, QStringLiteral("txtArr(1)"))->setText(QStringLiteral("https://x.org/") + QString(250, QLatin1Char('p')));
        click(d, QStringLiteral("cmdArr(0)"));
        stillOpen = d.isVisible();
    });
    run(*card, CardCommand::New_Web);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(count(QStringLiteral("Web")), 0);
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().first().contains(QStringLiteral("longer than 250")));
}

TEST_F(CardWebTest, RemovesTheSelectedLinksAfterAsking)
{
    const qint32 cps = addComposer(QStringLiteral("Bach"));
    // Gives L0 to L3 in rows 0 to 3. Removing rows 0, 1 and 3 must leave L2, so a removal that
    // loses its place as rows disappear would show.
    for (int i = 0; i < 4; ++i)
        addLink(cps, QStringLiteral("Cps"), QStringLiteral("L%1").arg(i), QStringLiteral("x.org"));
    frmItem *card = openPanel(cps, QStringLiteral("Cps"), CardCommand::LoadWeb);
    CardListView *list = lv(*card, QStringLiteral("LV6"));
    selectRows(list, {0, 1, 3});
    // After a refusal the rows stay, and so must the selection: the second Remove_Web runs without
    // selecting again.
    ui->answerMessage(MsgResult::Cancel);
    run(*card, CardCommand::Remove_Web);
    EXPECT_EQ(count(QStringLiteral("Web")), 4);
    ui->answerMessage(MsgResult::Ok);
    run(*card, CardCommand::Remove_Web);
    EXPECT_EQ(count(QStringLiteral("Web")), 1);
    EXPECT_EQ(header(list), QStringLiteral("Alias (1)"));
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("L2"));
}

TEST_F(CardWebTest, ScriptLinksAreRefusedByTheShell)
{
    const qint32 cps = addComposer(QStringLiteral("Bach"));
    // The two links load in the order they are stored, so "Bad" is row 0 and "Host" is row 1.
    addLink(cps, QStringLiteral("Cps"), QStringLiteral("Bad"), QStringLiteral("javascript:alert(1)"));
    addLink(cps, QStringLiteral("Cps"), QStringLiteral("Host"), QStringLiteral("www.example.org"));
    frmItem *card = openPanel(cps, QStringLiteral("Cps"), CardCommand::LoadWeb);
    CardListView *list = lv(*card, QStringLiteral("LV6"));
    selectRows(list, {0});
    // Answers the one message that the refused link brings up.
    ui->answerMessage(MsgResult::Ok);
    run(*card, CardCommand::OpenWeb);
    EXPECT_TRUE(desktopFake.opened.isEmpty());
    EXPECT_EQ(ui->messages().size(), 1);
    selectRows(list, {1});
    run(*card, CardCommand::OpenWeb);
    ASSERT_EQ(desktopFake.opened.size(), 1);
    EXPECT_EQ(desktopFake.opened.first().toString(), QStringLiteral("http://www.example.org"));
}

} // namespace
} // namespace vl::test
