// The program ends as an ordinary exit when it is told to (a logout, a shutdown, Ctrl+C) or its main window
// is closed while one of its modal windows is open: the modal window goes as its Cancel would, the exit
// maintenance runs and the one-copy lock is released. The whole start is the program's own (Main, the
// splash's hand-over, the real window factory) and every modal window runs its own exec().

#include "app/programendfixture.h"
#include "app/programwindows.h"
#include "core/datafolderowner.h"
#include "core/globals.h"
#include "core/iwindowfactory.h"
#include "core/launchers.h"
#include "core/ui/cprogressbar.h"
#include "core/ui/frmsplash.h"
#include "core/ui/itemlistview.h"
#include "core/ui/stopprogress.h"
#include "core/ui/startup.h"
#include "mainwin/ui/mdi.h"
#include "platform/connection.h"
#include "platform/idesktop.h"
#include "platform/ui/qtinteractive.h"
#include "support/fakedesktop.h"
#include "support/filesizelimit.h"
#include "support/startupfoldertest.h"
#include "support/windowinput.h"
#include "app/desktopscreen.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

namespace vl::test {
namespace {

using End = ProgramEndRequest;

struct EndCase
{
    const char *menuItem; // the main window's menu command that opens the modal window
    End end;
    // The notice before the online imports; off, the import's own window opens at once.
    bool noticeOff = false;
    // The kind of card open and active when the command runs (the Card menu's commands), and the Show menu's
    // command that shows the card's panel the command works on; none: no card.
    const char *card = nullptr;
    const char *panel = nullptr;
};

class ProgramEndTest : public ProgramEndFixture, public ::testing::WithParamInterface<EndCase>
{};

TEST_P(ProgramEndTest, AModalWindowOpenEndsAsAnOrdinaryExit)
{
    const EndCase &c = GetParam();
    if (c.noticeOff)
        writeConfig("[Checks]\r\nQueryWebDisc=1\r\nAllmusic=1\r\n");
    QString modalWindow;
    const bool ended = runProgram(
        c.menuItem,
        [&] {
            if (modalWindow.isEmpty())
                if (QWidget *modal = QApplication::activeModalWidget()) {
                    modalWindow = modal->objectName();
                    askToEnd(c.end, frame);
                }
        },
        c.card, c.panel);
    ASSERT_TRUE(ended) << "the program did not end";
    EXPECT_FALSE(modalWindow.isEmpty()) << "no modal window opened";
    expectAnOrdinaryEnd();
}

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

// ---- An answer box or chooser closed by the end answers "cancelled", whatever it was opened with.

struct AnswerCase
{
    const char *name;
    End end;
};

class AnswerBoxTest : public ProgramEndFixture, public ::testing::WithParamInterface<AnswerCase>
{
protected:
    // Ends the program once the modal window of the name is open.
    std::function<void()> endAt(const char *window)
    {
        return [this, window] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!asked && modal && modal->objectName() == QLatin1String(window)) {
                asked = true;
                askToEnd(GetParam().end, frame);
            }
        };
    }
    bool asked = false;
};

// Card > Related images > Add new image > From file: the title box opens with a title filled in.
TEST_P(AnswerBoxTest, TheTitleBoxOfANewPictureAddsNothing)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString file = programFile(QStringLiteral("portrait.png"));
    ASSERT_TRUE(picture.save(file, "PNG"));
    ui.answerFiles({file});
    ASSERT_TRUE(runProgram("mnuCardImagesAddFile", endAt("frmInputBox"), "Cps"));
    EXPECT_TRUE(asked) << "no title box opened";
    expectAnOrdinaryEnd();
    EXPECT_EQ(countInSaved(QStringLiteral("SELECT count(*) FROM Images")), 0);
}

// The item chooser opened on a label already chosen.
TEST_P(AnswerBoxTest, TheChooserChoosesNothing)
{
    std::optional<ChooseItemResult> chosen;
    ASSERT_TRUE(runProgram(
        [&] {
            Cn->exec(QStringLiteral("INSERT INTO Labels (LabelName) VALUES ('Sony')"));
            chosen = program->windows().chooseItem({QStringLiteral("Label"), qint32(Cn->lastInsertId()), false});
        },
        endAt("frmChooseItem")));
    EXPECT_TRUE(asked) << "no chooser opened";
    expectAnOrdinaryEnd();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->Id, 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, AnswerBoxTest,
                         ::testing::Values(AnswerCase{"Sigterm", End::Sigterm},
                                           AnswerCase{"Close", End::CloseMainWindow}),
                         [](const ::testing::TestParamInfo<AnswerCase> &row) { return std::string(row.param.name); });

