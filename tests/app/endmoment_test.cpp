// What the program does or says at its start and its end never holds an end request: the question "Exit the
// program?", long work with a Stop, start-up's messages and the exit work's messages all give way to one end
// request, as a logout sends it, and the program ends as an ordinary exit.

#include "app/programendfixture.h"
#include "core/datafolderowner.h"
#include "core/ui/cprogressbar.h"
#include "core/ui/itemlistview.h"
#include "core/ui/stopprogress.h"
#include "platform/desktop/eventpump.h"
#include "platform/ui/qtinteractive.h"
#include "support/filesizelimit.h"
#include "support/windowinput.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>

namespace vl::test {
namespace {

using End = ProgramEndRequest;

struct EndRow
{
    const char *name;
    End end;
    // A second signal late in the exit, and another after the event loop has returned.
    bool signalAgain = false;
};

void PrintTo(const EndRow &row, std::ostream *os)
{
    *os << row.name;
}

std::string rowName(const ::testing::TestParamInfo<EndRow> &row)
{
    return row.param.name;
}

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

class EndMomentTest : public ProgramEndFixture, public ::testing::WithParamInterface<EndRow>
{
protected:
    void TearDown() override
    {
        SetEventPumpHook({});
        setInteractive(&ui);
        ProgramEndFixture::TearDown();
    }

    // The program from its start to its end: the end is asked once `due` says the moment has come, looked at on
    // the watch's ticks and at each turn of events that work gives (a short moment of work may lie between two
    // ticks). Afterwards it ended as an ordinary exit, with nothing imported.
    void runToTheEnd(const std::function<void()> &command, const std::function<bool()> &due, bool copied = true)
    {
        const EndRow &row = GetParam();
        bool asked = false, askedAgain = false;
        const auto askWhenDue = [&] {
            if (!asked && due()) {
                asked = true;
                askToEnd(row.end, frame);
            }
        };
        SetEventPumpHook([&](const char *) { askWhenDue(); });
        const bool ended = runProgram(command, [&] {
            if (!asked) {
                askWhenDue();
            } else if (!askedAgain && row.signalAgain) {
                askedAgain = true;
                ::raise(SIGTERM);
            }
        });
        SetEventPumpHook({});
        fullDisk.reset();
        // After the event loop: the program's teardown.
        if (row.signalAgain)
            ::raise(SIGTERM);
        setInteractive(&ui);
        // Without the end's closing of what opened, the program would be held there and not end.
        ASSERT_TRUE(ended) << "the program did not end";
        EXPECT_TRUE(asked) << "the moment did not come";
        expectAnOrdinaryEnd(copied);
        EXPECT_EQ(countInSaved(QStringLiteral("SELECT count(*) FROM Genres WHERE GenreName LIKE 'Imported genre %'")),
                  0);
    }

    // Once the main window is up: a person's dialogs from then on.
    std::function<void()> dialogsFromNowOn()
    {
        return [this] {
            QApplication::processEvents(); // the checks at the end of the main window's load
            setInteractive(&shown);
        };
    }
    // The main window is up and the command has run: the end can come.
    bool mainWindowUp() const { return commandReturned && frame && frame->isVisible(); }
    // Once the main window is up, no file grows past 16 KB, so the catalogue cannot be written anew while the
    // settings file (a few kilobytes) can: the exit's writes fail as on a full disk.
    bool diskFullOnceUp()
    {
        if (!mainWindowUp())
            return false;
        fullDisk.emplace(rlim_t(16 * 1024));
        return true;
    }

    void expectShown(const QString &text) const
    {
        EXPECT_TRUE(
            std::any_of(shown.texts.begin(), shown.texts.end(), [&](const QString &t) { return t.contains(text); }))
            << "nothing said " << text.toStdString() << ": " << shown.texts.join(u'|').toStdString();
    }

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

