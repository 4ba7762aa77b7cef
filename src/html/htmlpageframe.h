#pragma once

#include "core/settingsrecords.h"

#include <QString>

namespace vl {

// The frame every page shares: head with its style block, the report's title band, section headings and the
// signature footer. Each line ends with CR LF; texts handed in as "text" are escaped here, those handed in
// as "html" are markup already.

inline constexpr char CrLf[] = "\r\n";
inline constexpr char W3CValidatorSite[] = "https://validator.w3.org/check?uri=referer";

// Lines 1 to 12: document type, style block from the settings, character set and title.
QString HtmlPageHead(const ReportSettingsRec &settings, const QString &pageTitleText);

struct ReportTitleBand
{
    QString titleText;
    QString subTitleText;
    QString classText;
    QString pictureFile; // in the images folder; empty: no picture cells
    QString pictureAltText;
};
// The three-cell (or one-cell) band under <body>, ending with <hr>.
QString HtmlReportTitleBand(const ReportSettingsRec &settings, const QString &imagesFolder,
                            const ReportTitleBand &band);

// The section heading table; titleHtml is the cell's line ("<b>WORKS</b>").
QString HtmlSectionTitle(const QString &titleHtml, qint16 textFontSize, bool hrBefore, bool hrAfter);

// Indentation of the footer's rows, cells and cell contents (the report: levels 2, 3, 4).
struct FooterIndent
{
    QString row;
    QString cell;
    QString content;
};
FooterIndent ReportFooterIndent();
// The signature footer table and the page end; the last line, </html>, has no CR LF of its own. No link
// around the logo while makerSite is empty.
QString HtmlSignatureFooter(qint16 textFontSize, const QString &imagesFolder, const QString &makerSite,
                            const FooterIndent &indent);
// </body> and </html> alone.
QString HtmlPageEnd();

} // namespace vl
