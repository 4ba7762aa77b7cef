#include "html/htmltext.h"

#include <QUrl>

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

} // namespace

QString HtmlText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (char32_t c : text.toUcs4()) {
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
            out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

QByteArray PageBytes(const QString &page)
{
    QByteArray out;
    out.reserve(page.size());
    const qsizetype n = page.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = page.at(i).unicode();
        if (u < 0x100) {
            out += char(u);
            continue;
        }
        char32_t c = u;
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(page.at(i + 1).unicode())) {
            c = QChar::surrogateToUcs4(u, page.at(i + 1).unicode());
            ++i;
        } else if (QChar::isSurrogate(u)) {
            continue;
        }
        out += "&#" + QByteArray::number(quint32(c)) + ';';
    }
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
