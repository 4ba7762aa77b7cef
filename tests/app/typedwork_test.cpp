// Typed work at the program's end: each editor whose rules ask about unsaved work asks on the way out, and the
// person's answer holds; a kept editor stays the person's until they close it, and the end goes on then.

#include "app/programendfixture.h"
#include "platform/ui/qtinteractive.h"
#include "support/windowinput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTabBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace vl::test {
namespace {

using End = ProgramEndRequest;
// ---- Typed work: each editor asks its own question on the way out, and the person's answer holds. The
// question is the person's, and so is the answer: Cancel keeps the editor open, unasked again, until the person
// closes it (and saves this time); then the program ends.

enum class Answer { Cancel, Yes, No };

struct TypedEditor
{
    const char *name;
    const char *menuItem, *card, *panel; // how the person opens it
    const char *within;                  // the command of the first window that opens the editor, if any
    const char *editor;                  // its object name
    int tab;                             // the tab the box is on (-1: no tab strip)
    const char *box;                     // the box typed into
    const char *savedCount;              // counts what Yes saved (null: the settings file holds it)
};

const TypedEditor typedEditors[] = {
    {"Document", "mnuCardDocAdd", "Cps", "mnuShowDoc", nullptr, "frmRTB", -1, "RTB",
     "SELECT count(*) FROM Cards WHERE CardTitle = 'Closing notes'"},
    {"Recording", "mnuFileRec", nullptr, nullptr, nullptr, "frmRec", -1, "txt1Arr(0)",
     "SELECT count(*) FROM Rec WHERE RecTitle = 'Typed before the end'"},
    {"Work", "mnuCardCompManageAdd", "Cps", "mnuShowComp", nullptr, "frmNewComposition", -1, "txtArr(0)",
     "SELECT count(*) FROM Compositions WHERE CompTitle = 'Typed before the end'"},
};

struct TypedCase
{
    const TypedEditor *editor;
    Answer answer;
    End end;
};

void PrintTo(const TypedCase &c, std::ostream *os)
{
    *os << c.editor->name;
}

class TypedWorkTest : public ProgramEndFixture, public ::testing::WithParamInterface<TypedCase>
{
protected:
    static constexpr const char *Typed = "Typed before the end";

