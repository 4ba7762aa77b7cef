#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vl {

class Connection;

// Ids and icon names of the supports delivered with a built-in picture, filled in parallel at start-up.
extern QList<qint32> DefIconSupportIds;
extern QStringList DefIconNames;

// Copies the musical-key names of every language that the table does not hold yet from the key-names file
// (36 lines per language, English, French, German, Italian, Spanish). Throws on a short file, a name too
// long for its column, or a database failure; nothing is added then.
void ImportWKeys(Connection &cn, const QString &keyNamesFile);

// Fills DefIconSupportIds and DefIconNames from the supports marked as default. Never fails.
void LoadDefaultSupportIcons(Connection &cn);

} // namespace vl
