#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class QAbstractItemModel;

namespace vl {

// What the columns and rows dialog hands back: the chosen columns (in column order, the first always among
// them), their headers, the rows From..To (1-based, display order) and the row figure RetCount.
struct ReportChecksResult
{
    bool RetBool = false;
    QStringList RetHeaders;
    QList<int> columns;
    qint32 RowFrom = 1;
    qint32 RowTo = 0;
    qint32 RetCount = 0;
};

// What the document range dialog hands back: first and last document, 1-based.
struct ReportRangeResult
{
    bool RetBool = false;
    std::array<qint16, 2> RetValues{};
};

// The report's two questions as windows ask them; the report library's windows install theirs.
class IReportDialogs
{
public:
    virtual ~IReportDialogs() = default;
    virtual ReportChecksResult askColumnsAndRows(const QAbstractItemModel &list) = 0;
    virtual ReportRangeResult askDocumentRange(qint16 totPages, qint16 curPage) = 0;
};

// nullptr until installed; without one a list report takes every column and row, and a document report
// every document.
IReportDialogs *reportDialogs();
void setReportDialogs(IReportDialogs *dialogs);

} // namespace vl
