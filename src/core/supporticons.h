#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vl {

// Lookups over the supports delivered with a built-in picture (the lists LoadDefaultSupportIcons fills).
bool IsDefaultSupport(qint32 supportId, const QList<qint32> &defaultIds);
// The icon name of a default support; "Support" for any other.
QString GetSupportIcon(qint32 supportId, const QList<qint32> &defaultIds, const QStringList &iconNames);
// Resource id of a support picture in the resource library by its icon name (exact case); 0 when unknown.
qint32 GetSupportResId(const QString &iconName);

// Overloads on the program-wide lists.
bool IsDefaultSupport(qint32 supportId);
QString GetSupportIcon(qint32 supportId);

} // namespace vl
