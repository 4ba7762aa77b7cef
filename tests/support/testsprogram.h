#pragma once

// The tests' build of the program: the shipped program but for its one-copy lock, which a test places apart through
// SingleInstanceLock::TestsStateVariable, so that a test's run neither stops a person's running copy nor is stopped
// by it. A program folder of a test takes it in place of the shipped one.

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace vl::test {

inline QString testsProgram()
{
    return QDir::cleanPath(QStringLiteral(VL_BIN_DIR "/../tests/program/velloran"));
}

// Where a program folder's copy of the built file comes from.
inline QString programFileSource(const QFileInfo &built)
{
    return built.fileName() == QStringLiteral("velloran") ? testsProgram() : built.filePath();
}

} // namespace vl::test
