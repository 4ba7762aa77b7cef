/*
 * Builds the shared parts of an HTML 4.01 page as strings, which a caller joins in page order:
 * head, title band, section headings, footer. The functions keep no state between calls; settings,
 * folder and texts come in as arguments. The head stops before the body and nothing here opens it,
 * so the caller writes the body tag itself, while the footer closes both body and page. Plain
 * texts pass through HtmlText on their way in, and line adds the indentation and line end.
 */
#include "html/htmlpageframe.h"

#include "core/shareddata.h"
#include "core/texthelpers.h"
#include "html/htmltext.h"
#include "html/modcolors.h"

namespace vl {

namespace {

// Adds the text as it stands, without escaping, because most callers pass markup. Catalogue or
// settings text must go through HtmlText before it gets here.
QString line(const QString &text, int level = 0)
{
    return Indent(level) + text + QLatin1String(CrLf);
}

// Gives a CSS length with its unit, so 12 becomes "12pt".
QString pt(qint16 size)
{
    return QString::number(size) + QLatin1String("pt");
}

} // namespace

QString HtmlPageHead(const ReportSettingsRec &s, const QString &pageTitleText)
{
    // The name is cut down to harmless characters first, since it lands inside the style block,
    // where HTML escaping would not keep it within its value.
    const QString fonts = HtmlFontFamily(CssFontName(s.TextFontType));
    const QString url = CssUrl(s.BackgroundImage);
    // CssUrl drops quotes and brackets, so the address cannot end the quoted url early. When
    // nothing is left of it, no url is written at all.
    const QString image = url.isEmpty() ? QString() : QStringLiteral("url('") + url + QStringLiteral("')");
    QString out;
    out += line(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\""));
    out += line(QStringLiteral("\"http://www.w3.org/TR/html4/strict.dtd\">"));
    out += line(QStringLiteral("<html>"));
    out += line(QStringLiteral("<head>"));
    out += line(QStringLiteral("<STYLE type=\"text/css\">"));
    out += line(QStringLiteral("      Body {font-family: ") + fonts + QStringLiteral("; BACKGROUND-COLOR: ")
                + ColorToHtml(s.BackgroundColor) + QStringLiteral("; BACKGROUND-ATTACHMENT: fixed; BACKGROUND-IMAGE: ")
                + image + QStringLiteral(";}"));
    out += line(QStringLiteral("      hr {border-style: groove; border-width: 1;}"));
    out += line(QStringLiteral("      td {font-family: ") + fonts + QStringLiteral("; color: ")
                + ColorToHtml(s.TextFontColor) + QStringLiteral(";}"));
    out += line(QStringLiteral("</STYLE>"));
    // This must agree with the bytes written later. PageBytes keeps characters below 256 as single
    // bytes and turns the rest into numeric references (the euro sign becomes number 8364), so a
    // page saved in another encoding, such as UTF-8, would show accented letters wrongly.
    out += line(QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"));
    out += line(QStringLiteral("<title>") + HtmlText(pageTitleText) + QStringLiteral("</title>"));
    out += line(QStringLiteral("</head>"));
    return out;
}

QString HtmlReportTitleBand(const ReportSettingsRec &s, const QString &imagesFolder, const ReportTitleBand &band)
{
    const bool picture = !band.pictureFile.isEmpty();
    // Opening tag shared by the subtitle and class rows of the inner table; both use the text
    // size, while the title above them uses the header size.
    const QString text =
        QStringLiteral("<td style=\"width: 70%; font-size: ") + pt(s.TextFontSize) + QStringLiteral(";\">");
    QString out;
    out += line(QStringLiteral("<table style=\"width: 100%\">"));
    out += line(QStringLiteral("<tr>"), 2);
    // With a picture the widths are 25% for it, 5% for an empty spacer and 70% for the text.
    // Without one, both extra cells are left out and the text cell takes 100%, so the choice here
    // and the width below must follow the same flag.
    if (picture) {
        out += line(QStringLiteral("<td style=\"width: 25%\">"), 3);
        // HtmlText also escapes double quotes, which keeps the folder, file name and alternative
        // text inside their attributes.
        out += line(QStringLiteral("<img style=\"border: 0\" src=\"") + HtmlText(imagesFolder) + QLatin1Char('/')
                        + HtmlText(band.pictureFile) + QStringLiteral("\" width=\"200\" alt=\"")
                        + HtmlText(band.pictureAltText) + QStringLiteral("\">"),
                    4);
        out += line(QStringLiteral("</td>"), 3);
        out += line(QStringLiteral("<td style=\"width: 5%\">"), 3);
        out += line(QStringLiteral("</td>"), 3);
    }
    out += line(QStringLiteral("<td style=\"width: ") + (picture ? QStringLiteral("70") : QStringLiteral("100"))
                    + QStringLiteral("%; font-size: ") + pt(s.HeaderFontSize) + QStringLiteral(";\">"),
                3);
    out += line(HtmlText(band.titleText), 4);
    // The inner table sits within the title's cell, so subtitle and class stay under the title and
    // beside the picture.
    out += line(QStringLiteral("<table style=\"width: 100%\">"), 4);
    out += line(QStringLiteral("<tr>"), 5);
    out += line(text, 6);
    out += line(QStringLiteral("<i>") + HtmlText(band.subTitleText) + QStringLiteral("</i>"), 7);
    out += line(QStringLiteral("</td>"), 6);
    out += line(QStringLiteral("</tr>"), 5);
    out += line(QStringLiteral("<tr>"), 5);
    out += line(text, 6);
    out += line(HtmlText(band.classText), 7);
    out += line(QStringLiteral("</td>"), 6);
    out += line(QStringLiteral("</tr>"), 5);
    out += line(QStringLiteral("</table>"), 4);
    out += line(QStringLiteral("</td>"), 3);
    out += line(QStringLiteral("</tr>"), 2);
    out += line(QStringLiteral("</table>"));
    out += line(QStringLiteral("<hr>"));
    return out;
}

// The title goes in unescaped so that it can carry its own tags; a caller putting catalogue text
// in it has to escape that text first.
QString HtmlSectionTitle(const QString &titleHtml, qint16 textFontSize, bool hrBefore, bool hrAfter)
{
    QString out;
    if (hrBefore)
        out += line(QStringLiteral("<hr>"));
    out += line(QStringLiteral("<table style=\"width: 100%\">"));
    out += line(QStringLiteral("<tr>"), 2);
    out += line(QStringLiteral("<td style=\"width: 100; font-size: ") + pt(textFontSize) + QStringLiteral(";\">"), 3);
    out += line(titleHtml, 4);
    out += line(QStringLiteral("</td>"), 3);
    out += line(QStringLiteral("</tr>"), 2);
    out += line(QStringLiteral("</table>"));
    if (hrAfter)
        out += line(QStringLiteral("<hr>"));
    return out;
}

FooterIndent ReportFooterIndent()
{
    // The same levels the title band and section headings give their outer rows, cells and
    // contents, so the footer lines up with them in the page source.
    return {Indent(2), Indent(3), Indent(4)};
}

QString HtmlSignatureFooter(qint16 textFontSize, const QString &imagesFolder, const QString &makerSite,
                            const FooterIndent &ind)
{
    // Ends in an open width value on purpose: each of the three cells appends its own width and
    // alignment and closes the tag. The widths, 15%, 70% and 15%, add up to 100%.
    const QString cell = QStringLiteral("<td style=\"font-size: ") + pt(textFontSize) + QStringLiteral("; width: ");
    const QString folder = HtmlText(imagesFolder);
    // A site of blanks alone counts as empty. This one flag decides both the opening and the
    // closing link tag, so they cannot get out of step.
    const bool logoLink = !makerSite.trimmed().isEmpty();
    QString out;
    out += line(QStringLiteral("<table style=\"width: 100%\">"));
    out += ind.row + QStringLiteral("<tr>") + QLatin1String(CrLf);
    out += ind.cell + cell + QStringLiteral("15%; text-align: Left\">") + QLatin1String(CrLf);
    if (logoLink)
        out += ind.content + QStringLiteral("<a href=\"") + HtmlText(makerSite.trimmed()) + QStringLiteral("\">")
             + QLatin1String(CrLf);
    // Only the file name is written here; Logo.gif, like valid-html401.gif below, has to be in the
    // images folder for the page to show it.
    out += ind.content + QStringLiteral("<img style=\"border: 0\" src=\"") + folder
         + QStringLiteral("/Logo.gif\" alt=\"Velloran web site\" height=\"70\" width=\"70\">")
         + (logoLink ? QStringLiteral("</a>") : QString()) + QLatin1String(CrLf);
    out += ind.cell + QStringLiteral("</td>") + QLatin1String(CrLf);
    out += ind.cell + cell + QStringLiteral("70%; text-align: center;\">") + QLatin1String(CrLf);
    out += ind.content + QStringLiteral("Powered By") + QLatin1String(CrLf);
    out += ind.cell + QStringLiteral("</td>") + QLatin1String(CrLf);
    out += ind.cell + cell + QStringLiteral("15%; text-align: Right\">") + QLatin1String(CrLf);
    out += ind.content + QStringLiteral("<a href=\"") + HtmlText(QString::fromLatin1(W3CValidatorSite))
         + QStringLiteral("\">") + QLatin1String(CrLf);
    out += ind.content + QStringLiteral("<img style=\"border: 0\" src=\"") + folder
         + QStringLiteral("/valid-html401.gif\" alt=\"Valid HTML 4.01 Strict\" height=\"31\" width=\"88\"></a>")
         + QLatin1String(CrLf);
    out += ind.cell + QStringLiteral("</td>") + QLatin1String(CrLf);
    out += ind.row + QStringLiteral("</tr>") + QLatin1String(CrLf);
    out += line(QStringLiteral("</table>"));
    // The footer finishes the page, so it must be the last part added, and a caller using it must
    // not add HtmlPageEnd again.
    out += HtmlPageEnd();
    return out;
}

QString HtmlPageEnd()
{
    return QStringLiteral("</body>") + QLatin1String(CrLf) + QStringLiteral("</html>");
}

} // namespace vl
