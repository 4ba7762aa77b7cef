/*
 * Strings print as UTF-8 in quotes, so an empty one or a trailing space stays visible in the
 * output.
 */
#pragma once

// Lets GoogleTest print Qt values in failure messages.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

inline std::ostream &operator<<(std::ostream &os, const QString &s)
{
    return os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s;
}

// Items are not quoted: a list holding "a, b" and a list holding "a" and "b" both print as [a, b].
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(", ")) << ']';
}

inline void PrintTo(const QVariant &v, std::ostream *os)
{
    *os << "QVariant(" << v.toString() << ')';
}
