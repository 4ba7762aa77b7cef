// The editors that drop what was typed when they are closed other than by their own buttons: the composer and
// performer editor, the custom item editor, the label editor and the settings. Each is closed every way a
// person or the system closes it, in the assembled program: no question comes, nothing typed reaches the
// catalogue or the settings file, and the program's end completes.

#include "app/programendfixture.h"

#include <QLineEdit>
#include <QTabBar>

namespace vl::test {
namespace {

struct DroppingEditor
{
    const char *name;
    const char *menuItem; // how the person opens it
    const char *within;   // the command of the first window that opens the editor, if any
    const char *editor;   // its object name
    int tab;              // the tab the box is on (-1: no tab strip)
    const char *box;      // the box typed into
    bool escCloses;       // Esc closes it as its close box does; otherwise no button answers Esc
    const char *stored;   // counts what was typed in the catalogue (null: looked for in the settings file)
};

const DroppingEditor droppingEditors[] = {
    {"Composer", "mnuFileCps", nullptr, "frmNewCps_Pfr", -1, "txtArr(0)", false,
     "SELECT count(*) FROM Cps WHERE CpsLname = 'Typed before the close'"},
    {"Performer", "mnuFilePfr", nullptr, "frmNewCps_Pfr", -1, "txtArr(0)", false,
     "SELECT count(*) FROM Pfr WHERE PfrLname = 'Typed before the close'"},
    {"CustomItem", "mnuFileUser", nullptr, "frmNewUserDef", -1, "txtName", true,
     "SELECT count(*) FROM UserDef WHERE UserDefTitle = 'Typed before the close'"},
    {"Label", "mnuManageLabels", "mnuManageNew", "frmNewLabel", -1, "txtArr(0)", false,
     "SELECT count(*) FROM Labels WHERE LabelName = 'Typed before the close'"},
    {"Settings", "mnuToolsSettings", nullptr, "frmSettings", 4, "txtFreeDb", true, nullptr},
};

// The close box and Esc close the editor, and the program is ended afterwards; the end requests close it
// themselves.
enum class Way { CloseBox, Esc, Sigterm, CloseMainWindow };

struct DropCase
{
    const DroppingEditor *editor;
    Way way;
};

class DroppedEditsTest : public ProgramEndFixture, public ::testing::WithParamInterface<DropCase>
{
protected:
    static constexpr const char *Typed = "Typed before the close";
    enum class Step { Open, Closing, Ending, Done };

    // Each press runs apart from the watch, so the watch goes on in the loop the press opens.
    static void later(QWidget *context, std::function<void()> f) { QTimer::singleShot(0, context, std::move(f)); }
    static void typeInto(QWidget &editor, const DroppingEditor &e)
    {
        if (e.tab >= 0) {
            auto *tabs = editor.findChild<QTabBar *>(QStringLiteral("TS"));
            ASSERT_TRUE(tabs);
            WindowInput::click(tabs, Qt::LeftButton, {}, tabs->tabRect(e.tab).center());
        }
        WindowInput::typeInto(editor, QString::fromLatin1(e.box), QString::fromLatin1(Typed));
        auto *line = editor.findChild<QLineEdit *>(QString::fromLatin1(e.box));
        ASSERT_TRUE(line);
        ASSERT_EQ(line->text(), QString::fromLatin1(Typed));
    }

    // The person opens the editor, types, and closes it the case's way; then the program is asked to end.
    void watch()
    {
        const DropCase &c = GetParam();
        QWidget *modal = QApplication::activeModalWidget();
        switch (step) {
        case Step::Open:
            if (modal && modal->objectName() == QLatin1String(c.editor->editor))
                typeAndClose(*modal);
            else if (modal && c.editor->within && !withinAsked)
                openWithin(*modal);
            break;
        case Step::Closing:
            if (!editor || !editor->isVisible()) {
                step = Step::Ending;
            } else if (c.way == Way::Esc && ++ticksAfterEsc == 20) {
                // Esc where no button answers it: the editor stays; its close box closes it.
                keptByEsc = true;
                QWidget *kept = editor;
                later(kept, [kept] { WindowInput::closeBox(kept); });
            }
            break;
        case Step::Ending:
            // What opened the editor (the label manager) goes with the end.
            askToEnd(ProgramEndRequest::Sigterm, frame);
            step = Step::Done;
            break;
        case Step::Done:
            break;
        }
    }
    void typeAndClose(QWidget &modal)
    {
        const DropCase &c = GetParam();
        editor = &modal;
        typeInto(modal, *c.editor);
        QWidget *w = &modal;
        switch (c.way) {
        case Way::CloseBox:
            later(w, [w] { WindowInput::closeBox(w); });
            step = Step::Closing;
            break;
        case Way::Esc:
            later(w, [w] { WindowInput::keyToWindow(w, Qt::Key_Escape); });
            step = Step::Closing;
            break;
        case Way::Sigterm:
        case Way::CloseMainWindow:
            askToEnd(c.way == Way::Sigterm ? ProgramEndRequest::Sigterm : ProgramEndRequest::CloseMainWindow, frame);
            step = Step::Done;
            break;
        }
    }
    void openWithin(QWidget &modal)
    {
        withinAsked = true;
        QAction *command = modal.findChild<QAction *>(QString::fromLatin1(GetParam().editor->within));
        ASSERT_TRUE(command);
        later(&modal, [command] { command->trigger(); });
    }

    Step step = Step::Open;
    QPointer<QWidget> editor;
    bool withinAsked = false;
    int ticksAfterEsc = 0;
    bool keptByEsc = false;
};

TEST_P(DroppedEditsTest, NothingTypedIsAskedAboutOrKept)
{
    const DropCase &c = GetParam();
    const DroppingEditor &e = *c.editor;
    const bool ended = runProgram([&] { chooseCommand(e.menuItem); }, [this] { watch(); });
    ASSERT_TRUE(ended) << "the program did not end";
    EXPECT_EQ(step, Step::Done) << "the editor did not open or close";
    if (c.way == Way::Esc) {
        EXPECT_EQ(keptByEsc, !e.escCloses);
    }
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    EXPECT_EQ(ui.unexpected(), 0);
    expectAnOrdinaryEnd();
    if (e.stored) {
        EXPECT_EQ(countInSaved(QString::fromLatin1(e.stored)), 0);
    }
    EXPECT_FALSE(configText().contains(QLatin1String(Typed)));
}

std::vector<DropCase> dropCases()
{
    std::vector<DropCase> cases;
    for (const DroppingEditor &e : droppingEditors)
        for (Way way : {Way::CloseBox, Way::Esc, Way::Sigterm, Way::CloseMainWindow})
            cases.push_back({&e, way});
    return cases;
}

std::string dropCaseName(const ::testing::TestParamInfo<DropCase> &info)
{
    static const char *const ways[] = {"CloseBox", "Esc", "Sigterm", "Close"};
    return std::string(info.param.editor->name) + ways[int(info.param.way)];
}

INSTANTIATE_TEST_SUITE_P(Editors, DroppedEditsTest, ::testing::ValuesIn(dropCases()), dropCaseName);

} // namespace
} // namespace vl::test
