/*
 * Turns the title, subtitles, headers and rows that the caller has filled in into one HTML page,
 * and saves it under a fixed name. html builds the text in memory without changing the object, and
 * write calls it and stores the result.
 */
#include "mainwin/listreport.h"

#include "platform/textfile.h"

#include <QDir>

namespace vl {

QString ListReport::html() const
{
    // The page declares utf-8, so the file has to be written in that encoding for accented names
    // to show.
    QString out = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
                                 "\"http://www.w3.org/TR/html4/strict.dtd\">\n<html>\n<head>\n"
                                 "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n<title>");
    out += ReportTitle.toHtmlEscaped();
    out += QStringLiteral("</title>\n<style type=\"text/css\">body{font-family:Verdana,sans-serif;font-size:10pt}"
                          "table{border-collapse:collapse}td,th{border:1px solid #999;padding:2px 6px;text-align:left}"
                          "</style>\n</head>\n<body>\n<h1>");
    out += ReportTitle.toHtmlEscaped() + QStringLiteral("</h1>\n");
    for (const QString &s : ListSubTitles)
        out += QStringLiteral("<p>") + s.toHtmlEscaped() + QStringLiteral("</p>\n");
    out += QStringLiteral("<table>\n<tr>");
    for (const QString &h : headers)
        out += QStringLiteral("<th>") + h.toHtmlEscaped() + QStringLiteral("</th>");
    out += QStringLiteral("</tr>\n");
    // Cells are written as they come, without comparing their number with the headers; no rows
    // leaves a table with its header line alone.
    for (const QStringList &r : rows) {
        out += QStringLiteral("<tr>");
        for (const QString &c : r)
            out += QStringLiteral("<td>") + c.toHtmlEscaped() + QStringLiteral("</td>");
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</table>\n</body>\n</html>\n");
    return out;
}

QString ListReport::write(const QString &folder) const
{
    const QString path = QDir(folder).filePath(QStringLiteral("report.htm"));
    return TextFile::write(path, html()) ? path : QString();
}

} // namespace vl
