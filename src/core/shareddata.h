#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace vl {

class Connection;

// The catalogue prefix of a composer's works, "Opus" when the composer has none. Throws DbError when there is
// no such composer.
QString GetCatAcr(Connection &cn, qint32 cpsId);
// First field of the first row as a 32-bit id; 0 when there is no row. Values go in as bound parameters.
// Failures of the query throw DbError.
qint32 GetIdBySql(Connection &cn, const QString &sql, const QVariantList &params = {});
// The musical-key names of one language, in table order (element 0 is key 1). An empty table is first filled
// from the key-names file. Failures are not raised: the list holds what was read.
QStringList LoadWKeys(Connection &cn, int language, const QString &keyNamesFile);
// The CSS font list of the HTML pages, led by the chosen font when there is one.
QString HtmlFontFamily(const QString &textFontType);
// Creates the temporary work folder (mode 0700) when missing. Shows "Error: ..." and returns false on failure.
bool CreateWorkFolder(const QString &workFolder);

} // namespace vl
