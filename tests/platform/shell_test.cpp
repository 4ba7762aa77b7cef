/*
 * Opens and runs targets through the shell functions while a recording desktop stands in for the
 * real one and a scripted interface collects the messages. The fixture puts both in place before a
 * test and takes them away after it. A test then reads desk.opened to see what was handed over and
 * ui->messages() to see what the user was told. A result above 32 counts as success, 32 or less as
 * a refusal or failure. The last test scripts the answers of the file and folder dialogs instead.
 */
#include "platform/desktop/idesktop.h"
#include "platform/desktop/shell.h"

#include "support/fakedesktop.h"
#include "support/programfoldertest.h"
#include "support/scriptedinteractive.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vl;

namespace {

using test::RecordingDesktop;

class Shell : public test::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        // The base comes up first here and goes down last in TearDown, so the interface and the
        // desktop exist only while the base is set up.
        ProgramFolderTest::SetUp();
        ui = std::make_unique<test::ScriptedInteractive>();
        setDesktop(&desk);
    }
    void TearDown() override
    {
        // The desktop was given the address of a member, so it is withdrawn before the fixture
        // object is destroyed and the pointer dangles.
        setDesktop(nullptr);
        ui.reset();
        ProgramFolderTest::TearDown();
    }
    // Writes a file below the program folder, making its parent folders as needed, and returns the
    // full path. A failed open fails the test but still returns the path.
    QString make(const QString &name, const QByteArray &bytes = "x", bool executable = false) const
    {
        QString p = programFile(name);
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // Adds the owner's execute bit to the permissions the file already has; read and write
        // stay as they were.
        if (executable)
            f.setPermissions(f.permissions() | QFile::ExeOwner);
        return p;
    }

    // googletest builds a new fixture object for each test, so the list of opened addresses starts
    // empty.
    RecordingDesktop desk;
    std::unique_ptr<test::ScriptedInteractive> ui;
};

TEST_F(Shell, WebAndMailAddressesGoToTheDesktop)
{
    // The last address is in capitals: the scheme has to be recognised whatever its case.
    for (const char *a : {"http://example.org/a?b=1", "https://example.org", "mailto:me@example.org", "HTTPS://X.ORG"})
        EXPECT_GT(ShellOpen(QString::fromLatin1(a)), 32) << a;
    ASSERT_EQ(desk.opened.size(), 4);
    // Addresses are recorded in the order of the calls, so index 2 is the third one, the mailto.
    EXPECT_EQ(desk.opened.at(2).scheme(), QStringLiteral("mailto"));
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_F(Shell, OtherAddressesAreRefused)
{
    for (const char *a : {"javascript:alert(1)", "ftp://example.org/x", "smb://server/share", "ms-settings:x"})
        EXPECT_LE(ShellRun(QString::fromLatin1(a)), 32) << a;
    EXPECT_TRUE(desk.opened.isEmpty());
    // One message for each of the four refused addresses.
    EXPECT_EQ(ui->messages().size(), 4);
}

TEST_F(Shell, DocumentsAndFoldersOpenWithTheirHandler)
{
    // Executable documents (every file on some memory sticks is) open as documents.
    const QString doc = make(QStringLiteral("notes.txt"), "plain notes", true);
    const QString pic = make(QStringLiteral("cover.png"), QByteArray("\x89PNG\r\n\x1a\n", 8));
    EXPECT_GT(ShellOpen(doc), 32);
    EXPECT_GT(ShellOpen(pic), 32);
    EXPECT_GT(ShellOpen(programFolder()), 32);
    // The same document given as a file URL; with the document, the picture and the folder that
    // makes four openings.
    EXPECT_GT(ShellOpen(QUrl::fromLocalFile(doc).toString()), 32);
    ASSERT_EQ(desk.opened.size(), 4);
    EXPECT_EQ(desk.opened.first().toLocalFile(), doc);
    // A file that does not exist is told by the result alone: the check below still finds no
    // message.
    EXPECT_EQ(ShellOpen(programFile(QStringLiteral("missing.pdf"))), ShellResult::FileNotFound);
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_F(Shell, ATargetNoHandlerTakesIsNamedWithTheReason)
{
    desk.refuse = true;
    const QString doc = make(QStringLiteral("take 1.flac"), "fLaC");
    // Each message names the target as the caller gave it, so the blank in "a b" is not turned
    // into %20.
    const struct
    {
        QString target;
        QString message;
    } cases[] = {
        {doc, QStringLiteral("The file %1 could not be opened: no program on this desktop is set up to open files of "
                             "its kind.")
                  .arg(doc)},
        {programFolder(),
         QStringLiteral("The folder %1 could not be opened: no file manager is set up on this desktop.")
             .arg(programFolder())},
        {QStringLiteral("https://example.org/a b"),
         QStringLiteral("The address https://example.org/a b could not be opened: no web browser is set up on this "
                        "desktop.")},
        {QStringLiteral("mailto:me@example.org"),
         QStringLiteral("The address mailto:me@example.org could not be opened: no mail program is set up on this "
                        "desktop.")},
    };
    for (const auto &c : cases) {
        // Without this the second case would find two messages and the comparison with a single
        // one would fail.
        ui->clear();
        EXPECT_LE(ShellOpen(c.target), 32) << c.target.toStdString();
        EXPECT_EQ(ui->messages(), QStringList{c.message});
    }
    // A missing help page handed over says so, not that a program is missing.
    ui->clear();
    // The desktop is still set to refuse, so this also shows that the missing file is the reason
    // given first.
    EXPECT_FALSE(openOnDesktop(QUrl::fromLocalFile(programFile(QStringLiteral("gone.html")))));
    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("The file %1 could not be opened: it does not exist.")
                                              .arg(programFile(QStringLiteral("gone.html")))});
}

