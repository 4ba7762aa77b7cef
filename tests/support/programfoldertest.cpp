#include "support/programfoldertest.h"

#include "platform/files/programfolder.h"

#include <QDir>
#include <QFile>

namespace vl::test {

QString ProgramFolderTest::shippedFile(const QString &name)
{
    return QStringLiteral(VL_BIN_DIR) + QLatin1Char('/') + name;
}

QString ProgramFolderTest::testReader()
{
    return QStringLiteral(VL_BIN_DIR "/../tests/faultreader/vlhtmlread");
}

void ProgramFolderTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ProgramFolder::setPath(m_dir.path());
    // Shipped data files only; a catalogue is the fixture's business.
    for (const char *name : {"WKeys.dat", "vlrcps.dll", "vlrpfr.dll", "libvlrntres.so", "ProgramFiles.sha256"}) {
        const QString src = shippedFile(QString::fromLatin1(name));
        if (QFile::exists(src))
            QFile::copy(src, programFile(QString::fromLatin1(name)));
    }
    // The page reader, as the program finds it beside itself: the tests' one, which fails on demand.
    QFile::link(testReader(), programFile(QStringLiteral("vlhtmlread")));
}

void ProgramFolderTest::TearDown()
{
    ProgramFolder::setPath(QString());
}

void ProgramFolderTest::writeFile(const QString &name, const QByteArray &bytes) const
{
    QFile f(programFile(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace vl::test
