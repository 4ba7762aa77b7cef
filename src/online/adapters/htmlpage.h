#pragma once

#include "platform/html/htmldocument.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

namespace vl {

struct FetchResult;

// A loaded page as the adapters read it: decoded, parsed, with the address it came from after redirections.
struct HtmlPage
{
    QUrl url;
    HtmlDocument doc;
    QString title; // text of the first TITLE element
    QString text;  // the page's text: innerText of its BODY
    // False when nothing readable came: no answer, an empty body, a page the document refused (past its
    // caps, or stopped while parsing).
    bool readable = false;

    // `stop`, when given and raised, ends the parse early with nothing read.
    static HtmlPage read(const FetchResult &reply, const std::atomic_bool *stop = nullptr);
    static HtmlPage fromHtml(const QByteArray &bytes, const QByteArray &contentType, const QUrl &url,
                             const std::atomic_bool *stop = nullptr);

    QList<const HtmlElement *> tags(const QString &name) const { return doc.elementsByTag(name); }
    // An href of the page as an absolute http(s) address; empty for any other scheme.
    QString link(const QString &href) const;
};

// Bytes to text: the charset of the Content-Type header, else of a META in the first kilobytes, else
// Windows-1252.
QString DecodePage(const QByteArray &body, const QByteArray &contentType);

// k / n in percent, halves to even; 0 when n is 0.
qint32 Percent(qint64 k, qint64 n);
// A criterion for an address: percent-encoded as UTF-8, each blank written as `blank`.
QString EncodeCriterion(const QString &text, const QString &blank);
// True for an http(s) address on that host ("name" or "name:port"), ignoring case.
bool OnHost(const QString &address, const QString &host);

// Text helpers the shops' pages share.
// Every occurrence of `what` removed, ignoring case.
QString RemoveNoCase(QString text, const QString &what);
// Trims blanks only (U+0020), as the pages' captions were cut.
QString TrimBlanks(const QString &text);
// The whole number at the start of the text: blanks, tabs and line feeds skipped, digits up to the first
// other character; 0 when there is none.
qint64 LeadingDigits(const QString &text);

} // namespace vl
