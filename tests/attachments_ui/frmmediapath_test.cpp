/*
 * Checks the window that rewrites the folders of media rows, either by drive or by path, for all
 * rows or for a given selection. Each test adds rows, scripts the window and its message boxes,
 * runs it, and then reads the folders back from the catalogue and the outcome from RetBool. The
 * drives on offer come from a mount table written in SetUp, so the results don't depend on the
 * disks of the machine.
 */
#include "attachments/ui/frmmediapath.h"

#include "attachments/mediatestdata.h"
#include "support/freshcatalogue.h"
#include "support/modalscripts.h"
#include "support/widgetfinder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vl::test {
namespace {

// A catalogue with media rows and a mount table of our own: "/" and a disk mounted under the test's folder.
class MediaPathTest : public FreshCatalogueTest, protected WidgetFinder
{
protected:
    void SetUp() override
    {
        // Runs first, as the catalogue it prepares is what addRow and folderOf work on through cn.
        FreshCatalogueTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        usb = dir.path() + QStringLiteral("/usb");
        QDir().mkpath(usb);
        // The drive environment is shared by the whole program. It is kept before it is replaced
        // so that TearDown can put it back for later tests.
        saved = driveEnvironment();
        DriveEnvironment env;
        env.mountsFile = dir.path() + QStringLiteral("/mounts");
        env.sysBlock = dir.path() + QStringLiteral("/sys");
        env.byLabel = dir.path() + QStringLiteral("/labels");
        QFile f(env.mountsFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Three lines in the format of the system's mount table: the root, a second disk at the
        // usb folder, and proc, which is a kernel file system and no disk.
        f.write("/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 " + usb.toUtf8() + " ext4 rw 0 0\nproc /proc proc rw 0 0\n");
        // Flushes the table to disk before the environment that names it comes into use.
        f.close();
        setDriveEnvironment(env);
    }
    void TearDown() override
    {
        setDriveEnvironment(saved);
        FreshCatalogueTest::TearDown();
    }
    qint32 addRow(const QString &folder) { return addMediaRow(cn, folder); }
    QString folderOf(qint32 id) { return mediaFolderOf(cn, id); }
    // findText gives -1 for a missing entry, which fails here with the text in the message. The
    // assertion leaves this helper only, so the calling script goes on.
    static void choose(QDialog &d, const QString &combo, const QString &text)
    {
        auto *c = child<QComboBox>(d, combo);
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        c->setCurrentIndex(i);
    }
    // Switches from the drive lists to the two path boxes, which the path tests need before they
    // type.
    static void pathMode(QDialog &d)
    {
        QTest::mouseClick(child<QRadioButton>(d, QStringLiteral("OptArr(1)")), Qt::LeftButton);
    }

    QTemporaryDir dir;
    QString usb;
    DriveEnvironment saved;
};

TEST_F(MediaPathTest, DriveOfAllRowsAsksWithTheCountAndRewritesOnlyThatDrive)
{
    // The two D rows differ in the case of the letter and must both count, which makes the 2 in
    // the question below.
    const qint32 bach = addRow(QStringLiteral("d:\\music\\bach"));
    const qint32 films = addRow(QStringLiteral("D:\\Films"));
    const qint32 other = addRow(QStringLiteral("C:\\Music"));
    frmMediaPath w;
    ModalScripts scripts;
    scripts.on(QStringLiteral("frmMediaPath"), [&](QDialog &d) {
        EXPECT_FALSE(button(d, QStringLiteral("cmdOk"))->isEnabled());
        auto *from = child<QComboBox>(d, QStringLiteral("cboArr(0)"));
        // "Any" belongs to a run on selected rows and is not offered for all rows.
        EXPECT_EQ(from->findText(QStringLiteral("Any")), -1);
        EXPECT_GE(from->findText(QStringLiteral("C:")), 0);
        choose(d, QStringLiteral("cboArr(0)"), QStringLiteral("D:"));
        choose(d, QStringLiteral("cboArr(1)"), usb);
        ASSERT_TRUE(button(d, QStringLiteral("cmdOk"))->isEnabled());
        snapshot(d, u"frmMediaPath-drive.png"_s);
        // Declining must leave the rows alone, and it also turns OK off until an input changes.
        ui->answerMessage(MsgResult::No);
        click(d, QStringLiteral("cmdOk"));
        EXPECT_EQ(folderOf(bach), QStringLiteral("d:\\music\\bach"));
        EXPECT_FALSE(button(d, QStringLiteral("cmdOk"))->isEnabled());
        // Changing an input enables OK again for a second run.
        choose(d, QStringLiteral("cboArr(1)"), QStringLiteral("/"));
        // Goes back to the same target as before, so it is the act of changing and not a new value
        // that turns OK on.
        choose(d, QStringLiteral("cboArr(1)"), usb);
        ui->answerMessage(MsgResult::Yes);
        click(d, QStringLiteral("cmdOk"));
    });
    w.runModal();
    EXPECT_TRUE(w.RetBool);
    ASSERT_GE(ui->messages().size(), 2);
    EXPECT_EQ(ui->messages().at(0), QStringLiteral("2 items will be updated.\r\n\r\nWished to continue?"));
    // The drive is replaced by the mount folder, the backslashes become slashes, and the case of
    // the remaining path is kept.
    EXPECT_EQ(folderOf(bach), usb + QStringLiteral("/music/bach"));
    EXPECT_EQ(folderOf(films), usb + QStringLiteral("/Films"));
    EXPECT_EQ(folderOf(other), QStringLiteral("C:\\Music"));
}

TEST_F(MediaPathTest, PathOfAllRowsWithoutMatchSaysSoAndStillReportsOk)
{
    // This folder begins with the text "/music" but is not below the folder "/music", so it must
    // not match.
    const qint32 row = addRow(QStringLiteral("/music2/x"));
    frmMediaPath w;
    ModalScripts scripts;
    scripts.on(QStringLiteral("frmMediaPath"), [&](QDialog &d) {
        pathMode(d);
        type(d, QStringLiteral("txtArr(0)"), QStringLiteral("/music"));
        type(d, QStringLiteral("txtArr(1)"), usb + QStringLiteral("/"));
        ui->answerMessage(MsgResult::Ok);
        click(d, QStringLiteral("cmdOk"));
    });
    w.runModal();
    // RetBool tells that OK was carried through, not that rows were changed.
    EXPECT_TRUE(w.RetBool);
    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("There are no items that match your request")});
    EXPECT_EQ(folderOf(row), QStringLiteral("/music2/x"));
}

