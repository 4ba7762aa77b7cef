#pragma once

#include "core/datafolderowner.h"
#include "core/globals.h"
#include "platform/database/connection.h"
#include "support/folderprints.h"
#include "support/mainwindowtest.h"
#include "support/widgetfinder.h"

#include <QDir>
#include <QFile>

namespace vl::test {

// A fresh catalogue with its three data folders under their own names in the program folder.
class MaintUiTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        DataFolders.Images = folder(QStringLiteral("Velloran_Images"));
        DataFolders.Documents = folder(QStringLiteral("Velloran_Docs"));
        DataFolders.Labels = folder(QStringLiteral("Velloran_Labels"));
    }
    QString folder(const QString &name)
    {
        QString d = programFile(name);
        QDir().mkpath(d);
        DataFolderOwner::claim(cn, d, nullptr); // as the start claims the catalogue's folders
        return d;
    }
    void run(const QString &sql)
    {
        for (const QString &s : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            cn.exec(s);
    }
    static void touch(const QString &path, const QByteArray &bytes = "x")
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    qint64 count(const QString &sql) { return cn.scalar(sql).toLongLong(); }
    // A folder of the user's outside the data folders.
    QString outside() const
    {
        QString d = programFile(QStringLiteral("outside"));
        QDir().mkpath(d);
        return d;
    }
    // What the data folders and the folder outside them hold, to compare before and after.
    QMap<QString, QString> prints() const
    {
        return FolderPrints({DataFolders.Images, DataFolders.Documents, DataFolders.Labels, outside()});
    }
    // The folder's marker names another catalogue.
    static void markForAnother(const QString &folder)
    {
        touch(folder + QLatin1Char('/') + DataFolderOwner::markerName(), "id=other\ncatalogue=/x/Other.vlb\n");
    }
    // No entry of the folder can be made, renamed or removed (under WithoutFileOverride also by root).
    static bool writeProtect(const QString &folder)
    {
        return QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                                 | QFile::ReadOther | QFile::ExeOther);
    }
};

} // namespace vl::test
