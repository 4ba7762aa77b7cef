#pragma once

#include <QString>

namespace vl::bench {

// One paragraph of numbered words ("w0000 w0001 ..."), exactly length characters long.
inline QString wordsParagraph(qsizetype length)
{
    QString text;
    text.reserve(length + 8);
    for (int i = 0; text.size() < length; ++i)
        text += QStringLiteral("w%1 ").arg(i % 10000, 4, 10, QLatin1Char('0'));
    text.truncate(length);
    return text;
}

} // namespace vl::bench
