#pragma once

// What the source files of the classifications window share; not for use outside them.

#include "core/cardkeys.h"
#include "core/listrow.h"

#include <QString>
#include <QTreeWidgetItem>

namespace vl::classwin {

inline constexpr int NodeKeyRole = Qt::UserRole + 2;

inline const QString ItemsTag = QStringLiteral("Items");
inline const QString GlobalTag = QStringLiteral("Glo");

// The word after the "#" of a key: "Glo", "Cat", "CpsClass", "CpsSubCat"; empty for a kind's root.
inline QString keyType(const QString &key)
{
    return key.contains(QLatin1Char('#')) ? key.section(QLatin1Char('#'), 1) : QString();
}

inline QString keyOf(const QTreeWidgetItem *n)
{
    return n ? n->data(0, NodeKeyRole).toString() : QString();
}

inline QString tagOf(const QTreeWidgetItem *n)
{
    return n ? n->data(0, LvTagRole).toString() : QString();
}

// Tags and keys read "number#word": the number is a node's level (tags) or a row's id (keys).
inline int levelOf(const QTreeWidgetItem *n)
{
    return n ? int(KeyNumber(tagOf(n))) : -1;
}

} // namespace vl::classwin