TEST_F(MediaPathTest, PathOfAllRowsMovesTheFolderAndWhatIsBelowIt)
{
    const qint32 self = addRow(QStringLiteral("/music"));
    const qint32 below = addRow(QStringLiteral("/music/Bach"));
    const qint32 other = addRow(QStringLiteral("/music2/x"));
    frmMediaPath w;
    ModalScripts scripts;
    scripts.on(QStringLiteral("frmMediaPath"), [&](QDialog &d) {
        pathMode(d);
        // The blanks and the closing slash are dropped before comparing, so " /music/ " finds the
        // row "/music".
        type(d, QStringLiteral("txtArr(0)"), QStringLiteral(" /music/ "));
        type(d, QStringLiteral("txtArr(1)"), usb + QStringLiteral("/"));
        ui->answerMessage(MsgResult::Yes);
        click(d, QStringLiteral("cmdOk"));
    });
    w.runModal();
    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("2 items will be updated.\r\n\r\nWished to continue?")});
    // The row that equals From becomes the target itself, without the slash that was typed after
    // it.
    EXPECT_EQ(folderOf(self), usb);
    EXPECT_EQ(folderOf(below), usb + QStringLiteral("/Bach"));
    EXPECT_EQ(folderOf(other), QStringLiteral("/music2/x"));
}

TEST_F(MediaPathTest, OkStaysOffForTargetsThatAreNoExistingFullFolder)
{
    frmMediaPath w;
    ModalScripts scripts;
    scripts.on(QStringLiteral("frmMediaPath"), [&](QDialog &d) {
        pathMode(d);
        type(d, QStringLiteral("txtArr(0)"), QStringLiteral("\\\\nas\\music"));
        // In turn: another share, a drive without a folder, a relative path, a folder that does
        // not exist, and the same share as From. Each has to keep OK off.
        for (const QString &to : {QStringLiteral("\\\\nas\\other"), QStringLiteral("D:"), QStringLiteral("relative"),
                                  QString(usb + QStringLiteral("/missing")), QStringLiteral("\\\\nas\\music")}) {
            type(d, QStringLiteral("txtArr(1)"), to);
            EXPECT_FALSE(button(d, QStringLiteral("cmdOk"))->isEnabled()) << to.toStdString();
        }
        // A share as From is accepted: rows move from a share to a local folder.
        type(d, QStringLiteral("txtArr(1)"), usb);
        EXPECT_TRUE(button(d, QStringLiteral("cmdOk"))->isEnabled());
        snapshot(d, u"frmMediaPath-path.png"_s);
    });
    w.runModal();
    // OK was never clicked, so the window reports no change even though it ended up with valid
    // input.
    EXPECT_FALSE(w.RetBool);
}

TEST_F(MediaPathTest, SelectedRowsOfferAnyAndEachRowKeepsItsPathOnTheNewDrive)
{
    const qint32 a = addRow(QStringLiteral("E:\\Audio"));
    const qint32 b = addRow(QStringLiteral("/media/ann/OLD/Bach"));
    const qint32 share = addRow(QStringLiteral("\\\\nas\\music"));
    frmMediaPath w;
    w.SelectedItems = true;
    // The two lists run in parallel: the id at one index belongs to the folder at the same index,
    // so they must have the same order and length.
    w.varTags = {a, b, share};
    w.varPaths = {QStringLiteral("E:\\Audio"), QStringLiteral("/media/ann/OLD/Bach"), QStringLiteral("\\\\nas\\music")};
    ModalScripts scripts;
    scripts.on(QStringLiteral("frmMediaPath"), [&](QDialog &d) {
        auto *from = child<QComboBox>(d, QStringLiteral("cboArr(0)"));
        // With selected rows the source list holds the single entry "Any", because the rows may
        // come from different drives.
        EXPECT_EQ(from->count(), 1);
        EXPECT_EQ(from->currentText(), QStringLiteral("Any"));
        choose(d, QStringLiteral("cboArr(1)"), usb);
        // There is no question first in this mode; the one message reports the result and is
        // answered with Ok.
        ui->answerMessage(MsgResult::Ok);
        click(d, QStringLiteral("cmdOk"));
    });
    w.runModal();
    EXPECT_TRUE(w.RetBool);
    EXPECT_EQ(folderOf(a), usb + QStringLiteral("/Audio"));
    // The part that named the old volume, "/media/ann/OLD", is dropped, and the rest moves to the
    // new drive.
    EXPECT_EQ(folderOf(b), usb + QStringLiteral("/Bach"));
    // A share has no drive to replace, so it stays and the message counts 2 of the 3 rows.
    EXPECT_EQ(folderOf(share), QStringLiteral("\\\\nas\\music"));
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().first().startsWith(QStringLiteral("2 items were updated.")));
}

} // namespace
} // namespace vl::test
