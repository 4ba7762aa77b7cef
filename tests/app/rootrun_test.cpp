// A run as root that keeps a person's HOME (su without "-", sudo -E): whatever it makes there, itself or through
// Qt's dialogs, is the person's, and the person's next start is neither refused nor left unable to write.
#include "catalogueplacestest.h"

#include "platform/ui/qtinteractive.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSysInfo>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <grp.h>
#include <unistd.h>

namespace vl::test {
namespace {

// The person: no account is needed, the system takes the numbers as they are.
constexpr uid_t PersonUid = 12345;
constexpr gid_t PersonGid = 23456;

// The settings as the test seam answers them, the file, folder and colour choosers as Qt shows them.
class QtChoosers : public IInteractive
{
public:
    explicit QtChoosers(IInteractive &answers) : m_answers(answers) {}
    MsgResult message(const MessageRequest &request) override { return m_answers.message(request); }
    std::optional<QString> input(const InputRequest &request) override { return m_answers.input(request); }
    FileDialogResult fileDialog(const FileDialogRequest &request) override { return m_real.fileDialog(request); }
    std::optional<QString> folder(const FolderRequest &request) override { return m_real.folder(request); }
    std::optional<QColor> color(const QColor &initial, const QString &title) override
    {
        return m_real.color(initial, title);
    }
    std::optional<QColor> colorDialog(const ColorRequest &request) override { return m_real.colorDialog(request); }
    std::optional<QFont> font(const QFont &initial, const QString &title) override
    {
        return m_answers.font(initial, title);
    }

private:
    IInteractive &m_answers;
    QtInteractive m_real{QStringLiteral("Velloran")};
};

// The person's home with the program installed in it, both the person's; while the test runs this process (root)
// has HOME pointing there and the XDG folders unset, as su without "-" leaves them.
class RootRunTest : public CataloguePlacesTest
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "not run as root";
        CataloguePlacesTest::SetUp();
        for (const char *name :
             {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            savedEnv.insert(QByteArray(name), qgetenv(name));
        // The person passes through the test's folder to the home, as through /home.
        ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0711), 0);
        home = root.filePath(u"person"_s);
        program = home + u"/Velloran"_s;
        ASSERT_TRUE(QDir().mkpath(program));
        const QDir bin(QStringLiteral(VL_BIN_DIR));
        for (const QFileInfo &file : bin.entryInfoList(QDir::Files))
            ASSERT_TRUE(QFile::copy(file.filePath(), program + u'/' + file.fileName()));
        ASSERT_TRUE(QFile::copy(program + u"/Velloran.empty.vlb"_s, program + u"/Velloran.vlb"_s));
        for (const QString &path : allUnder(home))
            ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), PersonUid, PersonGid), 0);
        // The person's session's runtime folder, which root's Qt refuses and replaces.
        const QString runtime = root.filePath(u"runtime"_s);
        ASSERT_TRUE(QDir().mkdir(runtime));
        ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
        ASSERT_EQ(::chown(QFile::encodeName(runtime).constData(), PersonUid, PersonGid), 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        qputenv("HOME", QFile::encodeName(home));
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            qunsetenv(name);
        // Qt's own settings path is fixed at its first use in a process; a program started with this HOME has it
        // there.
        qtSettingsFolder = QFileInfo(QSettings(QSettings::UserScope, u"QtProject"_s).fileName()).absolutePath();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home + u"/.config"_s);
        registry = std::make_unique<RegistryStore>(RegistryStore::standard());
        setRegistryStore(registry.get());
        options.lockFolder.clear();
    }
    void TearDown() override
    {
        if (savedEnv.isEmpty())
            return;
        CataloguePlacesTest::TearDown();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qtSettingsFolder);
        for (auto it = savedEnv.cbegin(); it != savedEnv.cend(); ++it)
            qputenv(it.key().constData(), it.value());
    }

    // The folder and everything under it, links as themselves.
    static QStringList allUnder(const QString &folder)
    {
        QStringList paths{folder};
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            paths << it.next();
        return paths;
    }
    // What under the person's home is not the person's, with its owner and group.
    QStringList notThePersons() const
    {
        QStringList found;
        for (const QString &path : allUnder(home)) {
            struct stat st
            {};
            if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || st.st_uid != PersonUid
                || st.st_gid != PersonGid)
                found << u"%1 %2:%3"_s.arg(path).arg(st.st_uid).arg(st.st_gid);
        }
        return found;
    }
    static ino_t inodeOf(const QString &path)
    {
        struct stat st
        {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    }
    QString lockFile() const
    {
        return home + u"/.local/state/Velloran/velloran-%1.lock"_s.arg(QSysInfo::machineHostName());
    }

    // The installed program started as its own process, by root or as the person, with this environment.
    std::unique_ptr<QProcess> startProgram(bool asPerson) const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(home);
        if (asPerson)
            process->setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setresgid(PersonGid, PersonGid, PersonGid) != 0
                    || ::setresuid(PersonUid, PersonUid, PersonUid) != 0)
                    ::_exit(127);
            });
        process->start(program + u"/velloran"_s, {});
        return process;
    }
    // Waits until the running program holds the one-copy lock (and, when given, the file is there); false when it
    // ended first or did not get there.
    bool holdsTheLock(QProcess &process, const QString &alsoThere = {}) const
    {
        const QByteArray pid = QByteArray::number(process.processId()) + '\n';
        for (int waited = 0; waited < 60000; waited += 20) {
            if (bytesOf(lockFile()).startsWith(pid) && (alsoThere.isEmpty() || QFileInfo::exists(alsoThere)))
                return true;
            if (process.waitForFinished(20))
                return false;
        }
        return false;
    }
    // Sends the signal and waits for the end; false when the program did not end.
    static bool endBy(QProcess &process, int signalNumber)
    {
        ::kill(pid_t(process.processId()), signalNumber);
        if (process.waitForFinished(60000))
            return true;
        process.kill();
        process.waitForFinished();
        return false;
    }
    // The person's own start: it takes the lock and, told to end as a logout does, ends as its exit does.
    void expectThePersonsStartRuns() const
    {
        const auto person = startProgram(true);
        ASSERT_TRUE(person->waitForStarted());
        const bool held = holdsTheLock(*person);
        const bool ended = endBy(*person, SIGTERM);
        const QString said = QString::fromLocal8Bit(person->readAllStandardError());
        EXPECT_TRUE(held) << "the person's start did not take the lock: " << said.toStdString();
        ASSERT_TRUE(ended) << said.toStdString();
        EXPECT_EQ(person->exitStatus(), QProcess::NormalExit) << said.toStdString();
        EXPECT_EQ(person->exitCode(), 0) << said.toStdString();
        EXPECT_FALSE(QFileInfo::exists(lockFile())) << "the lock was not released";
    }

    QMap<QByteArray, QByteArray> savedEnv;
    QString home, program, qtSettingsFolder;
};

