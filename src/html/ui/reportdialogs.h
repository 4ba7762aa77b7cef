#pragma once

#include "html/ireportdialogs.h"

#include <QPointer>
#include <QWidget>

namespace vl {

// The report's questions as the program asks them: frmReportChecks and frmReportItem over the owner.
class ReportDialogs final : public IReportDialogs
{
public:
    void setOwner(QWidget *owner) { m_owner = owner; }
    ReportChecksResult askColumnsAndRows(const QAbstractItemModel &list) override;
    ReportRangeResult askDocumentRange(qint16 totPages, qint16 curPage) override;

private:
    QPointer<QWidget> m_owner;
};

// The HTML colour picker over owner, opened on colour: the colour chosen, or colour itself when the user
// cancels or chose nothing.
qint32 PickHtmlColor(QWidget *owner, qint32 colour);

} // namespace vl