// ---- What the program does or says at its start and its end never holds an end request.

enum class Moment { ExitQuestion, ImportRun, Deletion, StartMessage, ExitMessage, ExitCompactionFails, ExitCopyFails };

struct MomentCase
{
    const char *name;
    Moment moment;
    End end;
    // A second signal late in the exit, and another after the event loop has returned.
    bool signalAgain = false;
};

// The dialogs as a person sees them, and the texts of the messages shown.
class ShownMessages : public IInteractive
{
public:
    MsgResult message(const MessageRequest &request) override
    {
        texts << request.text;
        return m_real.message(request);
    }
    std::optional<QString> input(const InputRequest &request) override { return m_real.input(request); }
    FileDialogResult fileDialog(const FileDialogRequest &request) override { return m_real.fileDialog(request); }
    std::optional<QString> folder(const FolderRequest &request) override { return m_real.folder(request); }
    std::optional<QColor> color(const QColor &initial, const QString &title) override
    {
        return m_real.color(initial, title);
    }
    std::optional<QFont> font(const QFont &initial, const QString &title) override
    {
        return m_real.font(initial, title);
    }

    QStringList texts;

private:
    QtInteractive m_real{QStringLiteral("Velloran")};
};

class EndMomentTest : public ProgramEndFixture, public ::testing::WithParamInterface<MomentCase>
{
protected:
    static void writeGenres(const QString &path, int rows)
    {
        QByteArray lines;
        for (int i = 0; i < rows; ++i)
            lines += "Imported genre " + QByteArray::number(i) + "\r\n";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines);
    }
    // The import wizard on a file of genres, loaded; its Import starts the run.
    void openImport(const std::function<void(QWidget &)> &loaded)
    {
        frame->findChild<QAction *>(QStringLiteral("mnuToolsImport"))->trigger();
        QMdiSubWindow *sub = frame->mdiArea()->activeSubWindow();
        ASSERT_TRUE(sub);
        sub->showMaximized();
        QWidget *wiz = sub->widget();
        wiz->findChild<QComboBox *>(QStringLiteral("IC1"))->setCurrentIndex(4); // genres
        ui.answerFiles({programFile(QStringLiteral("genres.txt"))});
        WindowInput::clickButton(*wiz, QStringLiteral("cmdFile"));
        QSignalSpy done(wiz, SIGNAL(loadFinished()));
        WindowInput::clickButton(*wiz, QStringLiteral("cmdNext"));
        ASSERT_TRUE(done.wait(30000));
        loaded(*wiz);
    }
};

