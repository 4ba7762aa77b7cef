/*
 * Builds three HTML fragments of a recording's page as strings: the table of its details, its
 * composers and performers, and the works on it. The methods change no member. They look rows up
 * in m_snap, label pictures in m_copiedLogos and, through HasCardPage, the cards that get a page.
 * The snapshot therefore has to be loaded first, or ids find no rows and names get no links.
 */
#include "html/websitebuilder.h"

#include "core/cardkeys.h"
#include "core/supporticons.h"
#include "html/htmltext.h"
#include "html/websiteparts.h"

namespace vl {

// The sections only a recording's page has.

using namespace webbuild;

QString WebSiteBuilder::SupportIconFile(qint32 supportId) const
{
    // The two default icon lists go in together because they are parallel: the name at an index
    // belongs to the id at the same index.
    const QString icon = GetSupportIcon(supportId, m_snap.defIconIds, m_snap.defIconNames);
    // An icon name the site has no picture for would leave a broken image.
    return (isSupportIconName(icon) ? icon : QStringLiteral("Support")) + QStringLiteral(".gif");
}

// Lays the details out as one column of text rows, with the support icon and the label logo beside
// it in cells that span several rows.
QString WebSiteBuilder::MakeRecSpecBlock(const WebRecRow &r) const
{
    const QString cellStart = ln(18, QStringLiteral("<td style=\"width: 70%; font-size: ") + pt(m_site.TextFontSize)
                                         + QStringLiteral(";\">"));
    // The leading space is added outside HtmlText and is there for an empty value too.
    const auto blank = [](const QString &v) -> QString { return QLatin1Char(' ') + HtmlText(v); };
    QString support = blank(r.SupportType);
    // Type CD with 2 units reads "CD (2)"; without a number of units the parentheses are left out
    // as well.
    if (!r.UnitsNbr.isEmpty())
        support += QStringLiteral(" (") + HtmlText(r.UnitsNbr) + QLatin1Char(')');
    support += QStringLiteral("  -  <B>Spars:</B>") + blank(r.Spars);
    const QString label = blank(r.LabelName) + QStringLiteral("  -  <B>Prod#:</B>") + blank(r.ProdNbr);

    // The icon cell spans five rows: this Support row and the Source, Label, Rel.Date and Barcode
    // rows after it. Rows from Loc.Code on have only their text cell, so adding or removing a row
    // among the first five shifts what stands beside the pictures.
    QString out = ln(15, QStringLiteral("<table style=\"width: 100%\">")) + ln(18, QStringLiteral("<tr>")) + cellStart
                + ln(24, QStringLiteral("<i>") + HtmlText(r.RecSubTitle) + QStringLiteral("</i>"))
                + ln(24, QStringLiteral("</td>")) + ln(18, QStringLiteral("</tr>")) + ln(18, QStringLiteral("<tr>"))
                + cellStart + ln(22, QStringLiteral("<B>Support:</B>") + support) + ln(24, QStringLiteral("</td>"))
                + ln(24, QStringLiteral("<td rowspan=\"5\">"))
                + ln(27, QStringLiteral("<img style=\"border: 0\" src=\"images/") + SupportIconFile(r.SupportID)
                             + QStringLiteral("\" width=\"32\" alt = \"\">"))
                + ln(24, QStringLiteral("</td>"));
    // The logo needs its id in m_copiedLogos, as an image without its file would show broken.
    // Label 12 gives images/12Lab, with no extension. The cell has to be added before the row is
    // closed below, since it sits in the same row as the icon.
    if (r.LabelID != 0 && m_copiedLogos.contains(r.LabelID))
        out += ln(21, QStringLiteral("<td rowspan=\"5\">"))
             + ln(24, QStringLiteral("<img style=\"border: 0\" src=\"images/") + QString::number(r.LabelID)
                          + QStringLiteral("Lab\" width=\"70\" alt = \"\">"))
             + ln(21, QStringLiteral("</td>"));
    out += ln(21, QStringLiteral("</tr>"));
    const auto row = [&](int spaces, const QString &content) -> QString {
        return ln(21, QStringLiteral("<tr>")) + cellStart + sp(spaces) + content + Nl + ln(24, QStringLiteral("</td>"))
             + ln(21, QStringLiteral("</tr>"));
    };
    out += row(24, QStringLiteral("<B>Source:</B> ") + blank(r.SourceType));
    out += row(25, QStringLiteral("<B>Label:</B>") + label);
    out += row(25, QStringLiteral("<B>Rel.Date:</B> ") + blank(r.RelDate));
    out += row(25, QStringLiteral("<B>Barcode:</B> ") + blank(r.Barcode));
    out += row(25, QStringLiteral("<B>Loc.Code:</B> ") + blank(r.LocationCode));
    out += row(25, QStringLiteral("<B>Price:</B> ") + blank(r.Price));
    // The heart goes inside the rating's own cell, so a row with RefRec set keeps the same number
    // of cells as one without.
    out +=
        row(25, QStringLiteral("<B>Rating:</B> ") + blank(r.Rating)
                    + (r.RefRec ? Nl
                                      + QStringLiteral("<img style=\"border: 0\" src=\"images/heart.gif\" width=\"16\" "
                                                       "height=\"16\" alt = \"\">")
                                : QString()));
    out += row(25, QStringLiteral("<B>Notes:</B> ") + blank(r.Notes));
    return out + ln(18, QStringLiteral("</table>"));
}

QString WebSiteBuilder::MakeRecArtistsSection(qint32 recId) const
{
    // In lists, kinds and ids alike, index 0 stands for composers and 1 for performers; the choice
    // of people in the loop has to follow the same order.
    QString lists[2];
    const QString kinds[2] = {QStringLiteral("Cps"), QStringLiteral("Pfr")};
    const QList<qint32> ids[2] = {m_snap.recCps.value(recId), m_snap.recPfr.value(recId)};
    for (int i = 0; i < 2; ++i) {
        const QHash<qint32, WebPerson> &people = i == 0 ? m_snap.cps : m_snap.pfr;
        for (qint32 id : ids[i]) {
            const auto p = people.constFind(id);
            // The ids come from the link tables without a join to the persons, so one may have no
            // person; it is skipped rather than shown as an empty name.
            if (p == people.cend())
                continue;
            // Every entry ends with a separator, and cutLastSeparator takes the last one off
            // below: "A / B / " becomes "A / B". A person without a card page is written as plain
            // text, as a link would lead nowhere.
            lists[i] += linked(kinds[i] + QString::number(id) + QStringLiteral(".htm"),
                               HtmlText(p->Fname + QLatin1Char(' ') + p->Lname), HasCardPage(kinds[i], id))
                      + QStringLiteral(" / ");
        }
    }
    return ln(0, QStringLiteral("<hr>")) + ln(0, QStringLiteral("<p>"))
         + ln(0, QStringLiteral("<table style=\"width: 100%\">"))
         + twoCellRow(QStringLiteral("<b>Composers: </b>"), cutLastSeparator(lists[0]), QStringLiteral("10"),
                      QStringLiteral("90"), m_site.TextFontSize)
         + twoCellRow(QStringLiteral("<b>Performers: </b>"), cutLastSeparator(lists[1]), QStringLiteral("10"),
                      QStringLiteral("90"), m_site.TextFontSize)
         + ln(0, QStringLiteral("</table>")) + ln(0, QStringLiteral("<p>"));
}

QString WebSiteBuilder::MakeRecWorksSection(qint32 recId) const
{
    const QList<WebWorkRow> works = m_snap.recWorks.value(recId);
    // Without works the section vanishes whole, rule and table included.
    if (works.isEmpty())
        return {};
    const auto cell = [this](const char *width) {
        return ln(6, QStringLiteral("<td style=\"width: ") + QLatin1String(width) + QStringLiteral("%; font-size: ")
                         + pt(m_site.TextFontSize) + QStringLiteral(";\">"));
    };
    QString out = ln(0, QStringLiteral("<hr>")) + ln(0, QStringLiteral("<p>"))
                + ln(0, QStringLiteral("<table style=\"width: 100%\">"));
    for (const WebWorkRow &w : works) {
        // A work whose composer row is gone shows an empty name and "Opus".
        const auto p = m_snap.cps.constFind(w.CpsID);
        const QString composer = p == m_snap.cps.cend() ? QString() : vb::Trim(p->Fname + QLatin1Char(' ') + p->Lname);
        const QString acr = p == m_snap.cps.cend() || p->CatAcr.isEmpty() ? QStringLiteral("Opus") : p->CatAcr;
        // Padded to two digits: 3 gives "03." and 12 gives "12.", while 123 keeps all its digits.
        const QString position = QStringLiteral("%1.").arg(w.Pos, 2, 10, QLatin1Char('0'));
        // The acronym appears only along with a number: number 27 and no acronym give "Opus 27",
        // and no number gives nothing, whatever the acronym.
        const QString catalogue =
            w.CompNbr.isEmpty() ? QString() : QLatin1Char(' ') + acr + QLatin1Char(' ') + w.CompNbr;
        const QString work = w.CompTitle + QLatin1Char(' ') + catalogue + QLatin1Char(' ') + InParens(w.ExtraitName);
        out += ln(3, QStringLiteral("<tr>")) + cell("35")
             + ln(9, QStringLiteral("<b>") + HtmlText(composer) + QStringLiteral("</b>"))
             + ln(6, QStringLiteral("</td>")) + cell("5") + ln(9, position) + ln(6, QStringLiteral("</td>"))
             + cell("60") + ln(9, HtmlText(work)) + ln(6, QStringLiteral("</td>")) + ln(3, QStringLiteral("</tr>"));
    }
    return out + ln(0, QStringLiteral("</table>")) + ln(0, QStringLiteral("<p>"));
}

} // namespace vl
