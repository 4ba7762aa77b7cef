#pragma once

#include "core/datafolderowner.h"
#include "support/itemtestdata.h"

#include <QDir>
#include <QFile>

namespace vl::test {

// A catalogue with a composer and its images and documents folders.
class AttachmentStoreTest : public ItemTest
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        QDir().mkpath(folders().images);
        QDir().mkpath(folders().documents);
        cps = addComposer(QStringLiteral("Verdi"), QStringLiteral("Giuseppe"));
    }
    // Every file of a folder, sorted, but the marker that names the catalogue owning the folder.
    static QStringList filesIn(const QString &folder)
    {
        QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        files.removeAll(DataFolderOwner::markerName());
        return files;
    }
    // A statement on that table that always fails, as a full disk or a locked file would.
    void failOn(const QString &event, const QString &table)
    {
        cn.exec(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .arg(event, table));
    }
    // The folder replaced by a plain file of that name.
    static void plainFileInstead(const QString &folder)
    {
        QDir(folder).removeRecursively();
        QFile f(folder);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    static QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    qint32 cps = 0;
};

} // namespace vl::test