TEST_F(Shell, ProgramsFromTheCatalogueAreNeverStarted)
{
    const QString script = make(QStringLiteral("run-me"), "#!/bin/sh\ntouch pwned\n", true);
    const QString desktopEntry = make(QStringLiteral("player.desktop"), "[Desktop Entry]\nExec=sh -c x\n");
    // The literal is split because E is a hex digit and would be read as part of \x7F. The seven
    // bytes are 7F, the letters ELF and three more, followed by 64 zeros.
    const QString elf = make(QStringLiteral("tool"),
                             QByteArray("\x7F"
                                        "ELF\x02\x01\x01",
                                        7)
                                 + QByteArray(64, '\0'),
                             true);
    // This file and the desktop entry lack the execute bit and are refused all the same; the
    // ".mp3" inside the name does not help.
    const QString disguised = make(QStringLiteral("song.mp3.sh"), "#!/bin/sh\n");
    const QString execScript = make(QStringLiteral("notes"), "#!/usr/bin/env node\nrequire('x')\n", true);
    for (const QString &p : {script, desktopEntry, elf, disguised, execScript}) {
        EXPECT_EQ(ShellRun(p), ShellResult::AccessDenied) << p;
    }
    EXPECT_TRUE(desk.opened.isEmpty());
    ASSERT_EQ(ui->messages().size(), 5);
    EXPECT_TRUE(ui->messages().first().contains(QStringLiteral("is a program")));
    EXPECT_EQ(ui->shown().first().icon, MsgIcon::Exclamation);
}

TEST_F(Shell, FileAndFolderChoices)
{
    ui->answerFiles({programFile(QStringLiteral("a.mp3")), programFile(QStringLiteral("b.mp3"))});
    QString folder;
    // The old entry shows that the list is replaced, not added to.
    QStringList files{QStringLiteral("unchanged")};
    EXPECT_TRUE(SelectFiles(folder, files));
    // The dialog answers with full paths; they come back as one folder ending in a slash and the
    // bare names.
    EXPECT_EQ(folder, programFolder() + QLatin1Char('/'));
    EXPECT_EQ(files, (QStringList{QStringLiteral("a.mp3"), QStringLiteral("b.mp3")}));
    EXPECT_EQ(ui->fileRequests().first().title, QStringLiteral("Select the files"));

    ui->answerFiles({programFile(QStringLiteral("one.mp3"))});
    EXPECT_TRUE(SelectFiles(folder, files));
    EXPECT_EQ(files, QStringList{QStringLiteral("one.mp3")});

    // Cancelling returns false and leaves the caller's list as the last choice set it.
    ui->cancelFileDialog();
    EXPECT_FALSE(SelectFiles(folder, files));
    EXPECT_EQ(files, QStringList{QStringLiteral("one.mp3")});

    QString path = QStringLiteral("kept");
    // The root already ends in a slash and must not become "//", whereas "/media/disc" below gains
    // one.
    ui->answerFolder(QStringLiteral("/"));
    EXPECT_TRUE(BrowseForFolder(QStringLiteral("Pick"), path));
    EXPECT_EQ(path, QStringLiteral("/"));
    ui->answerFolder(QStringLiteral("/media/disc"));
    EXPECT_TRUE(BrowseForFolder(QStringLiteral("Pick"), path));
    EXPECT_EQ(path, QStringLiteral("/media/disc/"));
    ui->answerFolder(std::nullopt);
    EXPECT_FALSE(BrowseForFolder(QStringLiteral("Pick"), path));
    EXPECT_EQ(path, QStringLiteral("/media/disc/"));
}

} // namespace
