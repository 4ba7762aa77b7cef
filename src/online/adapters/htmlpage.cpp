/*
 * Turns a server's reply into a page that adapters can query, and supplies the small text and
 * address helpers they share. HtmlPage::read turns away failed replies and passes the others to
 * fromHtml, which decodes the bytes, parses them and then fills the title and the visible text. A
 * page that could not be read still carries its address, with readable left unset. The address
 * matters later, because link resolves the page's references against it.
 */
#include "online/adapters/htmlpage.h"

#include "platform/net/httpfetch.h"
#include "platform/richtext/codepage.h"
#include "platform/values/vbhelpers.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <limits>

namespace vl {

namespace {

// Lower-cased because decodeAs compares the names exactly; empty when the header names no charset.
QByteArray charsetOf(const QByteArray &contentType)
{
    static const QRegularExpression re(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(QString::fromLatin1(contentType));
    return m.hasMatch() ? m.captured(1).toLatin1().toLower() : QByteArray();
}

// An unknown charset sets ok to false instead of failing, so that DecodePage can try its next
// source.
QString decodeAs(const QByteArray &charset, const QByteArray &body, bool &ok)
{
    ok = true;
    if (charset == "utf-8" || charset == "utf8") {
        QStringDecoder d(QStringDecoder::Utf8);
        return d.decode(body);
    }
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "us-ascii" || charset == "windows-1252"
        || charset == "cp1252")
        return CodePage(1252).decode(body); // browsers read Latin-1 as Windows-1252
    if (auto d = QStringDecoder(charset.constData()); d.isValid())
        return d.decode(body);
    ok = false;
    return {};
}

} // namespace

// The header's charset goes before the one in the page's own meta tag, and Windows-1252 is the
// last resort when neither is named or known.
QString DecodePage(const QByteArray &body, const QByteArray &contentType)
{
    bool ok = false;
    if (const QByteArray cs = charsetOf(contentType); !cs.isEmpty()) {
        QString text = decodeAs(cs, body, ok);
        if (ok)
            return text;
    }
    static const QRegularExpression meta(QStringLiteral("<meta[^>]*charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps every byte to one character, so the tag can be searched for before the real
    // charset is known. Only the first 4096 bytes are looked at.
    const auto m = meta.match(QString::fromLatin1(body.left(4096)));
    if (m.hasMatch()) {
        QString text = decodeAs(m.captured(1).toLatin1().toLower(), body, ok);
        if (ok)
            return text;
    }
    return CodePage(1252).decode(body);
}

HtmlPage HtmlPage::fromHtml(const QByteArray &bytes, const QByteArray &contentType, const QUrl &url,
                            const std::atomic_bool *stop)
{
    HtmlPage page;
    page.url = url;
    if (bytes.trimmed().isEmpty())
        return page;
    // The parser is handed UTF-8 whatever the page arrived in, so the decoding has to come first.
    page.doc = HtmlDocument::parse(DecodePage(bytes, contentType).toUtf8(), stop);
    if (!page.doc.isRead())
        return page;
    if (const auto titles = page.doc.elementsByTag(QStringLiteral("title")); !titles.isEmpty())
        page.title = titles.first()->text();
    const auto bodies = page.doc.elementsByTag(QStringLiteral("body"));
    // A page without a body element falls back to the text of the whole document.
    page.text = bodies.isEmpty() ? page.doc.root().innerText() : bodies.first()->innerText();
    page.readable = !page.text.isEmpty();
    return page;
}

HtmlPage HtmlPage::read(const FetchResult &reply, const std::atomic_bool *stop)
{
    // An error page of the server is no page of the site.
    if (!reply.answered || reply.status >= 400) {
        HtmlPage page;
        page.url = reply.finalUrl;
        return page;
    }
    return fromHtml(reply.body, reply.contentType, reply.finalUrl, stop);
}

QString HtmlPage::link(const QString &href) const
{
    // A blank reference would resolve to the page itself, so it is turned away first.
    if (href.trimmed().isEmpty())
        return {};
    // On a page at "/shop/list.php", "item.php?id=3" becomes "/shop/item.php?id=3" on the same
    // host. Targets that are not web addresses give an empty text.
    const QUrl target = url.resolved(QUrl(href.trimmed()));
    if (!IsWebAddress(target))
        return {};
    return target.toString(QUrl::FullyEncoded);
}

qint32 Percent(qint64 k, qint64 n)
{
    if (n <= 0)
        return 0;
    // Halves go to the even number: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38.
    return qint32(vb::RoundHalfEven(double(k) / double(n) * 100.0));
}

QString EncodeCriterion(const QString &text, const QString &blank)
{
    // Blanks are left bare here and replaced afterwards, so the caller's own separator is not
    // encoded in turn. "Ars & nova" with "+" gives "Ars+%26+nova".
    QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(text, " "));
    encoded.replace(u' ', blank);
    return encoded;
}

bool OnHost(const QString &address, const QString &host)
{
    const QUrl url(address);
    if (!IsWebAddress(url) || host.isEmpty())
        return false;
    const QUrl own(QStringLiteral("http://") + host);
    if (url.host().compare(own.host(), Qt::CaseInsensitive) != 0)
        return false;
    // A host given without a port accepts any port. Otherwise an address without one counts as 443
    // for https and 80 for the rest.
    return own.port() == -1 || url.port(url.scheme().toLower() == u"https" ? 443 : 80) == own.port();
}

// Removes every occurrence, not just a leading one; the text is taken by value, so the caller's
// stays unchanged.
QString RemoveNoCase(QString text, const QString &what)
{
    if (!what.isEmpty())
        text.remove(what, Qt::CaseInsensitive);
    return text;
}

QString TrimBlanks(const QString &text)
{
    return vb::Trim(text);
}

qint64 LeadingDigits(const QString &text)
{
    qint64 value = 0;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue;
        if (c < u'0' || c > u'9')
            break;
        // Stops before the next digit could overflow, which leaves the digits read so far as the
        // value.
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
            break;
        value = value * 10 + (c.unicode() - u'0');
    }
    // Blanks between digits are skipped, so "1 234 discs" gives 1234; text that starts with no
    // digit gives 0.
    return value;
}

} // namespace vl