// How the run as root ended.
struct RootEnd
{
    const char *name;
    int signalNumber;
    // The lock it left is root's, as an older version left it; damaged: empty, as a run killed while it wrote
    // the lock leaves it.
    bool rootsLock = false;
    bool damaged = false;
};

void PrintTo(const RootEnd &c, std::ostream *os)
{
    *os << c.name;
}

class RootRunEndTest : public RootRunTest, public ::testing::WithParamInterface<RootEnd>
{};

// The run as root made the settings, the state folder, the lock, the data folders; the person's next start
// takes over whatever lock a run that is gone left, the person's or root's, whole or damaged.
TEST_P(RootRunEndTest, ThePersonsNextStartRuns)
{
    const RootEnd &end = GetParam();
    const auto rootRun = startProgram(false);
    ASSERT_TRUE(rootRun->waitForStarted());
    // Its start has made the data folders and their markers, the last of them the logos' folder's.
    const bool held = holdsTheLock(*rootRun, program + u"/Velloran_Labels/.velloran-catalogue"_s);
    const bool ended = endBy(*rootRun, end.signalNumber);
    const QString said = QString::fromLocal8Bit(rootRun->readAllStandardError());
    ASSERT_TRUE(held) << said.toStdString();
    ASSERT_TRUE(ended) << said.toStdString();
    if (end.signalNumber == SIGTERM) {
        EXPECT_EQ(rootRun->exitCode(), 0) << said.toStdString();
    } else {
        EXPECT_TRUE(QFileInfo::exists(lockFile())) << "no lock left";
    }
    EXPECT_TRUE(QFileInfo(home + u"/.local/state/Velloran"_s).isDir());
    EXPECT_EQ(notThePersons(), QStringList());

    if (end.damaged) {
        ASSERT_TRUE(QFile::resize(lockFile(), 0));
    }
    if (end.rootsLock) {
        ASSERT_EQ(::lchown(QFile::encodeName(lockFile()).constData(), 0, 0), 0);
    }
    expectThePersonsStartRuns();
    EXPECT_EQ(notThePersons(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Ends, RootRunEndTest,
                         ::testing::Values(RootEnd{"Exit", SIGTERM}, RootEnd{"Killed", SIGKILL},
                                           RootEnd{"KilledLeavingRootsLock", SIGKILL, true},
                                           RootEnd{"KilledLeavingRootsDamagedLock", SIGKILL, true, true}),
                         [](const auto &row) { return std::string(row.param.name); });

// A person at Qt's dialogs: the colour chooser is cancelled; in the folder chooser, which opens in the folder the
// program was started from, New Folder makes a folder, whose name is taken as it is, and the folder is chosen.
class ChooserPerson
{
public:
    ChooserPerson()
    {
        QObject::connect(&m_ticks, &QTimer::timeout, [this] { look(); });
        m_ticks.start(5);
    }
    QString folderShown, folderMade;
    bool colourShown = false;

private:
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *colours = qobject_cast<QColorDialog *>(modal)) {
            colourShown = true;
            WindowInput::keyToWindow(colours, Qt::Key_Escape);
        } else if (auto *chooser = qobject_cast<QFileDialog *>(modal); chooser && folderShown.isEmpty()) {
            folderShown = chooser->directory().absolutePath();
            auto *newFolder = chooser->findChild<QToolButton *>(u"newFolderButton"_s);
            if (!newFolder) {
                chooser->reject();
                return;
            }
            const QDir shown(folderShown);
            const auto folders = [&shown] { return shown.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot); };
            const QStringList before = folders();
            WindowInput::click(newFolder);
            // The new folder's name is open for editing: Enter keeps it.
            if (QWidget *editor = QApplication::focusWidget())
                WindowInput::key(editor, Qt::Key_Return);
            QStringList made;
            for (int i = 0; i < 500 && made.isEmpty(); ++i) {
                QTest::qWait(10);
                made = folders();
                for (const QString &name : before)
                    made.removeAll(name);
            }
            if (made.size() != 1) {
                chooser->reject();
                return;
            }
            // The chooser's folder model selects the new folder once its own thread has seen it; on a busy
            // machine that can come after the name was kept.
            const QString path = shown.filePath(made.first());
            for (int i = 0; i < 300 && chooser->selectedFiles().value(0) != path; ++i)
                QTest::qWait(10);
            if (chooser->selectedFiles().value(0) != path)
                chooser->selectFile(path);
            folderMade = chooser->selectedFiles().value(0);
            auto *buttons = chooser->findChild<QDialogButtonBox *>(u"buttonBox"_s);
            if (QPushButton *choose = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr)
                WindowInput::click(choose);
            else
                chooser->reject();
        }
    }
    QTimer m_ticks;
};

