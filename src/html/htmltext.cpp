#include "html/htmltext.h"

#include <QUrl>

#include <cstring>

namespace vl {

namespace {

// Characters the page's character set does not allow, as the HTML 4.01 SGML declaration sets them out.
bool isBanned(char32_t c)
{
    if (c < 0x20)
        return c != 0x09 && c != 0x0A && c != 0x0D;
    if (c >= 0x7F && c < 0xA0)
        return true;
    if (c >= 0xD800 && c < 0xE000)
        return true;
    if (c >= 0xFDD0 && c <= 0xFDEF)
        return true;
    return (c & 0xFFFE) == 0xFFFE || c > 0x10FFFF;
}

// Text all below U+0100 as its bytes.
void appendLatin1(QByteArray &out, QStringView text)
{
    const qsizetype at = out.size();
    out.resize(at + text.size());
    char *d = out.data() + at;
    for (const QChar c : text)
        *d++ = char(c.unicode());
}

} // namespace

void AppendHtmlText(QString &out, QStringView text)
{
    // Runs of characters that need nothing are copied whole; only the rare ones are looked at one by one.
    const qsizetype n = text.size();
    qsizetype run = 0;
    const auto flush = [&](qsizetype upTo) {
        if (upTo > run)
            out.append(text.mid(run, upTo - run));
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u >= 0x20 && u < 0x7F && u != u'&' && u != u'<' && u != u'>' && u != u'"')
            continue;
        if (u >= 0xA0 && u < 0xD800)
            continue;
        flush(i);
        char32_t c = u;
        qsizetype width = 1;
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            c = QChar::surrogateToUcs4(u, text[i + 1].unicode());
            width = 2;
        } else if (QChar::isSurrogate(u)) {
            c = QChar::ReplacementCharacter;
        }
        run = i + width;
        if (width == 2)
            ++i;
        if (isBanned(c))
            continue;
        switch (c) {
        case U'&':
            out += QLatin1String("&amp;");
            break;
        case U'<':
            out += QLatin1String("&lt;");
            break;
        case U'>':
            out += QLatin1String("&gt;");
            break;
        case U'"':
            out += QLatin1String("&quot;");
            break;
        default:
            if (width == 2)
                out.append(text.mid(i - 1, 2));
            else
                out += QChar(char16_t(c));
        }
    }
    flush(n);
}

QString HtmlText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    AppendHtmlText(out, text);
    return out;
}

void AppendPageBytes(QByteArray &out, QStringView page)
{
    const qsizetype n = page.size();
    qsizetype i = 0;
    while (i < n) {
        // A run of Latin-1 goes in as one block of bytes.
        qsizetype end = i;
        while (end < n && page[end].unicode() < 0x100)
            ++end;
        if (end > i) {
            appendLatin1(out, page.sliced(i, end - i));
            i = end;
            continue;
        }
        const char16_t u = page[i].unicode();
        char32_t c = u;
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(page[i + 1].unicode())) {
            c = QChar::surrogateToUcs4(u, page[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(u)) {
            ++i;
            continue;
        }
        ++i;
        out += "&#";
        out += QByteArray::number(quint32(c));
        out += ';';
    }
}

void AppendBytes(QByteArray &out, QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    const qsizetype at = out.size();
    out.resize(at + bytes.size());
    std::memcpy(out.data() + at, bytes.data(), size_t(bytes.size()));
}

void AppendHtmlPageBytes(QByteArray &out, QStringView text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // A run of Latin-1 that needs no escape goes in as one block of bytes.
        qsizetype end = i;
        for (; end < n; ++end) {
            const char16_t u = text[end].unicode();
            if (!((u >= 0x20 && u < 0x7F && u != u'&' && u != u'<' && u != u'>' && u != u'"')
                  || (u >= 0xA0 && u < 0x100)))
                break;
        }
        if (end > i) {
            appendLatin1(out, text.sliced(i, end - i));
            i = end;
            continue;
        }
        const char16_t u = text[i].unicode();
        char32_t c = u;
        ++i;
        if (QChar::isHighSurrogate(u) && i < n && QChar::isLowSurrogate(text[i].unicode()))
            c = QChar::surrogateToUcs4(u, text[i++].unicode());
        else if (QChar::isSurrogate(u))
            c = QChar::ReplacementCharacter;
        if (isBanned(c))
            continue;
        switch (c) {
        case U'&':
            out += "&amp;";
            break;
        case U'<':
            out += "&lt;";
            break;
        case U'>':
            out += "&gt;";
            break;
        case U'"':
            out += "&quot;";
            break;
        default:
            if (c < 0x100) {
                out += char(c);
            } else {
                out += "&#";
                out += QByteArray::number(quint32(c));
                out += ';';
            }
        }
    }
}

QByteArray PageBytes(const QString &page)
{
    QByteArray out;
    out.reserve(page.size());
    AppendPageBytes(out, page);
    return out;
}

QString CssFontName(const QString &name)
{
    QString out;
    for (QChar c : name)
        if (c.unicode() < 0x100 && (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-')
                                    || c == QLatin1Char('_')))
            out += c;
    return out.trimmed();
}

QString CssUrl(const QString &address)
{
    static const QString dropped = QStringLiteral("'\"\\()<>{};");
    QString out;
    for (char32_t c : address.toUcs4()) {
        if (isBanned(c) || c < 0x20 || (c < 0x80 && dropped.contains(QChar(char16_t(c)))))
            continue;
        if (c < 0x80)
            out += QChar(char16_t(c));
        else
            out += QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUcs4(&c, 1)));
    }
    return out.trimmed();
}

} // namespace vl
