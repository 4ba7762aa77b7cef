// The exit's steps as the settings file switches them, in the assembled program: any value but 0 switches a
// step on, also one typed into the file by hand.

#include "app/programendfixture.h"
#include "platform/settings/inifile.h"

#include <sys/stat.h>

namespace vl::test {
namespace {

struct StepValue
{
    const char *name;
    const char *key; // of section Maintenance; the other two steps are off
    const char *value;
};

void PrintTo(const StepValue &c, std::ostream *os)
{
    *os << c.name;
}

class ExitStepsTest : public ProgramEndFixture, public ::testing::WithParamInterface<StepValue>
{
protected:
    QString catalogue() const { return programFile(QStringLiteral("Velloran.vlb")); }
    ino_t inode() const
    {
        struct stat st
        {};
        return ::stat(QFile::encodeName(catalogue()).constData(), &st) == 0 ? st.st_ino : 0;
    }
    qint64 freePages() const
    {
        Connection cn;
        cn.open(catalogue());
        return cn.scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong();
    }
};

TEST_P(ExitStepsTest, AnyValueButZeroSwitchesTheStepOn)
{
    const StepValue &c = GetParam();
    {
        // Room left free in the file, which only a compaction gives back.
        Connection cn;
        cn.open(catalogue());
        cn.exec(QStringLiteral("CREATE TABLE Scrap (b BLOB)"));
        cn.exec(QStringLiteral("INSERT INTO Scrap VALUES (zeroblob(4000000))"));
        cn.exec(QStringLiteral("DROP TABLE Scrap"));
    }
    const qint64 freeBefore = freePages();
    ASSERT_GT(freeBefore, 100);
    IniFile cfg(programFile(QStringLiteral("vrc.cfg")));
    for (const char *step : {"Compact", "Backup", "CopyDb"})
        ASSERT_TRUE(cfg.writeString(QStringLiteral("Maintenance"), QString::fromLatin1(step),
                                    QString::fromLatin1(qstrcmp(step, c.key) == 0 ? c.value : "0")));
    const ino_t before = inode();

    bool asked = false;
    ASSERT_TRUE(runProgram(std::function<void()>(), [&] {
        if (!asked && commandReturned && frame && frame->isVisible()) {
            asked = true;
            askToEnd(ProgramEndRequest::Sigterm, frame);
        }
    })) << "the program did not end";
    const QString key = QString::fromLatin1(c.key);
    expectAnOrdinaryEnd(key == QLatin1String("CopyDb"));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    if (key == QLatin1String("Compact")) {
        EXPECT_EQ(freePages(), 0) << "not compacted";
    } else {
        EXPECT_GE(freePages(), freeBefore / 2) << "compacted";
    }
    // Compaction and recopy each put a new file in the catalogue's place.
    EXPECT_EQ(inode() != before, key != QLatin1String("CopyDb"));
    EXPECT_EQ(QFileInfo(backup.filePath(QStringLiteral("Velloran.vlb"))).isFile(), key == QLatin1String("CopyDb"));
}

INSTANTIATE_TEST_SUITE_P(HandEditedValues, ExitStepsTest,
                         ::testing::Values(StepValue{"CompactTwo", "Compact", "2"},
                                           StepValue{"BackupMinusOne", "Backup", "-1"},
                                           StepValue{"CopyDbTwo", "CopyDb", "2"}),
                         [](const ::testing::TestParamInfo<StepValue> &p) { return std::string(p.param.name); });

} // namespace
} // namespace vl::test