// Settings › Colors and Maintenance as root: Qt writes its dialogs' settings into the person's configuration
// folder, and the backup folder is made with the folder chooser's New Folder. All of it is the person's, and the
// person's next exit copies the catalogue into that folder. A folder of root's that was there when the chooser
// came to its folder stays root's.
TEST_F(RootRunTest, WhatQtsDialogsMakeIsThePersons)
{
    const QString rootsFolder = home + u"/lost+found"_s;
    ASSERT_TRUE(QDir().mkdir(rootsFolder));
    QtChoosers choosers(ui);
    setInteractive(&choosers);
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(home));
    const auto back = qScopeGuard([&cwd] { QDir::setCurrent(cwd); });
    ASSERT_FALSE(start(program)) << ui.messages().join(u'\n').toStdString();
    ChooserPerson person;
    modals->on(u"frmSettings"_s, [](QDialog &d) {
        auto *tabs = d.findChild<QTabBar *>(u"TS"_s);
        tabs->setCurrentIndex(0); // Colors
        WindowInput::doubleClick(d.findChild<QWidget *>(u"lblColor(0)"_s));
        tabs->setCurrentIndex(2); // Maintenance
        WindowInput::click(d.findChild<QCheckBox *>(u"Check(2)"_s));
        WindowInput::clickButton(d, u"cmdLocation"_s);
        WindowInput::clickButton(d, u"cmdOk"_s);
    });
    frame->findChild<QAction *>(u"mnuToolsSettings"_s)->trigger();
    EXPECT_TRUE(person.colourShown) << "no colour chooser";
    EXPECT_EQ(person.folderShown, home);
    ASSERT_FALSE(person.folderMade.isEmpty()) << "no folder made";
    EXPECT_EQ(QFileInfo(person.folderMade).absolutePath(), home);
    EXPECT_EQ(IniFile(program + u"/vrc.cfg"_s).value(u"Maintenance"_s, u"DestFolder"_s).value_or(QString()),
              person.folderMade + u'/');
    exitProgram();
    const QString backup = person.folderMade + u"/Velloran.vlb"_s;
    ASSERT_TRUE(QFileInfo(backup).isFile()) << "the exit made no backup";
    EXPECT_TRUE(QFileInfo(home + u"/.config/QtProject.conf"_s).isFile());
    const QStringList onlyRootsFolder{rootsFolder + u" 0:0"_s};
    EXPECT_EQ(notThePersons(), onlyRootsFolder);

    const ino_t rootsCopy = inodeOf(backup);
    expectThePersonsStartRuns();
    EXPECT_NE(inodeOf(backup), rootsCopy) << "the person's exit made no new backup";
    EXPECT_EQ(notThePersons(), onlyRootsFolder);
}

} // namespace
} // namespace vl::test
