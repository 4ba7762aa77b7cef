/*
 * Builds report.htm in WorkFolder with its pictures in the folder report_file beside it, then
 * opens the page. The constructor clears the previous report and creates the picture folder;
 * m_ready records whether that worked, and the later steps depend on it. A caller sets the public
 * fields, hands over content through the Get methods or LvToReport, and then calls MakeReportBody,
 * MakeReportFooter and MakeReport, with MakeReportHeader anywhere after the fields and before
 * MakeReport. Card sections are collected as HTML text, while a list is only remembered and its
 * rows are written straight to the file by MakeReport, so the model has to live until then.
 */
#include "html/clsreport.h"

#include "core/class1.h"
#include "core/globals.h"
#include "core/imainwindow.h"
#include "core/iprogressbar.h"
#include "core/listrow.h"
#include "core/pictureexport.h"
#include "core/supporticons.h"
#include "core/texthelpers.h"
#include "html/htmlpageframe.h"
#include "html/htmltext.h"
#include "html/ireportdialogs.h"
#include "platform/desktop/eventpump.h"
#include "platform/desktop/iinteractive.h"
#include "platform/desktop/shell.h"
#include "platform/files/commitsavefile.h"
#include "platform/files/filefolders.h"
#include "platform/files/savefile.h"
#include "platform/richtext/richtext.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTextDocument>

#include <cmath>

