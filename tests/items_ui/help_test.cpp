/*
 * Opens each editor window of the table and checks that its Help button and F1 lead to the same
 * help page, the one of the expected context. The windows are modal, so what to do in them is
 * registered with onModal before the call that opens them. The pages seen are kept in locals and
 * compared once the window has gone.
 */
#include "editortest.h"

#include "core/helpcontexts.h"
#include "items/cmit.h"
#include "core/itemkind.h"
#include "items/ui/frmnewrelations.h"
#include "support/helpprobe.h"

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

struct EditorHelpCase
{
    const char *name;
    qint16 kind;        // opened through the item services; 0: the relations editor
    const char *window; // the window whose Help button is pressed
    const char *helpButton;
    qint32 contextId;
};

const EditorHelpCase editorHelpCases[] = {
    {"Composer", ItemKind::Composer, "frmNewCps_Pfr", "cmdArr(3)", HelpContext::Composer},
    {"Performer", ItemKind::Performer, "frmNewCps_Pfr", "cmdArr(3)", HelpContext::Performer},
    {"ComposerListSearch", ItemKind::Composer, "frmSearchCps_Pfr", "cmdArr(3)", HelpContext::Composer},
    {"PerformerListSearch", ItemKind::Performer, "frmSearchCps_Pfr", "cmdArr(3)", HelpContext::Performer},
    {"CustomItem", ItemKind::Custom, "frmNewUserDef", "cmdArr(2)", HelpContext::CustomItemEditor},
    {"Label", ItemKind::Label, "frmNewLabel", "cmdArr(4)", HelpContext::LabelEditor},
    {"Relations", 0, "frmNewRelations", "cmdArr(2)", HelpContext::RelationsEditor},
};

class EditorHelpTest : public test::EditorTest, public ::testing::WithParamInterface<EditorHelpCase>
{
protected:
    test::HelpProbe help;
};

TEST_P(EditorHelpTest, HelpButtonAndF1OpenTheWindowsPage)
{
    const EditorHelpCase &c = GetParam();
    const QString window = QString::fromLatin1(c.window);
    const QString expected = helpPage(c.contextId);
    QString byButton, byKey;
    bool stillOpen = false;
    // Help is closed after each reading; otherwise the page left by the button could pass for the
    // one F1 should open.
    const auto pressHelp = [&](QDialog &d) {
        click(d, QString::fromLatin1(c.helpButton));
        byButton = test::HelpProbe::shownPage();
        stillOpen = d.isVisible();
        test::HelpProbe::closeHelp();
        QTest::keyClick(&d, Qt::Key_F1);
        byKey = test::HelpProbe::shownPage();
        test::HelpProbe::closeHelp();
    };
    // The search window opens from inside the composer or performer editor, so a first handler
    // presses that editor's button 0 and pressHelp then waits for the window this brings up.
    if (window == QLatin1String("frmSearchCps_Pfr"))
        onModal(u"frmNewCps_Pfr"_s, [](QDialog &d) { click(d, u"cmdArr(0)"_s); });
    onModal(window, pressHelp);

    if (c.kind) {
        CMIT(cn, folders()).AggiungiItem(c.kind, false);
    } else {
        // Kind 0 has no item service to go through, so the window is given its item by hand before
        // it runs.
        frmNewRelations f;
        f.Id = addCustom(u"Wigmore Hall"_s);
        f.Tipo = u"UserDef"_s;
        f.Nome = u"Wigmore Hall"_s;
        f.runModal();
    }
    EXPECT_EQ(byButton, expected);
    EXPECT_EQ(byKey, expected);
    EXPECT_TRUE(stillOpen) << "Help leaves the window open";
}

INSTANTIATE_TEST_SUITE_P(Editors, EditorHelpTest, ::testing::ValuesIn(editorHelpCases),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

} // namespace
