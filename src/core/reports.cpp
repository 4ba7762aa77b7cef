/*
 * Sends a list to the installed reporter or, when there is none, writes it as a plain HTML page
 * and opens that page. The reporter is a single shared value that ListReport looks up on each
 * call, so a replacement takes effect from the next report on. Nothing here locks it, so setting
 * it and reporting from different threads needs outside care.
 */
#include "core/reports.h"

#include "core/globals.h"
#include "platform/desktop/iinteractive.h"
#include "platform/desktop/shell.h"
#include "platform/files/textfile.h"

#include <QAbstractItemModel>
#include <QDir>

namespace vl {

namespace {

// Created on first use and empty until set, so it can be reached even while other static objects
// are being initialised.
ListReporter &installed()
{
    static ListReporter reporter;
    return reporter;
}

QString cell(const QAbstractItemModel &model, int row, int column)
{
    // Escaped so that a title such as "A < B & C" shows as text and does not break the table's
    // markup.
    return model.data(model.index(row, column), Qt::DisplayRole).toString().toHtmlEscaped();
}

// A plain page, used until the report library installs its own.
void PlainListReport(const QString &title, const QStringList &subTitles, const QAbstractItemModel &model)
{
    QString out = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
                                 "\"http://www.w3.org/TR/html4/strict.dtd\">\n<html>\n<head>\n"
                                 "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n<title>");
    out += title.toHtmlEscaped();
    out += QStringLiteral("</title>\n</head>\n<body>\n<h1>") + title.toHtmlEscaped() + QStringLiteral("</h1>\n");
    for (const QString &s : subTitles)
        out += QStringLiteral("<p>") + s.toHtmlEscaped() + QStringLiteral("</p>\n");
    out += QStringLiteral("<table>\n<tr>");
    for (int c = 0; c < model.columnCount(); ++c)
        out += QStringLiteral("<th>") + model.headerData(c, Qt::Horizontal).toString().toHtmlEscaped()
             + QStringLiteral("</th>");
    out += QStringLiteral("</tr>\n");
    // Counts are asked for without a parent, so only the model's top-level rows are printed.
    for (int r = 0; r < model.rowCount(); ++r) {
        out += QStringLiteral("<tr>");
        for (int c = 0; c < model.columnCount(); ++c)
            out += QStringLiteral("<td>") + cell(model, r, c) + QStringLiteral("</td>");
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</table>\n</body>\n</html>\n");
    // The name is fixed, so every plain report uses the same file in the work folder.
    const QString path = QDir(WorkFolder).filePath(QStringLiteral("report.htm"));
    // Opened only once the write has succeeded; otherwise the user is told which folder failed.
    if (TextFile::write(path, out))
        ShellOpen(path);
    else
        msgBox(QStringLiteral("Unable to write the report in ") + WorkFolder, MsgButtons::Ok, MsgIcon::Critical);
}

} // namespace

void ListReport(const QString &title, const QStringList &subTitles, const QAbstractItemModel &model)
{
    if (installed())
        installed()(title, subTitles, model);
    else
        PlainListReport(title, subTitles, model);
}

ListReporter SetListReporter(ListReporter reporter)
{
    // Moved out before the new one is stored. A moved-from function has no specified content, so
    // the assignment below must follow even when the new reporter is empty. The caller can pass
    // the returned value back to restore it.
    ListReporter previous = std::move(installed());
    installed() = std::move(reporter);
    return previous;
}

} // namespace vl
