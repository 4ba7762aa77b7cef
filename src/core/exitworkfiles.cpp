#include "core/exitworkfiles.h"

#include <QRegularExpression>

namespace vl {

QString ExitWorkFileTemplate(const QString &catalogueName, const QString &step)
{
    return catalogueName + QLatin1Char('.') + step + QStringLiteral("-XXXXXX.vlwork");
}

bool IsExitWorkFile(const QString &fileName, const QString &catalogueName)
{
    const QRegularExpression name(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(catalogueName) + QStringLiteral("\\.[a-z]+-[A-Za-z0-9]{6}\\.vlwork(-journal)?")));
    return name.match(fileName).hasMatch();
}

} // namespace vl
