/*
 * Turns one panel of a card into a report page by driving a clsReport through its steps. The
 * status picks one of three paths: documents, recording contents, or a single list. Fields are set
 * first, then content and header, then body, footer and file, because each later step uses what
 * the earlier ones left in the report. A false return before the last step means that no page was
 * written.
 */
#include "html/cardreport.h"

#include "html/clsreport.h"
#include "html/ireportdialogs.h"

#include <QAbstractItemModel>

namespace vl {

// Doubles as the test for list panels: CardReport takes an empty result as a status it does not
// know.
QString CardReportListSubTitle(const QString &status)
{
    static const struct
    {
        const char *status;
        const char *subTitle;
    } panels[] = {{"Comp", "Works"},
                  {"Rec", "On recordings"},
                  {"Media", "Media files"},
                  {"Web", "Web links"},
                  {"Rel", "Relationships"}};
    for (const auto &p : panels)
        if (status == QLatin1String(p.status))
            return QString::fromLatin1(p.subTitle);
    return {};
}

bool CardReport(const CardReportInput &in)
{
    const QString listSubTitle = CardReportListSubTitle(in.Status);
    const bool docs = in.Status == QLatin1String("Docs");
    const bool contents = in.Status == QLatin1String("RecContents");
    // A panel the report does not know would give a page without head.
    if (!docs && !contents && (listSubTitle.isEmpty() || !in.panelList))
        return false;
    // Constructed only after the status has passed, because the constructor removes the previous
    // report and its pictures.
    clsReport report;
    if (!report.isReady())
        return false;
    report.ReportType = 1;
    report.CardView = in.Status;
    report.ReportTitle = in.title;
    report.ReportSubTitle = in.subTitle;
    report.ReportClass = in.classLine;
    if (!in.picture.isNull()) {
        report.ReportPicture = in.picture;
        report.ReportImageTitle = in.pictureTitle;
    }
    if (docs) {
        // Positions are qint16, so the count is capped at 32767. With one document or none there
        // is no question and the range stays 1 to 1; GetDocs skips position 1 when the list is
        // empty.
        const auto n = qint16(std::min<qsizetype>(in.docs.size(), 32767));
        qint16 first = 1, last = 1;
        if (n >= 2) {
            ReportRangeResult r;
            if (IReportDialogs *dialogs = reportDialogs())
                r = dialogs->askDocumentRange(n, in.currentDoc);
            else
                r = ReportRangeResult{true, {1, n}};
            if (!r.RetBool)
                return false;
            first = r.RetValues[0];
            last = r.RetValues[1];
        }
        report.GetDocs(in.docs, first, last, in.documentsFolder);
        report.MakeReportHeader();
    } else if (contents) {
        // Has to be set before GetRecSpecs, which writes the logo into its table.
        if (!in.labelLogo.isNull()) {
            report.LabelPicture = in.labelLogo;
            report.LabelID = in.labelId;
        }
        // The index fixes the section: 0 specs, 1 artists, 2 works, 3 tracks. A null list leaves
        // its section out.
        if (in.recLists[0])
            report.GetRecSpecs(*in.recLists[0]);
        if (in.recLists[1])
            report.GetRecArtists(*in.recLists[1]);
        if (in.recLists[2])
            report.GetRecWorks(*in.recLists[2]);
        if (in.recLists[3])
            report.GetRecTracks(*in.recLists[3]);
        report.MakeReportHeader();
    } else {
        report.setListSubTitles({listSubTitle});
        report.MakeReportHeader();
        // False here is the user cancelling the choice of columns and rows.
        if (!report.LvToReport(*in.panelList))
            return false;
    }
    report.MakeReportBody();
    report.MakeReportFooter();
    return report.MakeReport();
}

} // namespace vl
