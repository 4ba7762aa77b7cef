/*
 * Checks how frmAlign finds and removes mismatches between catalogue records and the files stored
 * for them. Each test seeds records with run() and files with touch(), chooses a kind and then an
 * action (0 lists records without a file, 1 lists files without a record) and removes what is
 * listed. Answers to message boxes and folder choices are queued on ui beforehand, in the order
 * the window asks for them. Afterwards the tests look at the list, the tables, the messages and
 * the disk. The failure tests arm their fault just before remove() and lift it before the window
 * goes.
 */
#include "maintenance/ui/frmalign.h"
#include "maintenance/ui/maintenanceopeners.h"

#include "core/ui/itemlistmodel.h"
#include "core/ui/itemlistview.h"
#include "maintuitest.h"
#include "support/diskflushfailure.h"
#include "support/filesizelimit.h"
#include "support/modalscripts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <sys/stat.h>

namespace vl::test {
namespace {

class AlignWindowTest : public MaintUiTest
{
protected:
    // The first column of the rows, sorted so that a comparison does not depend on the order in
    // which the window filled its list.
    static QStringList texts(const frmAlign &w)
    {
        QStringList out;
        const ItemListModel *m = w.list().listModel();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->row(r).texts.value(0);
        out.sort();
        return out;
    }
    // A file that cannot be opened gives an empty array, the same as an empty file, so comparisons
    // need non-empty expected contents to tell the two apart.
    static QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(AlignWindowTest, OrphanFilesGoWithOrWithoutACopy)
{
    // Record 1 has its file, record 2 has none and the files 12.bmp and 7 have no record, so one
    // orphan record and two orphan files are expected. The quotes and the ampersand in the second
    // title must reach the list unaltered.
    run(QStringLiteral("INSERT INTO Images (ImageID, ImageTitle) VALUES (1, 'Front');"
                       "INSERT INTO Images (ImageID, ImageTitle) VALUES (2, 'Back \"&\" side')"));
    const QString dir = DataFolders.Images;
    touch(dir + QStringLiteral("/1"));
    touch(dir + QStringLiteral("/12.bmp"));
    touch(dir + QStringLiteral("/7"));
    const QString saved = folder(QStringLiteral("saved"));
    ModalScripts scripts;
    // The script is registered before openAlign(), which shows the window, and it ends by clicking
    // cmdClose so that the modal call can return.
    scripts.on(QStringLiteral("frmAlign"), [&](QDialog &d) {
        auto &w = static_cast<frmAlign &>(d);
        QPushButton *remove = WidgetFinder::button(w, QStringLiteral("cmdRemove"));
        EXPECT_FALSE(remove->isEnabled());
        w.chooseKind(0);
        // These boxes hold the totals for the chosen kind, 2 records and 3 files, and not the
        // orphans. Removing both orphan files later brings the second one down to 1.
        EXPECT_EQ(WidgetFinder::box(w, QStringLiteral("txtArr(0)"))->text(), QStringLiteral("2"));
        EXPECT_EQ(WidgetFinder::box(w, QStringLiteral("txtArr(1)"))->text(), QStringLiteral("3"));
        w.chooseAction(0);
        EXPECT_EQ(texts(w), QStringList{QStringLiteral("Back \"&\" side")});
        EXPECT_EQ(remove->text(), QStringLiteral("Remove orphan records"));
        w.chooseAction(1);
        EXPECT_EQ(texts(w), (QStringList{QStringLiteral("12.bmp"), QStringLiteral("7")}));
        EXPECT_EQ(w.list().listModel()->headerText(0), QStringLiteral("2"));
        EXPECT_TRUE(remove->isEnabled());
        WidgetFinder::snapshot(w, QStringLiteral("frmAlign.png"));
        // Yes asks for a copy before the files go, so a folder answer has to follow it in the
        // queue.
        ui->answerMessage(MsgResult::Yes);
        ui->answerFolder(saved);
        WidgetFinder::click(w, QStringLiteral("cmdRemove"));
        EXPECT_EQ(w.list().listModel()->rowCount(), 0);
        EXPECT_EQ(WidgetFinder::box(w, QStringLiteral("txtArr(1)"))->text(), QStringLiteral("1"));
        WidgetFinder::click(w, QStringLiteral("cmdClose"));
    });
    openAlign(nullptr);
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/1")));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/7")));
    // The copy's name is the orphan's name plus ".bmp", whatever it already ends with: 7 becomes
    // 7.bmp and 12.bmp becomes 12.bmp.bmp.
    EXPECT_TRUE(QFileInfo::exists(saved + QStringLiteral("/7.bmp")));
    EXPECT_TRUE(QFileInfo::exists(saved + QStringLiteral("/12.bmp.bmp")));
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(AlignWindowTest, AWronglyNamedFolderOrALinkLosesNothingOutside)
{
    const QString outside = folder(QStringLiteral("outside"));
    touch(outside + QStringLiteral("/keep"));
    DataFolders.Documents = outside; // not "Velloran_Docs"
    {
        frmAlign w;
        w.chooseKind(1);
        w.chooseAction(1);
        // The one box expected here is the refusal, which names the required folder name. No
        // question about a copy comes before it.
        ui->answerMessage(MsgResult::Ok);
        w.remove();
        EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep")));
        ASSERT_FALSE(ui->messages().isEmpty());
        EXPECT_TRUE(ui->messages().last().contains(QStringLiteral("Velloran_Docs")));
    }
    DataFolders.Documents = programFile(QStringLiteral("Velloran_Docs"));
    // A link named 5 counts as an orphan file. Removing it must take the link itself and leave its
    // target alone.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/keep"), DataFolders.Documents + QStringLiteral("/5")));
    frmAlign w;
    w.chooseKind(1);
    w.chooseAction(1);
    EXPECT_EQ(texts(w), QStringList{QStringLiteral("5")});
    ui->answerMessage(MsgResult::No);
    w.remove();
    // isSymLink() looks at the link itself, while exists() would follow it to the target.
    EXPECT_FALSE(QFileInfo(DataFolders.Documents + QStringLiteral("/5")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep")));
}

TEST_F(AlignWindowTest, OrphanRecordsGoOnlyAfterYesAndLabelsInUseStay)
{
    // Label 1 has no file but a record uses it, label 2 has neither a file nor a user, and label 3
    // has a file. Only label 2 is therefore an orphan.
    run(QStringLiteral("INSERT INTO Labels (LabelID, LabelName) VALUES (1, 'Used');"
                       "INSERT INTO Labels (LabelID, LabelName) VALUES (2, 'Unused');"
                       "INSERT INTO Labels (LabelID, LabelName) VALUES (3, 'Logo');"
                       "INSERT INTO Rec (RecTitle, LabelID) VALUES ('r', 1)"));
    touch(DataFolders.Labels + QStringLiteral("/3"));
    frmAlign w;
    w.chooseKind(2);
    w.chooseAction(0);
    EXPECT_EQ(texts(w), QStringList{QStringLiteral("Unused")});
    EXPECT_FALSE(WidgetFinder::child<QLabel>(w, QStringLiteral("lblHidden"))->isHidden());
    // After No the list is unchanged, so the second remove() works on the same row without
    // choosing the action again.
    ui->answerMessage(MsgResult::No);
    w.remove();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Labels")), 3);
    ui->answerMessage(MsgResult::Yes);
    w.remove();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Labels")), 2);
    EXPECT_EQ(w.list().listModel()->rowCount(), 0);
    // Another kind starts from an empty list.
    touch(DataFolders.Images + QStringLiteral("/4"));
    // Images has a file but no records, so action 0 finds nothing. The single row is the "No
    // records" placeholder, which is why the button must stay disabled although the list is not
    // empty.
    w.chooseKind(0);
    w.chooseAction(0);
    ASSERT_EQ(w.list().listModel()->rowCount(), 1);
    EXPECT_EQ(w.list().listModel()->row(0).texts.value(0), QStringLiteral("No records"));
    EXPECT_FALSE(WidgetFinder::button(w, QStringLiteral("cmdRemove"))->isEnabled());
}

// Saving the orphan files before they go: a copy that fails (the orphan cannot be read, the disk is full) keeps the person's file of that name in the chosen folder, and Abort keeps the
// orphans; the message gives the system's number and reason.
struct FailedCopyCase
{
    // Becomes the suffix of the test's name, so it has to be made of characters googletest accepts
    // there.
    const char *name;
    // ReadFails breaks the reading of the orphan, DiskFull the writing of the copy.
    enum class Fault { ReadFails, DiskFull } fault;
    const char *said; // the start of the message
};

class AlignCopyFailureTest : public AlignWindowTest, public ::testing::WithParamInterface<FailedCopyCase>
{};

TEST_P(AlignCopyFailureTest, KeepsThePersonsFileAndTheOrphans)
{
    using Fault = FailedCopyCase::Fault;
    const FailedCopyCase &c = GetParam();
    const QString dir = DataFolders.Images;
    const QString orphan = dir + QStringLiteral("/99");
    // 20000 bytes exceed the 4096 byte limit used below, so the write fails partway. A copy made
    // straight over the person's file would by then have destroyed it.
    touch(orphan, QByteArray(20000, 'o'));
    const QString saved = folder(QStringLiteral("saved"));
    const QString persons = saved + QStringLiteral("/99.bmp");
    touch(persons, "the person's picture");
    ASSERT_EQ(::chmod(QFile::encodeName(persons).constData(), 0640), 0);
    const QFileInfo before(persons);
    {
        frmAlign w;
        w.chooseKind(0);
        w.chooseAction(1);
        ASSERT_EQ(texts(w), QStringList{QStringLiteral("99")});
        ui->answerMessage(MsgResult::Yes);
        ui->answerFolder(saved);
        ui->answerMessage(MsgResult::Abort);
        // Optionals let one fault be armed for the chosen case. Being declared after the window,
        // they are destroyed first, so the fault is over before the window closes.
        std::optional<FileReadFailure> unreadable;
        std::optional<FileSizeLimit> full;
        if (c.fault == Fault::ReadFails)
            unreadable.emplace(orphan, EIO);
        else
            full.emplace(rlim_t(4096));
        w.remove();
    }
    EXPECT_EQ(bytesOf(persons), QByteArray("the person's picture"));
    EXPECT_EQ(QFileInfo(persons).permissions(), before.permissions());
    // Nothing left beside it: no work file of the copy.
    EXPECT_EQ(QDir(saved).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("99.bmp")});
    EXPECT_TRUE(QFileInfo(orphan).exists());
    ASSERT_FALSE(ui->messages().isEmpty());
    // The message names the orphan, 99, and not the copy's name 99.bmp.
    EXPECT_EQ(ui->messages().last(), QString::fromLatin1(c.said) + QStringLiteral(".\r\nFile: 99"));
}

// 5 and 27 are the Linux numbers of EIO and EFBIG. The full disk is imitated by a limit on the
// file size, hence "File too large" as its reason.
INSTANTIATE_TEST_SUITE_P(
    Faults, AlignCopyFailureTest,
    ::testing::Values(FailedCopyCase{"ReadFails", FailedCopyCase::Fault::ReadFails, "Error nr. 5  Input/output error"},
                      FailedCopyCase{"DiskFull", FailedCopyCase::Fault::DiskFull, "Error nr. 27  File too large"}),
    [](const auto &row) { return std::string(row.param.name); });

// The copy took the place of the person's file, only the chosen folder's flush failed: the box says the file was
// saved, not that the copy failed, and Abort still keeps the orphan.
TEST_F(AlignWindowTest, ACopyInPlaceWhoseFolderWasNotFlushedIsSaidSaved)
{
    const QString orphan = DataFolders.Images + QStringLiteral("/99");
    touch(orphan, "the orphan");
    const QString saved = folder(QStringLiteral("saved"));
    const QString persons = saved + QStringLiteral("/99.bmp");
    touch(persons, "the person's picture");
    {
        frmAlign w;
        w.chooseKind(0);
        w.chooseAction(1);
        ui->answerMessage(MsgResult::Yes);
        ui->answerFolder(saved);
        ui->answerMessage(MsgResult::Abort);
        // Only flushes of folders fail, so the copy's own data is written and takes its final name
        // before the error appears.
        DiskFlushFailure folders(EIO, DiskFlushFailure::Flushes::OfFolders);
        w.remove();
    }
    EXPECT_EQ(bytesOf(persons), QByteArray("the orphan"));
    EXPECT_TRUE(QFileInfo(orphan).exists());
    ASSERT_FALSE(ui->shown().isEmpty());
    // The path in the message is that of the finished copy, not that of the orphan.
    EXPECT_EQ(ui->shown().last().text, QStringLiteral("The file %1 was saved, but its folder could not be flushed to "
                                                      "disk: Input/output error.")
                                           .arg(QDir::toNativeSeparators(persons)));
    EXPECT_EQ(ui->shown().last().title, QStringLiteral("File copy"));
    EXPECT_EQ(ui->shown().last().buttons, MsgButtons::AbortRetryIgnore);
}

// The question before the orphan records go has No as its default button: one Enter deletes nothing.
TEST_F(AlignWindowTest, TheOrphanRecordsQuestionDefaultsToNo)
{
    run(QStringLiteral("INSERT INTO Images (ImageID, ImageTitle) VALUES (1, 'Front')"));
    frmAlign w;
    w.chooseKind(0);
    w.chooseAction(0);
    ui->answerMessage(MsgResult::No);
    w.remove();
    ASSERT_FALSE(ui->shown().isEmpty());
    EXPECT_EQ(ui->shown().last().buttons, MsgButtons::YesNo);
    // Buttons are counted from 1, so in a Yes/No box 2 stands for No.
    EXPECT_EQ(ui->shown().last().defaultButton, 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Images")), 1);
}

} // namespace
} // namespace vl::test