TEST_P(EndMomentTest, TheEndGoesOn)
{
    const MomentCase &c = GetParam();
    ShownMessages realDialogs;
    bool copied = true;
    std::optional<FileSizeLimit> fullDisk;
    std::function<void()> command;
    std::function<bool()> due; // the moment has come: the end is asked now
    QString exitSays;          // the exit work's message that the end closes
    // The exit's writes fail as on a full disk from the end request on: no file grows past 16 KB, so the
    // catalogue cannot be written anew while the settings file (a few kilobytes) can.
    const auto exitWorkFails = [&](const char *said, bool compact) {
        copied = false;
        command = [this, &realDialogs, compact] {
            QApplication::processEvents(); // the checks at the end of the main window's load
            if (compact) {
                MaintenanceSettings.Compact = 1;
                MaintenanceSettings.CopyDb = 0;
            }
            setInteractive(&realDialogs);
        };
        due = [&] {
            if (!commandReturned || !frame || !frame->isVisible())
                return false;
            fullDisk.emplace(rlim_t(16 * 1024));
            return true;
        };
        exitSays = QString::fromLatin1(said);
    };
    switch (c.moment) {
    case Moment::ExitQuestion:
        command = [&] {
            QApplication::processEvents(); // the checks at the end of the main window's load
            setInteractive(&realDialogs);
            chooseCommand("mnuFileExit");
        };
        due = [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            return box && box->text() == QLatin1String("Exit the program?");
        };
        break;
    case Moment::ImportRun:
        writeGenres(programFile(QStringLiteral("genres.txt")), 60000);
        command = [this] {
            openImport([](QWidget &wiz) { WindowInput::clickButton(wiz, QStringLiteral("cmdImport")); });
        };
        due = [this] {
            auto *bar = frame ? frame->findChild<cProgressBar *>(QStringLiteral("PB")) : nullptr;
            return bar && bar->Text().startsWith(QLatin1String("Progress ")) && bar->Percent() >= 2;
        };
        break;
    case Moment::Deletion: {
        Connection catalogue;
        catalogue.open(programFile(QStringLiteral("Velloran.vlb")));
        catalogue.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                           "INSERT INTO Rec (RecID, RecTitle) SELECT i, printf('Recording %03d', i) FROM n"));
        catalogue.exec(QStringLiteral("INSERT INTO Tracks (RecID, Disc, TrackNbr, TrackName, TrackLen) "
                                      "SELECT RecID, 1, 1, 'Allegro', '5:00' FROM Rec"));
        ui.answerMessage(MsgResult::Yes); // the question before the deletion
        command = [this] {
            frame->findChild<QAction *>(QStringLiteral("Rec"))->trigger();
            auto *list = frame->findChild<ItemListView *>(QStringLiteral("LV2"));
            WindowInput::key(list, Qt::Key_A, Qt::ControlModifier);
            frame->findChild<QAction *>(QStringLiteral("mnuToolboxDelete"))->trigger();
        };
        due = [this] {
            auto *progress = frame ? frame->findChild<StopProgress *>() : nullptr;
            auto *bar = progress ? progress->findChild<QProgressBar *>() : nullptr;
            return bar && progress->isVisible() && bar->value() >= 1;
        };
        break;
    }
    case Moment::StartMessage:
        setInteractive(&realDialogs);
        writeFile(QStringLiteral("Velloran_Images/") + DataFolderOwner::markerName(),
                  "id=other\ncatalogue=/x/Other.vlb\n");
        due = [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            return box && box->text().startsWith(QLatin1String("These data folders belong"));
        };
        break;
    case Moment::ExitMessage:
        // The exit copies the catalogue into a folder that is no longer there: it says so.
        backup.remove();
        copied = false;
        command = [] { QApplication::processEvents(); };
        due = [&] {
            if (!commandReturned || !frame || !frame->isVisible())
                return false;
            setInteractive(&realDialogs);
            return true;
        };
        exitSays = QStringLiteral("Unable to locate ");
        break;
    case Moment::ExitCompactionFails:
        exitWorkFails("Error in line #0; Error#: ", true);
        break;
    case Moment::ExitCopyFails:
        exitWorkFails("could not be copied: ", false);
        break;
    }
    bool asked = false, askedAgain = false;
    const bool ended = runProgram(command, [&] {
        if (!asked) {
            if (due()) {
                asked = true;
                askToEnd(c.end, frame);
            }
        } else if (!askedAgain && c.signalAgain) {
            askedAgain = true;
            ::raise(SIGTERM);
        }
    });
    fullDisk.reset();
    // After the event loop: the program's teardown.
    if (c.signalAgain)
        ::raise(SIGTERM);
    setInteractive(&ui);
    // One end request closes the exit work's message, as its OK would: without it, the program would be held
    // there and not end.
    ASSERT_TRUE(ended) << "the program did not end";
    EXPECT_TRUE(asked) << "the moment did not come";
    if (!exitSays.isEmpty()) {
        EXPECT_TRUE(std::any_of(realDialogs.texts.begin(), realDialogs.texts.end(),
                                [&](const QString &t) { return t.contains(exitSays); }))
            << "the exit work said no " << exitSays.toStdString() << ": " << realDialogs.texts.join(u'|').toStdString();
    }
    expectAnOrdinaryEnd(copied);
    EXPECT_EQ(countInSaved(QStringLiteral("SELECT count(*) FROM Genres WHERE GenreName LIKE 'Imported genre %'")), 0);
    if (c.moment == Moment::Deletion) {
        const qint64 left = countInSaved(QStringLiteral("SELECT count(*) FROM Rec"));
        EXPECT_GT(left, 0) << "the deletion was not stopped";
        EXPECT_LT(left, 400);
        EXPECT_EQ(countInSaved(QStringLiteral("SELECT count(*) FROM Tracks")), left);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, EndMomentTest,
    ::testing::Values(MomentCase{"ExitQuestionSigterm", Moment::ExitQuestion, End::Sigterm},
                      MomentCase{"ExitQuestionSigint", Moment::ExitQuestion, End::Sigint},
                      MomentCase{"ExitQuestionSighup", Moment::ExitQuestion, End::Sighup},
                      MomentCase{"ImportRunSigterm", Moment::ImportRun, End::Sigterm},
                      MomentCase{"ImportRunClose", Moment::ImportRun, End::CloseMainWindow},
                      MomentCase{"DeletionSigterm", Moment::Deletion, End::Sigterm},
                      MomentCase{"DeletionClose", Moment::Deletion, End::CloseMainWindow},
                      MomentCase{"StartMessageSigterm", Moment::StartMessage, End::Sigterm},
                      MomentCase{"ExitMessageSigterm", Moment::ExitMessage, End::Sigterm},
                      // The program's own close (the clean-up command's) leaves its message to the person; a
                      // logout then closes it.
                      MomentCase{"ExitMessageCloseThenSigterm", Moment::ExitMessage, End::CloseMainWindow, true},
                      MomentCase{"ExitMessageSigtermTwice", Moment::ExitMessage, End::Sigterm, true},
                      MomentCase{"ExitCompactionFailsSigterm", Moment::ExitCompactionFails, End::Sigterm},
                      MomentCase{"ExitCopyFailsSigterm", Moment::ExitCopyFails, End::Sigterm},
                      MomentCase{"DeletionSigtermTwiceMore", Moment::Deletion, End::Sigterm, true}),
    [](const ::testing::TestParamInfo<MomentCase> &row) { return std::string(row.param.name); });

