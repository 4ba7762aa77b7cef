#pragma once

// The killed runs: a process of the test program runs one test of the fixture on a program folder until that test
// is at its point, and is killed there (SIGKILL); the test that started it then looks at what the kill left.
#include "catalogueplacestest.h"

#include "app/desktopscreen.h"
#include "attachments/docstore.h"
#include "core/datafolderowner.h"
#include "support/diskflushfailure.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QTextDocument>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <unistd.h>

namespace vl::test {

// The program folder of the run that is killed, the file it makes once it is at the point the test is after, and
// whether it runs as on a file system without unnamed files.
inline constexpr char FolderVariable[] = "VL_KILLED_RUN_FOLDER";
inline constexpr char ReadyVariable[] = "VL_KILLED_RUN_READY";
inline constexpr char NamedVariable[] = "VL_KILLED_RUN_NAMED";
// The lock folder the killed run shares with the runs after it (its notes of unfinished saves are there), the export
// it runs and the file it exports to.
inline constexpr char LocksVariable[] = "VL_KILLED_RUN_LOCKS";
// The temporary folder of the runs after it, where the killed run's work folder is, as for one user's runs.
inline constexpr char TempVariable[] = "VL_KILLED_RUN_TMPDIR";
inline constexpr char ActionVariable[] = "VL_KILLED_RUN_ACTION";
inline constexpr char TargetVariable[] = "VL_KILLED_RUN_TARGET";
// Set where the killed run has neither renames that do not replace nor links.
inline constexpr char LinksVariable[] = "VL_KILLED_RUN_NO_LINKS";
// The count of the file event the killed run waits for its kill at.
inline constexpr char EventVariable[] = "VL_KILLED_RUN_EVENT";

class InterruptedWritesTest : public CataloguePlacesTest
{
protected:
    // In the run to kill: its program folder, or empty when this is no such run.
    static QString folderToRun() { return qEnvironmentVariable(FolderVariable); }
    void SetUp() override
    {
        CataloguePlacesTest::SetUp();
        if (qEnvironmentVariableIsSet(LocksVariable))
            options.lockFolder = qEnvironmentVariable(LocksVariable);
        if (qEnvironmentVariableIsSet(TempVariable))
            qputenv("TMPDIR", qgetenv(TempVariable));
    }
    // The program started on the run's folder, as on a file system without unnamed files where the test asked.
    bool startTheRunToKill(const QString &folder, std::optional<UnnamedFilesMissing> &named)
    {
        if (qEnvironmentVariableIsSet(NamedVariable))
            named.emplace();
        return !start(folder);
    }
    static void tellReadyAndWaitForTheKill()
    {
        QFile ready(qEnvironmentVariable(ReadyVariable));
        (void)ready.open(QIODevice::WriteOnly);
        std::this_thread::sleep_for(std::chrono::minutes(2));
    }
    // On a file system without renames that refuse a taken name (and, as links says, without links), this run waits
    // for its kill before a rename or link into the folder that gives a name `at` picks.
    static std::unique_ptr<RenameNoReplaceMissing> killedAtARenameInto(const QString &folder,
                                                                       std::function<bool(const QString &name)> at,
                                                                       RenameNoReplaceMissing::Links links)
    {
        return std::make_unique<RenameNoReplaceMissing>(EINVAL, links, [folder, at = std::move(at)](const QString &to) {
            // The folder may be made by the run.
            const QFileInfo given(to);
            if (QFileInfo(given.absolutePath()).canonicalFilePath() == QFileInfo(folder).canonicalFilePath()
                && at(given.fileName()))
                tellReadyAndWaitForTheKill();
        });
    }

    // A process of this test program runs the test `child` on the program folder until it tells it is at its point,
    // and is killed (SIGKILL) there.
    void runAndKill(const char *child, const QString &folder, bool named = false,
                    const QList<std::pair<const char *, QString>> &more = {})
    {
        const QString ready = root.filePath(u"ready"_s);
        QFile::remove(ready);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(FolderVariable), folder);
        env.insert(QString::fromLatin1(LocksVariable), options.lockFolder);
        env.insert(QString::fromLatin1(TempVariable), QDir::tempPath());
        for (const auto &[name, value] : more)
            env.insert(QString::fromLatin1(name), value);
        env.insert(QString::fromLatin1(ReadyVariable), ready);
        if (named)
            env.insert(QString::fromLatin1(NamedVariable), u"1"_s);
        QProcess run;
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {u"--gtest_filter=InterruptedWritesTest."_s + QLatin1String(child)});
        ASSERT_TRUE(run.waitForStarted());
        const auto pid = pid_t(run.processId());
        ASSERT_GT(pid, 0);
        const bool there =
            QTest::qWaitFor([&] { return QFile::exists(ready) || run.state() == QProcess::NotRunning; }, 120000);
        if (run.state() != QProcess::NotRunning)
            ::kill(pid, SIGKILL);
        run.waitForFinished(60000);
        ASSERT_TRUE(there && QFile::exists(ready)) << run.readAll().toStdString();
    }

    // Bach's card, opened with a document and a picture added to it.
    void addBachWithDocumentAndPicture()
    {
        Cn->exec(u"INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Bach', '')"_s);
        QTextDocument text(u"Notes on Bach"_s);
        QString why;
        ASSERT_TRUE(DocStore(*Cn, DataFolders.Documents).add(composerId(u"Bach"_s), u"Cps"_s, u"Notes"_s, text, &why))
            << why.toStdString();
        ASSERT_EQ(addPictureTo(composerId(u"Bach"_s), u"Bach"_s, Qt::red), 1);
    }
    static QStringList namesIn(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    static qint32 composerId(const QString &name)
    {
        return Cn->scalar(u"SELECT CpsID FROM Cps WHERE CpsLname = ?"_s, {name}).toInt();
    }
};

} // namespace vl::test
