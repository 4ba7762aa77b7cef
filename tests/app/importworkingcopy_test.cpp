// The import wizard's working copy in the assembled program, on a disk that will not take it.
#include "app/programroadtest.h"
#include "import/textsourcereader.h"
#include "import/ui/frmimportwiz.h"
#include "support/diskflushfailure.h"
#include "support/windowinput.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMutex>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

using namespace Qt::StringLiterals;

namespace vl::test {
namespace {

enum class Fault { Refused, TakesNothing };

struct DiskCase
{
    const char *name;
    Fault fault;
    int error; // of a refused write
    const char *said;
};

// The program's reader, its work folder's disk failing from the moment the load begins: Schema.ini is written by
// then, so only the working copy meets the fault.
class FullDiskReader final : public TextSourceReader
{
public:
    explicit FullDiskReader(const DiskCase &c) : m_case(c) {}
    ImportLoad read(const QString &sourcePath, const QString &copyPath, const QString &schemaPath,
                    const QString &copyName, int width, const std::atomic<bool> *cancel,
                    const ImportProgress &progress) const override
    {
        {
            QMutexLocker lock(&m_mutex);
            m_copyPath = copyPath;
        }
        const QString folder = QFileInfo(copyPath).absolutePath();
        std::optional<FailingWrites> refusing;
        std::optional<ShortWrites> cutting;
        if (m_case.fault == Fault::Refused)
            refusing.emplace(folder, m_case.error);
        else
            cutting.emplace(folder);
        // Something failed just before: its reason is not the copy's.
        errno = ENOENT;
        return TextSourceReader::read(sourcePath, copyPath, schemaPath, copyName, width, cancel, progress);
    }
    QString copyPath() const
    {
        QMutexLocker lock(&m_mutex);
        return m_copyPath;
    }

private:
    const DiskCase m_case;
    mutable QMutex m_mutex;
    mutable QString m_copyPath;
};

class ImportWorkingCopyTest : public ProgramRoadTest, public ::testing::WithParamInterface<DiskCase>
{};

// A working copy the disk refuses, or takes nothing of, is told with the system's reason; the wizard stays in its
// first step and nothing is left in the work folder but what the wizard wrote before.
TEST_P(ImportWorkingCopyTest, ACopyThatCannotBeWrittenSaysTheSystemsReason)
{
    openMainWindow();
    const QString source = programFile(u"genres.txt"_s);
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Madrigal\r\nMotet\r\nPassacaglia\r\n");
    }
    pick(u"mnuToolsImport"_s);
    QMdiSubWindow *sub = frame->mdiArea()->activeSubWindow();
    ASSERT_TRUE(sub);
    sub->showMaximized();
    auto *wiz = qobject_cast<frmImportWiz *>(sub->widget());
    ASSERT_TRUE(wiz);
    child<QComboBox>(*wiz, u"IC1"_s)->setCurrentIndex(4); // genres
    ui->answerFiles({source});
    click(*wiz, u"cmdFile"_s);
    const auto reader = std::make_shared<FullDiskReader>(GetParam());
    wiz->setSourceReader(reader);
    QSignalSpy loaded(wiz, &frmImportWiz::loadFinished);
    const qsizetype shown = ui->messages().size();
    ui->answerMessage(MsgResult::Ok);
    click(*wiz, u"cmdNext"_s);
    ASSERT_TRUE(QTest::qWaitFor([&loaded] { return !loaded.isEmpty(); }, 20000));

    const QString copy = reader->copyPath();
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(ui->messages().mid(shown),
              QStringList{u"The working copy "_s + copy + u" cannot be written: "_s
                          + QString::fromLatin1(GetParam().said) + u".\nUnable to import the file."_s});
    EXPECT_EQ(wiz->currentStep(), 0);
    EXPECT_EQ(QDir(QFileInfo(copy).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Schema.ini"_s});
}

INSTANTIATE_TEST_SUITE_P(Import, ImportWorkingCopyTest,
                         ::testing::Values(DiskCase{"DiskFull", Fault::Refused, ENOSPC, "No space left on device"},
                                           DiskCase{"QuotaUsedUp", Fault::Refused, EDQUOT, "Disk quota exceeded"},
                                           DiskCase{"WriteTakesNothing", Fault::TakesNothing, 0,
                                                    "No space left on device"}),
                         [](const ::testing::TestParamInfo<DiskCase> &c) { return std::string(c.param.name); });

} // namespace
} // namespace vl::test
