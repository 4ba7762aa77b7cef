/*
 * Turns the text of list cells into values a sort can compare: leading numbers for numeric order,
 * collation keys for text order. The text functions hand their work to TextCollation.
 */
#include "core/ui/listrows.h"

#include "platform/values/textcollation.h"

#include <QLocale>

namespace vl {

std::optional<double> ListCellNumber(const QString &text)
{
    QString t = text.left(31).trimmed();
    if (t.isEmpty())
        return 0.0;
    const QLocale locale;
    const QChar decimal = locale.decimalPoint().at(0);
    const QChar group = locale.groupSeparator().isEmpty() ? decimal : locale.groupSeparator().at(0);
    // In a locale with "." as decimal sign, "1,5" thus reads as 1.5.
    t.replace(QLatin1Char(','), decimal);
    // Only the leading number counts: "12 min" is 12.
    qsizetype n = 0;
    if (n < t.size() && (t.at(n) == QLatin1Char('-') || t.at(n) == QLatin1Char('+')))
        ++n;
    while (n < t.size() && (t.at(n).isDigit() || t.at(n) == decimal || t.at(n) == group || t.at(n) == QLatin1Char('.')))
        ++n;
    const QString lead = t.left(n);
    bool ok = false;
    double v = locale.toDouble(lead, &ok);
    // Under a decimal comma, "3.5" can fail above and reads as 3.5 here.
    if (!ok)
        v = QLocale::c().toDouble(lead, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

bool ListNumberBefore(const std::optional<double> &a, const std::optional<double> &b, bool ascending)
{
    // Two cells without a number rank equal, which keeps this a valid strict order for sorting.
    if (!a || !b)
        return a.has_value() && !b.has_value();
    return ascending ? *a < *b : *a > *b;
}

QByteArray ListTextKey(const QString &text)
{
    return TextCollation::sortKey(text);
}

bool ListAsciiKey(QByteArrayView utf8, QByteArray &key)
{
    return TextCollation::appendAsciiKey(utf8, key);
}

int ListTextCompare(QByteArrayView a, QByteArrayView b)
{
    return TextCollation::compareUtf8(a.data(), int(a.size()), b.data(), int(b.size()));
}

} // namespace vl
