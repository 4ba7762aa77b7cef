#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace vl {

// Catalogue, document and settings text as page text: & < > " escaped, control characters (tab, CR and LF
// kept) and characters no page may hold dropped, so that any text gives valid markup and shows as typed.
QString HtmlText(const QString &text);
// HtmlText added to the end of out.
void AppendHtmlText(QString &out, QStringView text);
// The bytes of a page: ISO-8859-1, every other character as "&#N;".
QByteArray PageBytes(const QString &page);
// PageBytes added to the end of out.
void AppendPageBytes(QByteArray &out, QStringView page);
// Bytes added to the end of out; QByteArray's own append is slow for the many short pieces of a long table.
void AppendBytes(QByteArray &out, QByteArrayView bytes);
// PageBytes(HtmlText(text)) added to the end of out, without the text in between.
void AppendHtmlPageBytes(QByteArray &out, QStringView text);
// A font name that cannot leave its CSS value: letters, digits, blanks, "-" and "_" of Latin-1 only.
QString CssFontName(const QString &name);
// An image address for url('...') in a style block: quotes, backslashes, brackets, braces, ";" and "<", ">"
// and control characters dropped, other characters outside ASCII percent-encoded.
QString CssUrl(const QString &address);

} // namespace vl