namespace vl {

namespace {

// One count shared by all clsReport objects: only a report that became ready raises it, and only
// that one lowers it again. It is a plain int without a lock, so reports have to be made on one
// thread.
int &reportsAlive()
{
    static int alive = 0;
    return alive;
}

void letMessagesRun()
{
    LetEventsRun();
}

QString line(const QString &text, int level = 0)
{
    return Indent(level) + text + QLatin1String(CrLf);
}

QString pt(qint16 size)
{
    return QString::number(size) + QLatin1String("pt");
}

// Trims blanks only, so the last line's CR LF stays.
QString trimBlanks(const QString &s)
{
    // b and e bound the part kept, e excluded. Text of blanks alone ends with b equal to e and
    // gives an empty string.
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

// "00" then "." for a number, the text itself then "." otherwise.
QString positionNumber(const QString &text)
{
    // "3" gives "03.", "-4" gives "-04.", "2.5" rounds to the even neighbour and gives "02.", and
    // "12a" stays "12a.". The limit of 1e9 keeps the cast to qint64 within range.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > 1e9)
        return HtmlText(text) + QLatin1Char('.');
    const auto n = qint64(std::nearbyint(v));
    return (n < 0 ? QStringLiteral("-") : QString()) + QStringLiteral("%1").arg(std::llabs(n), 2, 10, QLatin1Char('0'))
         + QLatin1Char('.');
}

// A cell outside the model reads as empty text, so callers may ask for rows that a shorter list
// lacks.
QString cellText(const QAbstractItemModel &lv, int row, int column, int role = Qt::DisplayRole)
{
    if (row < 0 || row >= lv.rowCount() || column < 0 || column >= lv.columnCount())
        return {};
    return lv.data(lv.index(row, column), role).toString();
}

// isDir follows a link to its target, so a link to a folder needs the separate test to be refused.
bool isUsableFolder(const QString &folder)
{
    const QFileInfo fi(folder);
    return !folder.isEmpty() && fi.isDir() && !fi.isSymLink();
}

} // namespace

QString clsReport::reportPath()
{
    return QDir(WorkFolder).filePath(QStringLiteral("report.htm"));
}

// The img tags below spell out report_file as a relative path, so the folder name and those tags
// have to change together.
QString clsReport::imagesPath()
{
    return QDir(WorkFolder).filePath(QStringLiteral("report_file"));
}

// The early returns leave m_ready false. Such an object is still valid to use and destroy: its
// writing steps return at once and its destructor leaves the count alone.
clsReport::clsReport()
{
    // A report asked for while another is being made (its progress lets messages run) would remove the
    // pictures of the one in hand.
    if (reportsAlive() > 0)
        return;
    if (!isUsableFolder(WorkFolder)) {
        msgBox(QStringLiteral("Unable to write the report in ") + WorkFolder, MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    KillFile(reportPath());
    const QString images = imagesPath();
    // Links in it or in its place go as links: what they name, and its mode, stay as they are.
    RemoveFolder(images);
    letMessagesRun();
    // mkdir also fails when the folder still exists, so an old folder that could not be removed
    // stops the report here instead of mixing its pictures with new ones.
    if (!QDir().mkdir(images) || !isUsableFolder(images)) {
        msgBox(QStringLiteral("Unable to write the report in ") + WorkFolder, MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    letMessagesRun();
    m_ready = true;
    ++reportsAlive();
}

clsReport::~clsReport()
{
    if (m_ready)
        --reportsAlive();
}

// The joined text keeps the CR LF after its last line, since only blanks are trimmed: the single
// line "Works" becomes "Works" followed by CR LF.
void clsReport::setListSubTitles(const QStringList &lines)
{
    m_listSubTitles = lines;
    QString all;
    for (const QString &s : lines)
        all += s + QLatin1String(CrLf);
    ListSubTitlesStr = trimBlanks(all);
}

void clsReport::MakeReportHeader()
{
    if (!m_ready)
        return;
    ReportTitleBand band{ReportTitle, ReportSubTitle, ReportClass, {}, ReportImageTitle};
    // The order of the tests matters: the question comes up only for a card report that has a
    // picture.
    if (ReportType == 1 && !ReportPicture.isNull()
        && msgBox(QStringLiteral("Do you want to include the image?"), MsgButtons::YesNo, MsgIcon::Question)
               == MsgResult::Yes) {
        // A title that leaves no file name, or a picture that cannot be saved, gives the page without it.
        const QString name = CleanFileName(ReportTitle);
        const QString file = QDir(imagesPath()).filePath(name);
        // WriteBitmapFile returns the failure, if there is one, and pictureWritten keeps it for
        // the message in MakeReport. The band names the picture only after it was written, so the
        // page does not refer to a file that is not there.
        if (!name.isEmpty() && pictureWritten(WriteBitmapFile(ReportPicture, file), file))
            band.pictureFile = name;
        letMessagesRun();
    }
    ReportHeader = HtmlPageHead(ReportSettings, ReportTitle) + line(QStringLiteral("<body>"))
                 + HtmlReportTitleBand(ReportSettings, QStringLiteral("report_file"), band);
}

// Copies what the sections hold at this moment, so the Get methods have to run before it; a
// section filled later does not reach the page.
void clsReport::MakeReportBody()
{
    m_listTable = false;
    if (ReportType == 1 && CardView == QLatin1String("Docs"))
        ReportBody = m_docs;
    else if (ReportType == 1 && CardView == QLatin1String("RecContents"))
        ReportBody = m_specs + m_artists + m_works + m_tracks;
    else {
        // The list table goes straight into the page as MakeReport writes it.
        ReportBody.clear();
        // Stays false when the user cancelled the choice in LvToReport, and MakeReport then writes
        // no table.
        m_listTable = m_ready && m_listChosen;
    }
}

void clsReport::MakeReportFooter()
{
    if (!m_ready)
        return;
    if (ReportSettings.Signature != 0) {
        // Both pictures go into the folder whose name is handed to HtmlSignatureFooter. The
        // results are not tested: a failed write has been noted by pictureWritten and is told at
        // the end.
        WriteResGif(102, QStringLiteral("Logo"));
        letMessagesRun();
        WriteResGif(103, QStringLiteral("valid-html401"));
        letMessagesRun();
        QString lead;
        for (int i = 0; i < 6; ++i)
            lead += line(QStringLiteral("<p>&nbsp;</p>"));
        lead += line(QStringLiteral("<hr>"));
        ReportFooter = lead
                     + HtmlSignatureFooter(ReportSettings.TextFontSize, QStringLiteral("report_file"),
                                           MiscSettings.MakerSite, ReportFooterIndent());
    } else {
        ReportFooter = HtmlPageEnd();
    }
}

// Writes header, body or list table, and footer in page order. Once a write fails, ok stays false,
// the remaining writes are skipped by the && chains, and the file is not committed.
bool clsReport::MakeReport()
{
    if (!m_ready)
        return false;
    const QString path = reportPath();
    bool written = false;
    {
        // The inner block ends the life of the SaveFile before the finished page is looked up on
        // disk and opened.
        SaveFile out(path);
        if (out.open(QIODevice::WriteOnly)) {
            const QByteArray crlf(CrLf);
            bool ok = true;
            if (!ReportHeader.isEmpty())
                ok = ok && out.write(PageBytes(ReportHeader) + crlf) >= 0;
            if (!ReportBody.isEmpty())
                ok = ok && out.write(PageBytes(ReportBody) + crlf) >= 0;
            // WriteListTable reads the model now, not when it was chosen. It returns false when
            // the model has gone, and the page is then given up as a whole.
            if (m_listTable)
                ok = ok && WriteListTable(out) && out.write(crlf) >= 0;
            if (!ReportFooter.isEmpty())
                ok = ok && out.write(PageBytes(ReportFooter) + crlf) >= 0;
            written = ok && CommitSaveFile(out).inPlace();
        }
    }
    // Asks the disk as well as the flag, so ShellOpen gets a path where a file really stands.
    if (!written || !QFileInfo(path).isFile()) {
        msgBox(QStringLiteral("An error has been occurred!"), MsgButtons::Ok, MsgIcon::Critical);
        return false;
    }
    // The page shows without what could not be written; the person is told why, as by the other writers.
    if (m_pictureFailure)
        msgBox(QStringLiteral("The report's pictures could not be written.\n")
                   + ExportFailureText(*m_pictureFailure, QDir::toNativeSeparators(m_pictureFailed), u"\n"),
               MsgButtons::Ok, MsgIcon::Exclamation);
    // Reached even after a picture failure: the page itself is in place, so the result is still
    // true.
    ShellOpen(path);
    return true;
}

// An exception while fetching or saving the resource becomes false and is not noted as a picture
// failure, whereas an error code from SaveFileWhole is noted and told later. The name "Logo" ends
// up as report_file/Logo.gif.
bool clsReport::WriteResGif(qint16 resId, const QString &name)
{
    try {
        const QByteArray bytes = ResLib().GifToFile(resId);
        const QString file = QDir(imagesPath()).filePath(name + QStringLiteral(".gif"));
        const int error = SaveFileWhole(file, bytes);
        return pictureWritten(error == 0 ? std::nullopt : std::optional(SystemExportFailure(error)), file);
    } catch (...) {
        return false;
    }
}

// Keeps only the first failure with its path, so a full disk that stops five pictures leads to one
// message. The result is true on success, which lets callers put the write straight into a
// condition.
bool clsReport::pictureWritten(const std::optional<ExportFailure> &failure, const QString &path)
{
    if (failure && !m_pictureFailure) {
        m_pictureFailure = failure;
        m_pictureFailed = path;
    }
    return !failure;
}

// Returns the file name for an img tag only when the file was written. An id of 0 stands for no
// icon, and the empty result tells the caller to leave the picture out.
QString clsReport::SupportIconGif(const QString &iconName)
{
    const qint32 id = GetSupportResId(iconName);
    if (id == 0 || !WriteResGif(qint16(id), iconName))
        return {};
    letMessagesRun();
    return iconName + QStringLiteral(".gif");
}

// Opens the cell only; the caller has to add the closing tag.
QString clsReport::cellStart(const QString &width) const
{
    return QStringLiteral("<td style=\"width: ") + width + QStringLiteral("; font-size: ")
         + pt(ReportSettings.TextFontSize) + QStringLiteral(";\">");
}

// ---- List table ----

bool clsReport::LvToReport(const QAbstractItemModel &lv)
{
    // Remembers the model and the choice of columns and rows without reading any rows. The address
    // is kept, not a copy, so the model must outlive this call for WriteListTable to use it.
    if (!m_ready)
        return false;
    ReportChecksResult r;
    if (IReportDialogs *dialogs = reportDialogs()) {
        r = dialogs->askColumnsAndRows(lv);
    } else {
        // Without a dialog provider the whole list is taken: each column is entered together with
        // its header, so both lists stay in step by index.
        r.RetBool = true;
        for (int c = 0; c < lv.columnCount(); ++c) {
            r.columns << c;
            r.RetHeaders << lv.headerData(c, Qt::Horizontal).toString();
        }
        r.RowTo = lv.rowCount();
        r.RetCount = std::max(r.RowTo - r.RowFrom, 1);
    }
    // Set even when the user cancels, but without m_listChosen they do not lead to a table.
    ListHeaders = r.RetHeaders;
    ListCount = r.RetCount;
    if (r.RetBool) {
        m_listChosen = true;
        m_list = &lv;
        m_listColumns = r.columns;
        m_rowFrom = r.RowFrom;
        m_rowTo = r.RowTo;
    }
    return r.RetBool;
}

// Writes the table in pieces, so a long list needs memory for little more than one run instead of
// the whole page. False means that the output failed or the model is gone, and the caller must not
// commit the file.
bool clsReport::WriteListTable(QIODevice &out)
{
    if (!m_list)
        return false;
    const QList<int> &columns = m_listColumns;
    const QByteArray crlf(CrLf);
    const QString cell =
        QStringLiteral("<td style=\"font-size: ") + pt(ReportSettings.TextFontSize) + QStringLiteral(";\">");
    // Written in runs of 64 KB, the buffer keeping its room from one run to the next.
    constexpr qsizetype run = 1 << 16;
    QByteArray buffer;
    // The buffer is flushed after the row that takes it past 64 KB, so twice that size normally
    // holds the overshoot without a new allocation.
    buffer.reserve(2 * run);
    bool ok = true;
    // A short write counts as a failure. After the first one nothing more is written, and the row
    // loop stops because it tests ok; resize(0) empties the buffer but keeps its room.
    const auto flush = [&out, &buffer, &ok] {
        ok = ok && out.write(buffer.constData(), buffer.size()) == buffer.size();
        buffer.resize(0);
    };
    buffer += PageBytes(HtmlSectionTitle(QStringLiteral("<b>") + HtmlText(ListSubTitlesStr) + QStringLiteral("</b>"),
                                         ReportSettings.TextFontSize, false, true))
            + crlf;

    // A table row needs a cell: a list without columns gets one empty column.
    const int shown = int(std::max<qsizetype>(columns.size(), 1));
    QString head = line(QStringLiteral("<table style=\"width: 100%\">")) + line(QStringLiteral("<tr>"), 2);
    // value(j) gives an empty text past the end, which covers the single empty column and a header
    // list shorter than the columns.
    for (int j = 0; j < shown; ++j) {
        head += line(cell, 3);
        head += line(QStringLiteral("<b>") + HtmlText(ListHeaders.value(j)) + QStringLiteral("</b>"), 4);
        head += line(QStringLiteral("</td>"), 3);
    }
    head += line(QStringLiteral("</tr>"), 2);
    buffer += PageBytes(head) + crlf;

    // Rows are counted from 1 with both ends included. A choice of 0 to 50 on a list of 20 becomes
    // 1 to 20, so n is 20; a choice of 5 to 3 would give -1 and is raised to 0, leaving only the
    // head row.
    const qint32 first = std::max(m_rowFrom, 1);
    const qint32 last = std::min(m_rowTo, qint32(m_list->rowCount()));
    const qint32 n = std::max(last - first + 1, 0);
    // Without a main window, or without its bar, the table is written in silence. The maximum is
    // kept at 1 or more so that an empty list still gives the bar a range.
    IProgressBar *bar = mainWindow() ? mainWindow()->mainProgressBar() : nullptr;
    if (bar) {
        bar->setMin(1);
        bar->setMax(std::max(n, 1));
        bar->setValue(0);
        mainWindow()->setProgressHolderVisible(true);
    }
    // Hidden however the table ends, the list gone meanwhile among the ways.
    const auto hide = qScopeGuard([bar] {
        if (bar && mainWindow())
            mainWindow()->setProgressHolderVisible(false);
    });
    QElapsedTimer tick;
    tick.start();
    // Each row goes from the list's texts straight into the page's bytes.
    const QByteArray rowStart = PageBytes(line(QStringLiteral("<tr>"), 2));
    // The fixed parts of a row are encoded once before the loop; inside it only the cell texts are
    // converted.
    const QByteArray rowEnd = PageBytes(line(QStringLiteral("</tr>"), 2)) + crlf;
    const QByteArray cellStart = PageBytes(line(cell, 3) + Indent(4));
    const QByteArray cellEnd = crlf + PageBytes(line(QStringLiteral("</td>"), 3));
    for (qint32 i = 0; i < n && ok; ++i) {
        // The first row shows the bar however soon the last follows; then four times a second.
        if (bar && (i == 0 || tick.elapsed() >= 250)) {
            tick.restart();
            bar->setValue(i + 1);
            bar->setText(QStringLiteral("Progress ") + QString::number(qRound(bar->percent())) + QLatin1Char('%'));
            // Running messages lets the owner of the list destroy it, so m_list has to be tested
            // again before the next cell is read. Returning here drops the buffered rows, which
            // does no harm as the page is not committed.
            letMessagesRun();
            if (!m_list)
                return false;
        }
        AppendBytes(buffer, rowStart);
        for (int j = 0; j < shown; ++j) {
            AppendBytes(buffer, cellStart);
            // first counts from 1 and the model from 0: with first at 5, the pass with i at 0
            // reads model row 4. If rows were removed while messages ran, cellText returns empty
            // text for those beyond the end.
            if (j < columns.size())
                AppendHtmlPageBytes(buffer, cellText(*m_list, first - 1 + i, columns.at(j)));
            AppendBytes(buffer, cellEnd);
        }
        AppendBytes(buffer, rowEnd);
        // Tested only after a complete row, so a run may be somewhat longer than 64 KB.
        if (buffer.size() >= run)
            flush();
    }
    buffer += QByteArray("</table>") + crlf;
    // Writes the last, shorter run; ok must be read after it, since this write can fail too.
    flush();
    if (bar) {
        bar->setValue(std::max(n, 1));
        bar->setText(QStringLiteral("Opening report..."));
    }
    return ok;
}

// ---- Card sections ----

void clsReport::GetDocs(const QList<CardDocument> &docs, qint16 first, qint16 last, const QString &documentsFolder)
{
    QString text = HtmlSectionTitle(QStringLiteral("<b>DOCUMENTS</b>"), ReportSettings.TextFontSize, false, true);
    QString rows;
    // k is an int although both bounds are qint16: with last at 32767 a 16-bit counter could not
    // pass the end of the loop.
    for (int k = first; k <= last; ++k) {
        // Numbers count the card's documents by position; one without a row is skipped.
        if (k < 1 || k > docs.size())
            continue;
        const CardDocument &doc = docs.at(k - 1);
        const QString file = QDir(documentsFolder).filePath(QString::number(doc.ID));
        QTextDocument rtb;
        QString why;
        // A document that cannot be loaded is left out and the rest are still printed; the user
        // gets a message when a reason is given.
        if (!RichText::loadFile(file, rtb, nullptr, &why)) {
            if (!why.isEmpty())
                msgBox(why, MsgButtons::Ok, MsgIcon::Exclamation);
            continue;
        }
        // The text is converted to HTML before the line breaks are replaced, so the br tags added
        // here are not treated as document text themselves.
        QString body = HtmlText(RichText::plainText(rtb));
        body.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
        rows += line(QStringLiteral("<tr>"), 2);
        rows += line(cellStart(QStringLiteral("100%")), 3);
        rows += line(QStringLiteral("<B><span style=\"text-decoration: underline\">") + HtmlText(doc.Title)
                         + QStringLiteral("</span></B><p>"),
                     4);
        rows += line(body, 4);
        rows += line(QStringLiteral("</td>"), 3);
        rows += line(QStringLiteral("</tr>"), 2);
        // A second, empty row 50 pixels high follows each document as a gap.
        rows += line(QStringLiteral("<tr>"), 2);
        rows += line(QStringLiteral("<td style=\"width: 100%; font-size: ") + pt(ReportSettings.TextFontSize)
                         + QStringLiteral("; height: 50px;\">"),
                     3);
        rows += line(QStringLiteral("</td>"), 3);
        rows += line(QStringLiteral("</tr>"), 2);
    }
    // A table without rows is not allowed: no document printed gives the heading alone.
    if (!rows.isEmpty())
        text += line(QStringLiteral("<table style=\"width: 100%\">")) + rows + line(QStringLiteral("</table>"));
    // Assigned and not appended: a second call replaces the documents of the first.
    m_docs = text;
}

// Reads the list by fixed position, so the rows must come in the order expected here. A missing
// row gives an empty value and not an error, and a change in the row order of the source list has
// to be repeated here.
void clsReport::GetRecSpecs(const QAbstractItemModel &lv)
{
    // Counts rows from 1 and reads the second column, so value(3) is model row 2. The direct
    // cellText calls below use the model's own count from 0.
    const auto value = [&lv](int row) { return cellText(lv, row - 1, 1); };
    const QString label = QLatin1Char(' ') + value(1);
    const QString prod = QLatin1Char(' ') + value(2);
    const QString support = QLatin1Char(' ') + value(3);
    // Belongs to the same row as value(3): the icon name is the tag of that row's first cell.
    const QString icon = cellText(lv, 2, 0, LvTagRole);
    const QString barcode = QLatin1Char(' ') + value(4);
    const QString location = QLatin1Char(' ') + value(5);
    const QString source = value(6);
    const QString units = value(7);
    const QString spars = QLatin1Char(' ') + value(8);
    const QString released = QLatin1Char(' ') + value(9);
    const QString price = QLatin1Char(' ') + value(10);
    const QString rating = QLatin1Char(' ') + value(11);
    // Model row 11 is the twelfth row, which value is not asked for: only its icon key matters,
    // and "heart" adds the small picture beside the rating.
    const bool reference = cellText(lv, 11, 1, LvIconKeyRole) == QLatin1String("heart");
    const QString notes = QLatin1Char(' ') + value(13);

    // With support "CD" and units "2" this reads " CD (2)" before the Spars part; without units
    // the brackets are left out.
    QString supportLine = HtmlText(support);
    if (!units.isEmpty())
        supportLine += QStringLiteral(" (") + HtmlText(units) + QLatin1Char(')');
    supportLine += QStringLiteral("  -  <B>Spars:</B>") + HtmlText(spars);
    const QString labelLine = HtmlText(label) + QStringLiteral("  -  <B>Prod#:</B>") + HtmlText(prod);
    const QString c = cellStart(QStringLiteral("70%"));
    // extra goes inside the cell after the content and must already be complete page lines, as it
    // is added unchanged.
    const auto row = [&c](const QString &content, const QString &extra = {}) -> QString {
        return line(QStringLiteral("<tr>"), 2) + line(c, 3) + line(content, 4) + extra
             + line(QStringLiteral("</td>"), 3) + line(QStringLiteral("</tr>"), 2);
    };

    QString t = line(QStringLiteral("<table style=\"width: 100%\">"));
    t += line(QStringLiteral("<tr>"), 2) + line(c, 3) + line(QStringLiteral("<B>Support:</B>") + supportLine, 4)
       + line(QStringLiteral("</td>"), 3);
    // The cell spans five rows: this one and Source, Label, Rel.Date and Barcode. Adding or
    // removing a row among them means changing both rowspan values.
    t += line(QStringLiteral("<td rowspan=\"5\">"), 3);
    // An icon the resource library lacks leaves its cell empty rather than pointing at the folder.
    const QString gif = SupportIconGif(icon);
    if (!gif.isEmpty())
        t += line(QStringLiteral("<img style=\"border: 0\" src=\"report_file/") + HtmlText(gif)
                      + QStringLiteral("\" width=\"32\" alt = \"\">"),
                  4);
    t += line(QStringLiteral("</td>"), 3);
    // The id has to be above 0 because it forms the file name: label 12 is saved as "12Lab".
    if (!LabelPicture.isNull() && LabelID > 0) {
        // Saved under the label's id: a label name may hold "/" or "..".
        const QString logo = QString::number(LabelID) + QStringLiteral("Lab");
        // The logo's cell is added only after its file was written. A failure leaves the table one
        // column narrower and is told later through pictureWritten.
        if (const QString file = QDir(imagesPath()).filePath(logo);
            pictureWritten(WriteBitmapFile(LabelPicture, file), file)) {
            letMessagesRun();
            t += line(QStringLiteral("<td rowspan=\"5\">"), 3);
            t += line(QStringLiteral("<img style=\"border: 0\" src=\"report_file/") + logo
                          + QStringLiteral("\" width=\"70\" alt = \"\">"),
                      4);
            t += line(QStringLiteral("</td>"), 3);
        }
    }
    t += line(QStringLiteral("</tr>"), 2);
    t += row(QStringLiteral("<B>Source:</B> ") + HtmlText(source));
    t += row(QStringLiteral("<B>Label:</B>") + labelLine);
    t += row(QStringLiteral("<B>Rel.Date:</B> ") + HtmlText(released));
    t += Indent(2) + QStringLiteral("      <tr>") + QLatin1String(CrLf) + line(c, 3)
       + line(QStringLiteral("<B>Barcode:</B> ") + HtmlText(barcode), 4) + line(QStringLiteral("</td>"), 3)
       + line(QStringLiteral("</tr>"), 2);
    t += row(QStringLiteral("<B>Loc.Code:</B> ") + HtmlText(location));
    t += row(QStringLiteral("<B>Price:</B> ") + HtmlText(price));
    QString heart;
    // SupportIconGif also writes the file, so it is called only for a marked recording. The tag
    // below repeats the name it returns, Heart.gif, and the two have to agree.
    if (reference && !SupportIconGif(QStringLiteral("Heart")).isEmpty())
        heart = line(QStringLiteral("<img style=\"border: 0\" src=\"report_file/Heart.gif\" width=\"16\" height=\"16\" "
                                    "alt = \"\">"),
                     4);
    t += row(QStringLiteral("<B>Rating:</B> ") + HtmlText(rating), heart);
    t += row(QStringLiteral("<B>Notes:</B> ") + HtmlText(notes));
    t += line(QStringLiteral("</table>"));
    t += line(QStringLiteral("<hr>"));
    m_specs = t;
}

// Sorts names by the icon key of their row: "c" goes to the composers, "p" to the performers, and
// rows with another key are left out. An empty list returns before m_artists is set, so the
// section stays out of the page.
void clsReport::GetRecArtists(const QAbstractItemModel &lv)
{
    if (lv.rowCount() == 0)
        return;
    QString composers, performers;
    for (int r = 0; r < lv.rowCount(); ++r) {
        const QString icon = cellText(lv, r, 0, LvIconKeyRole);
        if (icon == QLatin1String("c"))
            composers += cellText(lv, r, 0) + QStringLiteral(" / ");
        else if (icon == QLatin1String("p"))
            performers += cellText(lv, r, 0) + QStringLiteral(" / ");
    }
    // Removes the separator left after the last name: "A / B / " is trimmed to "A / B /", loses
    // its last character and is trimmed again to "A / B". Without names the text is empty and
    // nothing is cut.
    const auto finish = [](QString s) {
        s = s.trimmed();
        if (!s.isEmpty())
            s = s.left(s.size() - 1).trimmed();
        return s;
    };
    const auto row = [this](const QString &caption, const QString &names) -> QString {
        return line(QStringLiteral("<tr>"), 2) + line(cellStart(QStringLiteral("10%")), 3)
             + line(QStringLiteral("<b>") + caption + QStringLiteral("</b>"), 4) + line(QStringLiteral("</td>"), 3)
             + line(cellStart(QStringLiteral("90%")), 3) + line(HtmlText(names), 4) + line(QStringLiteral("</td>"), 3)
             + line(QStringLiteral("</tr>"), 2);
    };
    // Both rows are written even when one of them has no names.
    m_artists = line(QStringLiteral("<table style=\"width: 100%\">"))
              + row(QStringLiteral("Composers: "), finish(composers))
              + row(QStringLiteral("Performers: "), finish(performers)) + line(QStringLiteral("</table>"));
}

void clsReport::GetRecWorks(const QAbstractItemModel &lv)
{
    if (lv.rowCount() == 0)
        return;
    QString t = HtmlSectionTitle(QStringLiteral("<b>WORKS</b>"), ReportSettings.TextFontSize, true, false);
    t += line(QStringLiteral("<table style=\"width: 100%\">"));
    for (int r = 0; r < lv.rowCount(); ++r) {
        t += line(QStringLiteral("<tr>"), 2);
        t += line(cellStart(QStringLiteral("5%")), 3)
           + line(QStringLiteral("<b>") + positionNumber(cellText(lv, r, 0)) + QStringLiteral("</b>"), 4)
           + line(QStringLiteral("</td>"), 3);
        // With the 5% of the number cell these widths add up to 100%. Column c takes entry c - 1,
        // as column 0 is the number already written.
        const char *widths[] = {"30%", "30%", "35%"};
        for (int c = 1; c <= 3; ++c)
            t += line(cellStart(QString::fromLatin1(widths[c - 1])), 3) + line(HtmlText(cellText(lv, r, c)), 4)
               + line(QStringLiteral("</td>"), 3);
        t += line(QStringLiteral("</tr>"), 2);
    }
    t += line(QStringLiteral("</table>"));
    m_works = t;
}

void clsReport::GetRecTracks(const QAbstractItemModel &lv)
{
    if (lv.rowCount() == 0)
        return;
    QString t = HtmlSectionTitle(QStringLiteral("<b>TRACKS</b>"), ReportSettings.TextFontSize, true, false);
    t += line(QStringLiteral("<table style=\"width: 100%\">"));
    // Takes finished HTML and does not escape it, because the heading row passes b tags. Texts
    // from the list therefore have to go through HtmlText or positionNumber first.
    const auto cells = [this](const QString &a, const QString &b, const QString &c) -> QString {
        return line(QStringLiteral("<tr>"), 2) + line(cellStart(QStringLiteral("5%")), 3) + line(a, 4)
             + line(QStringLiteral("</td>"), 3) + line(cellStart(QStringLiteral("85%")), 3) + line(b, 4)
             + line(QStringLiteral("</td>"), 3) + line(cellStart(QStringLiteral("10%")), 3) + line(c, 4)
             + line(QStringLiteral("</td>"), 3) + line(QStringLiteral("</tr>"), 2);
    };
    t += cells(QStringLiteral("<b>#</b>"), QStringLiteral("<b>Title</b>"), QStringLiteral("<b>Length</b>"));
    for (int r = 0; r < lv.rowCount(); ++r) {
        const QString nr = cellText(lv, r, 0);
        // An empty number is caught here, since positionNumber would turn it into a lone full
        // stop.
        t += cells(nr.trimmed().isEmpty() ? QString() : positionNumber(nr), HtmlText(cellText(lv, r, 1)),
                   HtmlText(cellText(lv, r, 2)));
    }
    t += line(QStringLiteral("</table>"));
    m_tracks = t;
}

// ---- Sequences ----

void RunListReport(const QString &title, const QStringList &subTitles, const QAbstractItemModel &model)
{
    // The report lives for the whole function, so its place in the count of live reports is given
    // back on each way out. The previous page is already removed by this point, even if the user
    // then cancels the choice of rows.
    clsReport report;
    if (!report.isReady())
        return;
    // Type 2 is not a card: MakeReportHeader does not ask about a picture, and MakeReportBody
    // takes the branch for the list table.
    report.ReportType = 2;
    report.ReportTitle = title;
    report.setListSubTitles(subTitles);
    report.MakeReportHeader();
    if (report.LvToReport(model)) {
        report.MakeReportBody();
        report.MakeReportFooter();
        // The result is dropped because MakeReport itself tells the user about a failure.
        report.MakeReport();
    }
}

} // namespace vl
