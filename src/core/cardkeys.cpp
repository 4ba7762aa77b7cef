/*
 * Builds and takes apart the text keys that link list items to their windows, and joins the parts
 * of names and titles for display. CardKey and WorkKey put the number first, so KeyNumber can read
 * it back from either.
 */
#include "core/cardkeys.h"

namespace vl {

QString CardKey(qint32 id, const QString &kind)
{
    return QString::number(id) + QLatin1Char('#') + kind;
}

QString WorkKey(qint32 workId)
{
    return QString::number(workId) + QLatin1String("#Work");
}

QString TipoFromKey(const QString &key)
{
    if (!key.contains(QLatin1Char('#')))
        return {};
    // The piece ends at the next "#", so "12#Cps#x" gives "Cps".
    return key.section(QLatin1Char('#'), 1, 1);
}

qint64 KeyNumber(const QString &key)
{
    // Text that is not a number converts to 0, so "x#Cps" gives 0 too.
    return key.section(QLatin1Char('#'), 0, 0).toLongLong();
}

QString InParens(const QString &s)
{
    return s.isEmpty() ? QString() : QLatin1String(" (") + s + QLatin1Char(')');
}

QString FormatName(const QString &last, const QString &first, const QString &extra)
{
    QString r = last;
    if (!first.isEmpty())
        r += QLatin1String(", ") + first;
    return r + InParens(extra);
}

QString FormatNameDates(const QString &last, const QString &first, const QString &born, const QString &died)
{
    QString r = FormatName(last, first);
    // Born "1756" alone shows as "(1756-)"; with both parts empty just "-" is left and no brackets
    // appear.
    const QString dates = born + QLatin1Char('-') + died;
    if (dates != QLatin1String("-"))
        r += QLatin1String("  (") + dates + QLatin1Char(')');
    return r;
}

QString FormatWorkTitle(const QString &title, const QString &number, const QString &catAcr, const QString &subTitle)
{
    QString r = title;
    if (!number.isEmpty())
        r += QLatin1String("  ") + (catAcr.isEmpty() ? QStringLiteral("Opus") : catAcr) + QLatin1Char(' ') + number;
    return r + InParens(subTitle);
}

} // namespace vl
