#pragma once

#include <QString>
#include <QStringList>

namespace vl {

// Splits at every blank into at most maxParts parts; the last part keeps the rest of the text, blanks and
// all. Two blanks in a row give an empty part.
inline QStringList splitAtBlanks(const QString &text, int maxParts)
{
    QStringList parts;
    qsizetype from = 0;
    while (parts.size() < maxParts - 1) {
        const qsizetype blank = text.indexOf(u' ', from);
        if (blank < 0)
            break;
        parts.append(text.mid(from, blank - from));
        from = blank + 1;
    }
    parts.append(text.mid(from));
    return parts;
}

} // namespace vl
