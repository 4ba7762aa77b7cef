#pragma once

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace vl {

class Connection;

namespace Stat {

// One row of the database page: a heading ("Works") has no count.
struct CountRow
{
    QString caption;
    QString icon;
    std::optional<qint64> count;
};

// The rows of the database page in their order, counted now. A count the database refuses ends the list
// there; the row being counted is kept without a value.
QList<CountRow> databaseRows(Connection &cn);

// Files (hidden ones and linked folders aside) of one data folder tree and the drive holding it.
struct FolderFigures
{
    qint64 files = 0;
    qint64 bytes = 0;
    qint64 freeBytes = 0;
    qint64 totalBytes = 0;
};
FolderFigures readFolderFigures(const QString &folder);

// Bytes as decimal megabytes with two decimals ("1.50"), in the locale's decimal separator, no grouping.
QString megabytes(qint64 bytes, const QLocale &locale = QLocale());

} // namespace Stat

} // namespace vl
