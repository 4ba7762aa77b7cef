#pragma once

#include "platform/database/connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

namespace vl::test {

// A file of that many bytes at root/relative, folders made as needed; its full path.
inline QString writeMediaFile(const QString &root, const QString &relative, int bytes = 10)
{
    QString path = root + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
    return path;
}

// A media row of a recording in that folder; its MediaID.
inline qint32 addMediaRow(Connection &cn, const QString &folder)
{
    cn.exec(QStringLiteral("INSERT INTO Media (RelatedID, RelatedCat, MediaTitle, MediaFile, MediaFolder) "
                           "VALUES (1, 'Rec', 't', 'f.flac', ?)"),
            {folder});
    return qint32(cn.lastInsertId());
}

inline QString mediaFolderOf(Connection &cn, qint32 id)
{
    return cn.scalar(QStringLiteral("SELECT MediaFolder FROM Media WHERE MediaID = ?"), {id}).toString();
}

} // namespace vl::test
