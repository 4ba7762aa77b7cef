#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vl {

// A plain HTML page of a list: title, lines above the table, column headers and rows. It stands in for the
// report class of the program's reports until that class is part of the build.
class ListReport
{
public:
    QString ReportTitle;
    QStringList ListSubTitles;
    QStringList headers;
    QList<QStringList> rows;

    // The page; every text is escaped.
    QString html() const;
    // Writes report.htm into the folder; the path, or empty when it cannot be written.
    QString write(const QString &folder) const;
};

} // namespace vl