    static bool isSaveQuestion(QWidget *modal)
    {
        auto *box = qobject_cast<QMessageBox *>(modal);
        return box && box->text().contains(QStringLiteral("save the"));
    }
    // Each press runs apart from the watch, so the watch goes on in the loop the press opens.
    static void later(QWidget *context, std::function<void()> f) { QTimer::singleShot(0, context, std::move(f)); }
    static void typeInto(QWidget &editor, const TypedEditor &e)
    {
        if (e.tab >= 0) {
            auto *tabs = editor.findChild<QTabBar *>(QStringLiteral("TS"));
            ASSERT_TRUE(tabs);
            WindowInput::click(tabs, Qt::LeftButton, {}, tabs->tabRect(e.tab).center());
        }
        const QString text = QString::fromLatin1(Typed);
        if (auto *line = editor.findChild<QLineEdit *>(QString::fromLatin1(e.box))) {
            WindowInput::typeInto(editor, QString::fromLatin1(e.box), text);
            ASSERT_EQ(line->text(), text);
        } else {
            auto *rich = editor.findChild<QWidget *>(QString::fromLatin1(e.box));
            ASSERT_TRUE(rich);
            WindowInput::type(rich, text);
        }
    }
};

TEST_P(TypedWorkTest, TheEditorAsksAndTheAnswerHolds)
{
    const TypedCase &c = GetParam();
    const TypedEditor &e = *c.editor;
    QtInteractive realDialogs(QStringLiteral("Velloran"));
    enum class Step { Open, Question, KeepWorking, Closing, Saving, Done } step = Step::Open;
    bool withinAsked = false;
    int questions = 0, ticksKept = 0;
    bool askedWhileKept = false;
    const bool ended = runProgram(
        [&] { chooseCommand(e.menuItem, e.card, e.panel); },
        [&] {
            QWidget *modal = QApplication::activeModalWidget();
            switch (step) {
            case Step::Open:
                if (!modal)
                    break;
                if (modal->objectName() == QLatin1String(e.editor)) {
                    typeInto(*modal, e);
                    setInteractive(&realDialogs); // the question as a person sees it
                    askToEnd(c.end, frame);
                    step = Step::Question;
                } else if (e.within && !withinAsked) {
                    withinAsked = true;
                    QAction *command = modal->findChild<QAction *>(QString::fromLatin1(e.within));
                    ASSERT_TRUE(command);
                    later(modal, [command] { command->trigger(); });
                }
                break;
            case Step::Question:
                if (!isSaveQuestion(modal))
                    break;
                ++questions;
                {
                    auto *box = qobject_cast<QMessageBox *>(modal);
                    QAbstractButton *button = box->button(c.answer == Answer::Yes  ? QMessageBox::Yes
                                                          : c.answer == Answer::No ? QMessageBox::No
                                                                                   : QMessageBox::Cancel);
                    ASSERT_TRUE(button);
                    later(box, [button] { WindowInput::click(button); });
                }
                step = c.answer == Answer::Yes ? Step::Saving : c.answer == Answer::No ? Step::Done : Step::KeepWorking;
                break;
            case Step::Saving:
                // A new document asks for its title; the others are saved by now.
                if (modal && modal->objectName() == QLatin1String("frmInputBox")) {
                    WindowInput::typeInto(*modal, QStringLiteral("txtInput"), QStringLiteral("Closing notes"));
                    QAbstractButton *ok = modal->findChild<QAbstractButton *>(QStringLiteral("cmdOK"));
                    later(modal, [ok] { WindowInput::click(ok); });
                    step = Step::Done;
                }
                break;
            case Step::KeepWorking:
                askedWhileKept = askedWhileKept || isSaveQuestion(modal);
                if (modal && modal->objectName() == QLatin1String(e.editor) && ++ticksKept == 20) {
                    // The person closes it by its close box later, and saves this time.
                    later(modal, [modal] { WindowInput::closeBox(modal); });
                    step = Step::Closing;
                }
                break;
            case Step::Closing:
                if (isSaveQuestion(modal)) {
                    QAbstractButton *yes = qobject_cast<QMessageBox *>(modal)->button(QMessageBox::Yes);
                    later(modal, [yes] { WindowInput::click(yes); });
                    step = Step::Saving;
                }
                break;
            case Step::Done:
                break;
            }
        });
    setInteractive(&ui);
    ASSERT_TRUE(ended) << "the program did not end";
    EXPECT_GE(int(step), int(Step::Saving)) << "the question did not come";
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(askedWhileKept) << "the person's Cancel did not hold";
    expectAnOrdinaryEnd();
    const qint64 saved = e.savedCount ? countInSaved(QString::fromLatin1(e.savedCount))
                                      : qint64(configText().contains(QLatin1String(Typed)));
    EXPECT_EQ(saved, c.answer == Answer::No ? 0 : 1);
}

// A kept editor is the person's: its menus and lists open and stay open as usual, the commands in them work, and
// the end goes on once the person has closed it.
TEST_F(TypedWorkTest, AKeptEditorsMenusAndListsAreThePersons)
{
    const TypedEditor &e = typedEditors[0]; // the document editor, with a menu bar and a size list
    ASSERT_EQ(QLatin1String(e.editor), QLatin1String("frmRTB"));
    QtInteractive realDialogs(QStringLiteral("Velloran"));
    enum class Step { Open, Question, OpenMenu, MenuOpen, Title, OpenList, ListOpen, Close, Done } step = Step::Open;
    int questions = 0, ticks = 0;
    bool menuStayed = false, listStayed = false;
    QPointer<QWidget> editor;
    const auto startTicks = [&](Step next) {
        ticks = 0;
        step = next;
    };
    const bool ended = runProgram(
        [&] { chooseCommand(e.menuItem, e.card, e.panel); },
        [&] {
            QWidget *modal = QApplication::activeModalWidget();
            QWidget *popup = QApplication::activePopupWidget();
            switch (step) {
            case Step::Open:
                if (modal && modal->objectName() == QLatin1String(e.editor)) {
                    editor = modal;
                    typeInto(*modal, e);
                    setInteractive(&realDialogs);
                    askToEnd(End::Sigterm, frame);
                    step = Step::Question;
                }
                break;
            case Step::Question:
                if (isSaveQuestion(modal)) {
                    ++questions;
                    QAbstractButton *cancel = qobject_cast<QMessageBox *>(modal)->button(QMessageBox::Cancel);
                    later(modal, [cancel] { WindowInput::click(cancel); });
                    step = Step::OpenMenu;
                }
                break;
            case Step::OpenMenu:
                if (modal == editor && !popup) {
                    auto *bar = editor->findChild<QMenuBar *>();
                    auto *file = editor->findChild<QMenu *>(QStringLiteral("mnuFile"));
                    ASSERT_TRUE(bar && file);
                    WindowInput::click(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
                    startTicks(Step::MenuOpen);
                }
                break;
            case Step::MenuOpen: {
                auto *file = editor->findChild<QMenu *>(QStringLiteral("mnuFile"));
                if (popup != file) {
                    ADD_FAILURE() << "the File menu closed after " << ticks << " looks";
                    step = Step::Done;
                    break;
                }
                if (++ticks == 20) {
                    menuStayed = true;
                    QAction *save = editor->findChild<QAction *>(QStringLiteral("mnuFileSave"));
                    later(file, [file, save] {
                        WindowInput::click(file, Qt::LeftButton, {}, file->actionGeometry(save).center());
                    });
                    step = Step::Title;
                }
                break;
            }
            case Step::Title:
                // A new document asks for its title.
                if (modal && modal->objectName() == QLatin1String("frmInputBox")) {
                    WindowInput::typeInto(*modal, QStringLiteral("txtInput"), QStringLiteral("Closing notes"));
                    QAbstractButton *ok = modal->findChild<QAbstractButton *>(QStringLiteral("cmdOK"));
                    later(modal, [ok] { WindowInput::click(ok); });
                    step = Step::OpenList;
                }
                break;
            case Step::OpenList:
                if (modal == editor && !popup) {
                    auto *sizes = editor->findChild<QComboBox *>(QStringLiteral("cbo"));
                    ASSERT_TRUE(sizes);
                    // The arrow at the right end of the box opens its list.
                    WindowInput::click(sizes, Qt::LeftButton, {}, QPoint(sizes->width() - 5, sizes->height() / 2));
                    startTicks(Step::ListOpen);
                }
                break;
            case Step::ListOpen:
                if (!popup) {
                    ADD_FAILURE() << "the size list closed after " << ticks << " looks";
                    step = Step::Done;
                    break;
                }
                if (++ticks == 20) {
                    listStayed = true;
                    later(popup, [popup] { WindowInput::keyToWindow(popup, Qt::Key_Escape); });
                    step = Step::Close;
                }
                break;
            case Step::Close:
                if (modal == editor && !popup) {
                    later(modal, [modal] { WindowInput::closeBox(modal); });
                    step = Step::Done;
                }
                break;
            case Step::Done:
                break;
            }
        });
    setInteractive(&ui);
    ASSERT_TRUE(ended) << "the program did not end";
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(menuStayed);
    EXPECT_TRUE(listStayed);
    expectAnOrdinaryEnd();
    EXPECT_EQ(countInSaved(QString::fromLatin1(e.savedCount)), 1)
        << "the save from the menu did not reach the catalogue";
}

std::vector<TypedCase> typedCases()
{
    std::vector<TypedCase> cases;
    for (const TypedEditor &e : typedEditors)
        for (Answer answer : {Answer::Cancel, Answer::Yes, Answer::No})
            for (End end : {End::Sigterm, End::CloseMainWindow})
                cases.push_back({&e, answer, end});
    return cases;
}

std::string typedCaseName(const ::testing::TestParamInfo<TypedCase> &info)
{
    static const char *const answers[] = {"Cancel", "Yes", "No"};
    static const char *const ends[] = {"Sigterm", "Sighup", "Sigint", "Close"};
    return std::string(info.param.editor->name) + answers[int(info.param.answer)] + ends[int(info.param.end)];
}

INSTANTIATE_TEST_SUITE_P(Editors, TypedWorkTest, ::testing::ValuesIn(typedCases()), typedCaseName);

} // namespace
} // namespace vl::test