std::vector<EndCase> endCases()
{
    // Every menu command that runs a modal window.
    static const char *const modalCommands[] = {
        "mnuFileCps",
        "mnuFilePfr",
        "mnuFileRec",
        "mnuFileUser",
        "mnuManageGenres",
        "mnuManageLabels",
        "mnuManageSupports",
        "mnuManageSources",
        "mnuToolsQuick",
        "mnuToolsManageClass",
        "mnuToolsBatchImportCps",
        "mnuToolsBatchImportPfr",
        "mnuToolsCatalogsUploads",
        "mnuToolsCatalogsDownloads",
        "mnuToolsCatalogsList",
        "mnuToolsWebImportWorklist",
        "mnuToolsWebImportRec",
        "mnuToolsWebImportFreeDB",
        "mnuToolsWebBuilder",
        "mnuToolsGlobalStat",
        "mnuToolsChar",
        "mnuToolsRecCheck",
        "mnuToolsAlign",
        "mnuToolsUpdateMedia",
        "mnuToolsCleanup",
        "mnuToolsSettings",
        "mnuHelpAbout",
    };
    std::vector<EndCase> cases;
    for (const char *item : modalCommands)
        for (End end : {End::Sigterm, End::CloseMainWindow})
            cases.push_back({item, end});
    // The Card menu's windows, on the card of a composer or a recording.
    static const struct
    {
        const char *item, *card, *panel;
    } cardCommands[] = {
        {"mnuCardDocAdd", "Cps", "mnuShowDoc"},
        {"mnuCardCompManageAdd", "Cps", "mnuShowComp"},
        {"mnuCardCompManageCatalog", "Cps", "mnuShowComp"},
        {"mnuCardWebAdd", "Cps", "mnuShowWeb"},
        {"mnuCardRelManage", "Cps", "mnuShowRel"},
        {"mnuCardRecContentsManage", "Rec", "mnuShowRecContents"},
    };
    for (const auto &command : cardCommands)
        for (End end : {End::Sigterm, End::CloseMainWindow})
            cases.push_back({command.item, end, false, command.card, command.panel});
    // The online imports' own windows, after the notice.
    for (const char *item : {"mnuToolsWebImportWorklist", "mnuToolsWebImportRec"})
        cases.push_back({item, End::Sigterm, true});
    // The other signals take the same way.
    for (End end : {End::Sighup, End::Sigint})
        cases.push_back({"mnuToolsWebImportRec", end});
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<EndCase> &info)
{
    static const char *const ends[] = {"Sigterm", "Sighup", "Sigint", "Close"};
    std::string name = std::string(info.param.menuItem + 3) + ends[int(info.param.end)];
    if (info.param.noticeOff)
        name += "NoNotice";
    return name;
}

INSTANTIATE_TEST_SUITE_P(MenuWindows, ProgramEndTest, ::testing::ValuesIn(endCases()), caseName);

} // namespace
} // namespace vl::test
