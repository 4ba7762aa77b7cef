/*
 * Runs each dialog modally as a local object and copies its answers out before it is destroyed.
 */
#include "html/ui/reportdialogs.h"

#include "html/ui/frmreportchecks.h"
#include "html/ui/frmreportitem.h"
#include "html/ui/frmwebcolors.h"

namespace vl {

ReportChecksResult ReportDialogs::askColumnsAndRows(const QAbstractItemModel &list)
{
    frmReportChecks dlg(m_owner);
    // Only the address is handed over, so list has to stay alive until runModal() returns.
    dlg.objLv = &list;
    dlg.runModal();
    ReportChecksResult r;
    r.RetBool = dlg.RetBool();
    // After a cancel the other fields keep their defaults, so RetBool is the one to test first.
    if (r.RetBool) {
        r.RetHeaders = dlg.RetHeaders();
        r.columns = dlg.RetColumns();
        r.RowFrom = dlg.RowFrom();
        r.RowTo = dlg.RowTo();
        r.RetCount = dlg.RetCount();
    }
    return r;
}

ReportRangeResult ReportDialogs::askDocumentRange(qint16 totPages, qint16 curPage)
{
    frmReportItem dlg(m_owner);
    dlg.TotPages = totPages;
    dlg.CurPage = curPage;
    dlg.runModal();
    return ReportRangeResult{dlg.RetBool(), dlg.RetValues()};
}

qint32 PickHtmlColor(QWidget *owner, qint32 colour)
{
    frmWebColors dlg(owner);
    dlg.Colore = colour;
    dlg.runModal();
    return dlg.Colore;
}

} // namespace vl
