#pragma once

#include "support/qtprinters.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vl::test {

// Every test gets a program folder of its own: a temporary folder holding the shipped program files.
class ProgramFolderTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString programFolder() const { return m_dir.path(); }
    QString programFile(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    // The build's program folder, where the shipped files are.
    static QString shippedFile(const QString &name);
    // The page reader of the tests' build, which also fails on demand (htmltree::kTestSwitch).
    static QString testReader();
    // Writes a file in the program folder (for damaged or foreign inputs).
    void writeFile(const QString &name, const QByteArray &bytes) const;

private:
    QTemporaryDir m_dir;
};

} // namespace vl::test
