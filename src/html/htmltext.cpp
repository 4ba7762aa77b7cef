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

// A printable ASCII character HTML text keeps as it is.
bool plainAscii(char16_t u)
{
    return u >= 0x20 && u < 0x7F && u != u'&' && u != u'<' && u != u'>' && u != u'"';
}

// The code point at i, i moved past it; a surrogate without its pair reads as U+FFFD.
char32_t codePointAt(QStringView text, qsizetype &i)
{
    const char16_t u = text[i].unicode();
    ++i;
    if (QChar::isHighSurrogate(u) && i < text.size() && QChar::isLowSurrogate(text[i].unicode()))
        return QChar::surrogateToUcs4(u, text[i++].unicode());
    return QChar::isSurrogate(u) ? char32_t(QChar::ReplacementCharacter) : char32_t(u);
}

// The entity HTML text writes for a character, or none.
const char *htmlEntity(char32_t c)
{
    switch (c) {
    case U'&':
        return "&amp;";
    case U'<':
        return "&lt;";
    case U'>':
        return "&gt;";
    case U'"':
        return "&quot;";
    default:
        return nullptr;
    }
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
    for (qsizetype i = 0; i < n;) {
        const char16_t u = text[i].unicode();
        if (plainAscii(u) || (u >= 0xA0 && u < 0xD800)) {
            ++i;
            continue;
        }
        flush(i);
        const qsizetype at = i;
        const char32_t c = codePointAt(text, i);
        run = i;
        if (isBanned(c))
            continue;
        if (const char *entity = htmlEntity(c))
            out += QLatin1String(entity);
        else if (i - at == 2)
            out.append(text.mid(at, 2));
        else
            out += QChar(char16_t(c));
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
            if (!(plainAscii(u) || (u >= 0xA0 && u < 0x100)))
                break;
        }
        if (end > i) {
            appendLatin1(out, text.sliced(i, end - i));
            i = end;
            continue;
        }
        const char32_t c = codePointAt(text, i);
        if (isBanned(c))
            continue;
        if (const char *entity = htmlEntity(c)) {
            out += entity;
        } else if (c < 0x100) {
            out += char(c);
        } else {
            out += "&#";
            out += QByteArray::number(quint32(c));
            out += ';';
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
        if (c.unicode() < 0x100
            && (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_')))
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
