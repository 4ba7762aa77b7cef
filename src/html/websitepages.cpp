/*
 * Builds the HTML of the main page, the list pages and the card pages as strings from the
 * snapshot, the site settings and the build options; the caller gets the text and no page is
 * written here. Each page starts with pageHead, ends with footer and is put together from table
 * fragments, some of which leave a table open for the rows that follow. Card pages also read their
 * documents from disk and show a picture only when its id is in m_copiedImages, so the images have
 * to be copied before the card pages are made. Links pass linked a flag saying whether their
 * target is built.
 */
#include "html/websitebuilder.h"

#include "html/htmlpageframe.h"
#include "html/htmltext.h"
#include "html/websiteparts.h"
#include "platform/richtext/richtext.h"

#include <QTextDocument>

namespace vl {

// The texts of the list pages, the main page and the card pages.

using namespace webbuild;

QString WebSiteBuilder::pageHead(const QString &title) const
{
    return HtmlPageHead(m_site, title);
}

QString WebSiteBuilder::footer() const
{
    return HtmlSignatureFooter(m_site.TextFontSize, QStringLiteral("images"), m_env.makerSite,
                               FooterIndent{sp(3), sp(5), sp(9)})
         + Nl;
}

namespace {

// The link is relative, so it works only from pages in the same folder as Index.htm.
QString homeParagraph()
{
    return QStringLiteral("<p style=\"font-size: 10pt;\"><a href=\"Index.htm\">Home</a></p>") + Nl;
}

// Ends with a second table left open: the caller appends its rows and must close that table
// itself. titleText is plain text and goes through HtmlText here.
QString oneCellBand(const QString &titleText, qint16 headerFontSize)
{
    return ln(0, QStringLiteral("<table style=\"width: 100%\">")) + ln(4, QStringLiteral("<tr>"))
         + ln(8, QStringLiteral("<td style=\"width: 100%; font-size: ") + pt(headerFontSize) + QStringLiteral(";\">"))
         + ln(12, QStringLiteral("<p>") + HtmlText(titleText) + QStringLiteral("</p>")) + ln(8, QStringLiteral("</td>"))
         + ln(4, QStringLiteral("</tr>")) + ln(0, QStringLiteral("</table>")) + ln(0, QStringLiteral("<p>"))
         + ln(0, QStringLiteral("<hr>")) + ln(0, QStringLiteral("<p>"))
         + ln(0, QStringLiteral("<table style=\"width: 100%\">"));
}

// entryHtml goes in as it stands, so plain text must have passed through HtmlText first. An empty
// entry gives a row with an empty cell.
QString listRow(const QString &entryHtml, qint16 textFontSize)
{
    return ln(4, QStringLiteral("<tr>"))
         + ln(8, QStringLiteral("<td style=\"width: 100%; font-size: ") + pt(textFontSize) + QStringLiteral("\">"))
         + ln(13, entryHtml) + ln(8, QStringLiteral("</td>")) + ln(4, QStringLiteral("</tr>"));
}

const WebListKind &listKind(const QString &kind)
{
    for (const WebListKind &k : ListKinds)
        if (kind == QLatin1String(k.kind))
            return k;
    // An unknown kind gets the first entry, since a reference has to be returned in every case.
    return ListKinds[0];
}

} // namespace

QString WebSiteBuilder::MakeListPage(const QString &kind) const
{
    const WebListKind &k = listKind(kind);
    const QString title = QString::fromLatin1(k.title);
    QString out = pageHead(title) + homeParagraph() + oneCellBand(title, m_site.HeaderFontSize) + Nl;
    const QList<WebListRow> &rows = kind == QLatin1String("Cps") ? m_snap.listCps
                                  : kind == QLatin1String("Pfr") ? m_snap.listPfr
                                  : kind == QLatin1String("Rec") ? m_snap.listRec
                                                                 : m_snap.listCus;
    // A card's file name is its kind and id joined: Rec and 12 give Rec12.htm. The related and
    // relations sections build their links in the same way, so a change of the pattern has to be
    // made in all of them.
    for (const WebListRow &r : rows)
        out += listRow(linked(kind + QString::number(r.id) + QStringLiteral(".htm"), HtmlText(r.name),
                              HasCardPage(kind, r.id)),
                       m_site.TextFontSize)
             + Nl;
    // A table needs a row to be valid markup.
    if (rows.isEmpty())
        out += listRow(QString(), m_site.TextFontSize) + Nl;
    out += ln(0, QStringLiteral("</table>")) + ln(0, QStringLiteral("<p>")) + ln(0, QStringLiteral("<hr>")) + footer();
    return out;
}

QString WebSiteBuilder::MakeMainPage() const
{
    // A browser names the page by its title: without a site title the page is the site's home.
    const QString title = vb::Trim(m_site.MainPageTitle).isEmpty() ? QStringLiteral("Home") : m_site.MainPageTitle;
    QString out = pageHead(title) + oneCellBand(m_site.MainPageTitle, m_site.HeaderFontSize);
    // In the order of ListKinds: the loop pairs built[i] with the title and file of ListKinds[i],
    // so a reordering there must be repeated here. A kind that is not built still has its row,
    // with the flag telling linked so.
    const bool built[] = {m_opt.BuildCps, m_opt.BuildPfr, m_opt.BuildRec, m_opt.BuildCus};
    for (int i = 0; i < 4; ++i) {
        const QString kindTitle = QString::fromLatin1(ListKinds[i].title);
        out += listRow(linked(QString::fromLatin1(ListKinds[i].file), kindTitle, built[i]), m_site.TextFontSize);
    }
    out += Nl + ln(0, QStringLiteral("</table>")) + ln(0, QStringLiteral("<p>")) + ln(0, QStringLiteral("<hr>"))
         + footer();
    return out;
}

// The number is the attachment's id, as MakeCardPage passes docs[i].id, and the file bears just
// that number without an extension: 57 is read from Documents/57. The document object serves only
// to turn the rich text into plain text.
QString WebSiteBuilder::documentText(qint32 cardId) const
{
    QTextDocument doc;
    RichText::loadFile(m_env.folders.Documents + QLatin1Char('/') + QString::number(cardId), doc);
    return RichText::plainText(doc);
}

QString WebSiteBuilder::MakeCardPage(qint32 id, const QString &kind) const
{
    // An empty result means that the card has no page, which the caller must tell from a page's
    // text.
    if (!HasCardPage(kind, id))
        return {};
    const QString cat = ownerCategory(kind);
    // One key serves both the first image and the documents of the card; the category keeps cards
    // of different kinds with the same id apart.
    const QString key = attachmentKey(cat, id);
    QString name;
    if (kind == QLatin1String("Cps")) {
        const WebPerson p = m_snap.cps.value(id);
        // The trim takes off what empty parts leave at the ends: with only Lname set, the two
        // joining blanks go. Lname stands first here, while the relations section puts Fname
        // first.
        name = vb::Trim(p.Lname + QLatin1Char(' ') + p.Fname + QLatin1Char(' ') + p.Y);
    } else if (kind == QLatin1String("Pfr")) {
        const WebPerson p = m_snap.pfr.value(id);
        name = vb::Trim(p.Lname + QLatin1Char(' ') + p.Fname);
    } else if (kind == QLatin1String("Rec")) {
        name = vb::Trim(m_snap.rec.value(id).RecTitle);
    } else {
        name = m_snap.cusTitle.value(id);
    }

    const auto image = m_snap.firstImage.constFind(key);
    // An image in the snapshot whose file was not copied would leave a broken picture on the page,
    // so both conditions must hold; otherwise the name takes the whole width.
    const bool picture = image != m_snap.firstImage.cend() && m_copiedImages.contains(image->id);
    // The page is titled as it is headed; a card without a name by its file name.
    QString out = pageHead(vb::Trim(name).isEmpty() ? kind + QString::number(id) : name) + homeParagraph();
    out += ln(0, QStringLiteral("<table style=\"width: 100%\">")) + ln(4, QStringLiteral("<tr>"));
    if (picture) {
        out += ln(6, QStringLiteral("<td style=\"width: 25%\">"));
        out += ln(9, QStringLiteral("<img style=\"border: 0\" src=\"images/") + QString::number(image->id)
                         + QStringLiteral("\" width=\"200\" alt=\"") + HtmlText(image->title) + QStringLiteral("\">"));
        out += ln(6, QStringLiteral("</td>")) + ln(6, QStringLiteral("<td style=\"width: 5%\">"))
             + ln(6, QStringLiteral("</td>"));
    }
    // The widths add up to 100 either way: 25 for the picture, 5 for the gap and 70 for the name,
    // or 100 for the name alone.
    out += ln(8, QStringLiteral("<td style=\"width: ") + (picture ? QStringLiteral("70") : QStringLiteral("100"))
                     + QStringLiteral("%; font-size: ") + pt(m_site.HeaderFontSize) + QStringLiteral(";\">"));
    out += ln(9, HtmlText(name));
    // The block goes inside the name's cell, which is still open and is closed just below.
    if (kind == QLatin1String("Rec"))
        out += MakeRecSpecBlock(m_snap.rec.value(id));
    out += ln(6, QStringLiteral("</td>")) + ln(4, QStringLiteral("</tr>")) + ln(0, QStringLiteral("</table>")) + Nl;

    if (kind == QLatin1String("Rec")) {
        out += MakeRecArtistsSection(id) + Nl;
        const QString works = MakeRecWorksSection(id);
        if (!works.isEmpty())
            out += works + Nl;
    }
    const QList<WebAttachment> docs = m_snap.documents.value(key);
    // The limit goes by position and not by what was shown: with OnlyFirstDoc set and three
    // documents, the second and third are not looked at even when the first is left out.
    for (qsizetype i = 0; i < docs.size() && !(m_opt.OnlyFirstDoc && i > 0); ++i) {
        const QString file = m_env.folders.Documents + QLatin1Char('/') + QString::number(docs[i].id);
        QString why;
        // A document that may not be published is left out and the page goes on; it is reported
        // through skipped only when a reason was given.
        if (isPublishable(m_env.folders.Documents, file, why))
            out += MakeDocSection(docs[i].title, documentText(docs[i].id)) + Nl;
        else if (!why.isEmpty())
            skipped(file, why);
    }
    // Related recordings need both the recording pages and their list to be built, and a card
    // without any gets no section at all.
    if ((kind == QLatin1String("Cps") || kind == QLatin1String("Pfr")) && m_opt.BuildRec && m_opt.BuildRecList) {
        const QString related = MakeRelatedRecSection(kind, id);
        if (!related.isEmpty())
            out += related + Nl;
    }
    // Unlike the related recordings, this section is added even when the card has no relations;
    // its three labels then stand beside empty values.
    if (kind == QLatin1String("Cus") && m_opt.BuildCus)
        out += MakeRelationsSection(id) + Nl;
    for (int i = 0; i < 6; ++i)
        out += ln(0, QStringLiteral("<p>&nbsp;</p>"));
    out += ln(0, QStringLiteral("<hr>")) + footer();
    return out;
}

QString WebSiteBuilder::MakeDocSection(const QString &title, const QString &documentText) const
{
    const QString cell =
        QStringLiteral("<td style=\"width: 100%; font-size: ") + pt(m_site.TextFontSize) + QStringLiteral(";\">");
    QString text = HtmlText(documentText);
    // The breaks go in after HtmlText so that they reach the browser as tags; put in before it,
    // they would be treated as part of the text.
    text.replace(Nl, QStringLiteral("<br>"));
    return ln(0, QStringLiteral("<p>")) + ln(0, QStringLiteral("<hr>"))
         + ln(0, QStringLiteral("<table style=\"width: 100%\">")) + ln(3, QStringLiteral("<tr>")) + ln(6, cell)
         + ln(9, QStringLiteral("<b>") + HtmlText(title) + QStringLiteral("</b>")) + ln(6, QStringLiteral("</td>"))
         + ln(3, QStringLiteral("</tr>")) + ln(0, QStringLiteral("</table>")) + ln(0, QStringLiteral("<hr>"))
         + ln(0, QStringLiteral("<table style=\"width: 100%\">")) + ln(3, QStringLiteral("<tr>")) + ln(6, cell)
         + ln(9, text) + ln(6, QStringLiteral("</td>")) + ln(3, QStringLiteral("</tr>"))
         + ln(0, QStringLiteral("</table>"));
}

// Gives the query text for one card's recordings, with the card's id left to bind at the question
// mark. A kind other than Cps and Pfr has no join table here and gives an empty string, which must
// not be run.
QString WebSiteBuilder::RelatedRecSql(const QString &kind)
{
    QString join;
    if (kind == QLatin1String("Cps"))
        join = QStringLiteral("CpsOnRec");
    else if (kind == QLatin1String("Pfr"))
        join = QStringLiteral("PfrOnRec");
    else
        return {};
    const QString idCol = kind + QStringLiteral("ID");
    // For Cps, %1 becomes CpsOnRec and %2 CpsID. The left joins keep a recording that lacks a
    // label, source or support, with nulls in those columns; the inner join keeps only recordings
    // tied to the card, and one tied to it twice comes twice.
    return QStringLiteral("SELECT Rec.RecID, Rec.RecTitle, Rec.Rating, Rec.ProdNbr, Rec.Notes, Labels.LabelName, "
                          "Supports.SupportType, Supports.IconName, Sources.SourceType, %1.%2 FROM Rec "
                          "LEFT JOIN Labels ON Labels.LabelID = Rec.LabelID LEFT JOIN Sources ON Sources.SourceID = "
                          "Rec.SourceID LEFT JOIN Supports ON Supports.SupportID = Rec.SupportID INNER JOIN %1 ON "
                          "Rec.RecID = %1.RecID WHERE %1.%2 = ? ORDER BY Rec.RecTitle")
        .arg(join, idCol);
}

QString WebSiteBuilder::MakeRelatedRecSection(const QString &kind, qint32 id) const
{
    // Any kind but Cps reads pfrRecs, so the caller must let only Cps and Pfr through, as
    // MakeCardPage does. The recordings keep the order of the snapshot's list.
    const QList<qint32> recs = (kind == QLatin1String("Cps") ? m_snap.cpsRecs : m_snap.pfrRecs).value(id);
    if (recs.isEmpty())
        return {};
    const QString cell50 =
        QStringLiteral("<td style=\"width: 50%; font-size: ") + pt(m_site.TextFontSize) + QStringLiteral(";\">");
    QString out = ln(0, QStringLiteral("<p>")) + ln(0, QStringLiteral("<hr>"))
                + ln(0, QStringLiteral("<table style=\"width: 100%\">")) + ln(4, QStringLiteral("<tr>"))
                + ln(6, QStringLiteral("<td style=\"width: 100%; font-size: ") + pt(m_site.TextFontSize)
                            + QStringLiteral(";\">"))
                + ln(9, QStringLiteral("<b>Related recordings</b>")) + ln(7, QStringLiteral("</td>"))
                + ln(4, QStringLiteral("</tr>")) + ln(0, QStringLiteral("</table>")) + ln(0, QStringLiteral("<hr>"))
                + ln(0, QStringLiteral("<table style=\"width: 100%\">"));
    for (qint32 recId : recs) {
        const WebRecRow r = m_snap.rec.value(recId);
        const QString title = HtmlText(r.RecTitle + QStringLiteral(" (") + r.LabelName + QStringLiteral(") "));
        // Each row has two halves: the linked title with its label on the left, the performers on
        // the right.
        out += ln(3, QStringLiteral("<tr>")) + ln(6, cell50)
             + ln(10, linked(QStringLiteral("Rec") + QString::number(recId) + QStringLiteral(".htm"), title,
                             HasCardPage(QStringLiteral("Rec"), recId)))
             + ln(6, QStringLiteral("</td>")) + ln(6, cell50) + ln(10, HtmlText(m_snap.recPerformers.value(recId)))
             + ln(6, QStringLiteral("</td>")) + ln(4, QStringLiteral("</tr>"));
    }
    return out + ln(0, QStringLiteral("</table>"));
}

QString webbuild::twoCellRow(const QString &labelHtml, const QString &valueHtml, const QString &labelWidth,
                             const QString &valueWidth, qint16 textFontSize)
{
    // The percent sign is part of this text, so the widths come as bare numbers: 20 gives width:
    // 20%. Label and value are HTML already and are not passed through HtmlText here.
    const QString style = QStringLiteral("%; font-size: ") + pt(textFontSize) + QStringLiteral(";\">");
    return ln(3, QStringLiteral("<tr>")) + ln(6, QStringLiteral("<td style=\"width: ") + labelWidth + style)
         + ln(9, labelHtml + sp(6) + QStringLiteral("</td>"))
         + ln(6, QStringLiteral("<td style=\"width: ") + valueWidth + style)
         + ln(9, valueHtml + sp(6) + QStringLiteral("</td>")) + ln(3, QStringLiteral("</tr>"));
}

QString WebSiteBuilder::MakeRelationsSection(qint32 userDefId) const
{
    QString lists[3]; // composers, performers, recordings
    for (const WebRelation &rel : m_snap.relations.value(userDefId)) {
        int which = -1;
        QString text;
        // The contains check matters because value would give an empty record for a missing card,
        // and the list would then show a link without a name.
        if (rel.ItemType == QLatin1String("Cps") && m_snap.cps.contains(rel.ItemID)) {
            const WebPerson p = m_snap.cps.value(rel.ItemID);
            which = 0;
            text = p.Fname + QLatin1Char(' ') + p.Lname + QLatin1Char(' ') + p.Y;
        } else if (rel.ItemType == QLatin1String("Pfr") && m_snap.pfr.contains(rel.ItemID)) {
            const WebPerson p = m_snap.pfr.value(rel.ItemID);
            which = 1;
            text = p.Fname + QLatin1Char(' ') + p.Lname;
        } else if (rel.ItemType == QLatin1String("Rec") && m_snap.rec.contains(rel.ItemID)) {
            which = 2;
            text = m_snap.rec.value(rel.ItemID).RecTitle;
        }
        // A relation whose card is gone is left out; the others still show.
        if (which < 0)
            continue;
        // Each entry brings its own separator, so a list of A and B is held as "A / B / " until
        // cutLastSeparator gets it below.
        lists[which] += linked(rel.ItemType + QString::number(rel.ItemID) + QStringLiteral(".htm"), HtmlText(text),
                               HasCardPage(rel.ItemType, rel.ItemID))
                      + QStringLiteral(" / ");
    }
    QString out = ln(0, QStringLiteral("<hr>")) + ln(0, QStringLiteral("<p>"))
                + ln(0, QStringLiteral("<table style=\"width: 100%\">"));
    // The labels follow the indexes given to which above: 0 for Cps, 1 for Pfr, 2 for Rec.
    const char *labels[] = {"Related Composers: ", "Related Performers: ", "Related Recordings: "};
    for (int i = 0; i < 3; ++i)
        out += twoCellRow(QStringLiteral("<b>") + QLatin1String(labels[i]) + QStringLiteral("</b>"),
                          cutLastSeparator(lists[i]), QStringLiteral("20"), QStringLiteral("80"), m_site.TextFontSize);
    return out + ln(0, QStringLiteral("</table>")) + ln(0, QStringLiteral("<p>"));
}

} // namespace vl