    ShownMessages shown;
    // The exit's writes fail as on a full disk from the end request on.
    std::optional<FileSizeLimit> fullDisk;
};

// ---- The question "Exit the program?" counts as answered Yes.

class ExitQuestionEndTest : public EndMomentTest
{};

TEST_P(ExitQuestionEndTest, CountsAsYes)
{
    runToTheEnd(
        [this] {
            dialogsFromNowOn()();
            chooseCommand("mnuFileExit");
        },
        [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            return box && box->text() == QLatin1String("Exit the program?");
        });
}

INSTANTIATE_TEST_SUITE_P(Moments, ExitQuestionEndTest,
                         ::testing::Values(EndRow{"Sigterm", End::Sigterm}, EndRow{"Sigint", End::Sigint},
                                           EndRow{"Sighup", End::Sighup}),
                         rowName);

// ---- Long work with a Stop takes the end as its stop, and the end goes on after the part under way.

class ImportRunEndTest : public EndMomentTest
{};

TEST_P(ImportRunEndTest, StopsTheImportWithNothingImported)
{
    writeGenres(programFile(QStringLiteral("genres.txt")), 60000);
    runToTheEnd(
        [this] { openImport([](QWidget &wiz) { WindowInput::clickButton(wiz, QStringLiteral("cmdImport")); }); },
        [this] {
            auto *bar = frame ? frame->findChild<cProgressBar *>(QStringLiteral("PB")) : nullptr;
            return bar && bar->Text().startsWith(QLatin1String("Progress ")) && bar->Percent() >= 2;
        });
}

INSTANTIATE_TEST_SUITE_P(Moments, ImportRunEndTest,
                         ::testing::Values(EndRow{"Sigterm", End::Sigterm}, EndRow{"Close", End::CloseMainWindow}),
                         rowName);

class DeletionEndTest : public EndMomentTest
{};

TEST_P(DeletionEndTest, StopsTheDeletionWithWholeItemsLeft)
{
    {
        Connection catalogue;
        catalogue.open(programFile(QStringLiteral("Velloran.vlb")));
        catalogue.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                           "INSERT INTO Rec (RecID, RecTitle) SELECT i, printf('Recording %03d', i) FROM n"));
        catalogue.exec(QStringLiteral("INSERT INTO Tracks (RecID, Disc, TrackNbr, TrackName, TrackLen) "
                                      "SELECT RecID, 1, 1, 'Allegro', '5:00' FROM Rec"));
    }
    ui.answerMessage(MsgResult::Yes); // the question before the deletion
    runToTheEnd(
        [this] {
            frame->findChild<QAction *>(QStringLiteral("Rec"))->trigger();
            auto *list = frame->findChild<ItemListView *>(QStringLiteral("LV2"));
            WindowInput::key(list, Qt::Key_A, Qt::ControlModifier);
            frame->findChild<QAction *>(QStringLiteral("mnuToolboxDelete"))->trigger();
        },
        [this] {
            auto *progress = frame ? frame->findChild<StopProgress *>() : nullptr;
            auto *bar = progress ? progress->findChild<QProgressBar *>() : nullptr;
            return bar && progress->isVisible() && bar->value() >= 1;
        });
    const qint64 left = countInSaved(QStringLiteral("SELECT count(*) FROM Rec"));
    EXPECT_GT(left, 0) << "the deletion was not stopped";
    EXPECT_LT(left, 400);
    EXPECT_EQ(countInSaved(QStringLiteral("SELECT count(*) FROM Tracks")), left);
}

INSTANTIATE_TEST_SUITE_P(Moments, DeletionEndTest,
                         ::testing::Values(EndRow{"Sigterm", End::Sigterm}, EndRow{"Close", End::CloseMainWindow},
                                           EndRow{"SigtermTwiceMore", End::Sigterm, true}),
                         rowName);

// ---- Start-up's message (the data folders another catalogue owns) closes as its OK would.

class StartMessageEndTest : public EndMomentTest
{};

TEST_P(StartMessageEndTest, ClosesAsItsOkWould)
{
    setInteractive(&shown);
    writeFile(QStringLiteral("Velloran_Images/") + DataFolderOwner::markerName(), "id=other\ncatalogue=/x/Other.vlb\n");
    runToTheEnd({}, [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        return box && box->text().startsWith(QLatin1String("These data folders belong"));
    });
}

INSTANTIATE_TEST_SUITE_P(Moments, StartMessageEndTest, ::testing::Values(EndRow{"Sigterm", End::Sigterm}), rowName);

// ---- The exit work's messages close as their OK would: one signal, as a logout sends it, is enough.

class ExitMessageEndTest : public EndMomentTest
{};

// The exit copies the catalogue into a folder that is no longer there: it says so.
TEST_P(ExitMessageEndTest, AMissingBackupFolder)
{
    backup.remove();
    runToTheEnd([] { QApplication::processEvents(); },
                [this] {
                    if (!mainWindowUp())
                        return false;
                    setInteractive(&shown);
                    return true;
                },
                false);
    expectShown(QStringLiteral("Unable to locate "));
}

TEST_P(ExitMessageEndTest, AFailedCompaction)
{
    runToTheEnd(
        [this] {
            dialogsFromNowOn()();
            MaintenanceSettings.Compact = 1;
            MaintenanceSettings.CopyDb = 0;
        },
        [this] { return diskFullOnceUp(); }, false);
    expectShown(QStringLiteral("Error in line #0; Error#: "));
}

TEST_P(ExitMessageEndTest, AFailedCopy)
{
    runToTheEnd(
        dialogsFromNowOn(), [this] { return diskFullOnceUp(); }, false);
    expectShown(QStringLiteral("could not be copied: "));
}

INSTANTIATE_TEST_SUITE_P(Moments, ExitMessageEndTest,
                         ::testing::Values(EndRow{"Sigterm", End::Sigterm}, EndRow{"SigtermTwice", End::Sigterm, true},
                                           // The program's own close (the clean-up command's) leaves its
                                           // messages to the person; a logout then closes them.
                                           EndRow{"CloseThenSigterm", End::CloseMainWindow, true}),
                         rowName);

} // namespace
} // namespace vl::test
