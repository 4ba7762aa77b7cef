#include "core/exitworkfiles.h"

#include <QRegularExpression>
#include <QStringList>

namespace vl {

namespace {

// Every step that works beside the catalogue, and only those.
QString stepName(ExitWorkStep step)
{
    switch (step) {
    case ExitWorkStep::Compact:
        return QStringLiteral("compact");
    case ExitWorkStep::Recopy:
        return QStringLiteral("recopy");
    }
    return {};
}

} // namespace

QString ExitWorkFileTemplate(const QString &catalogueName, ExitWorkStep step)
{
    return catalogueName + QLatin1Char('.') + stepName(step) + QStringLiteral("-XXXXXX.vlwork");
}

bool IsExitWorkFile(const QString &fileName, const QString &catalogueName)
{
    QStringList steps;
    for (const ExitWorkStep step : {ExitWorkStep::Compact, ExitWorkStep::Recopy})
        steps << stepName(step);
    const QRegularExpression name(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(catalogueName) + QStringLiteral("\\.(") + steps.join(u'|')
        + QStringLiteral(")-[A-Za-z0-9]{6}\\.vlwork(-journal)?")));
    return name.match(fileName).hasMatch();
}

} // namespace vl
