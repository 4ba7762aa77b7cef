/*
 * Runs two start-up jobs against the database. The first checks a whole text file of key names
 * before it inserts the block of each language that WKeys lacks, all in one transaction. The
 * second refills two parallel lists from the Supports table; supporticons.cpp reads them by
 * position, so a row's id and name must keep the same index.
 */
#include "core/startupdata.h"

#include "platform/database/connection.h"
#include "platform/database/dberror.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"
#include "platform/files/textfile.h"

#include <QSet>
#include <sqlite3.h>

namespace vl {

QList<qint32> DefIconSupportIds;
QStringList DefIconNames;

namespace {
constexpr int KeysPerLanguage = 36;
constexpr int Languages = 5;
constexpr int MaxKeyName = 50;
} // namespace

void ImportWKeys(Connection &cn, const QString &keyNamesFile)
{
    const auto text = TextFile::read(keyNamesFile);
    if (!text)
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("Unable to read %1").arg(keyNamesFile));
    QStringList lines = text->split(QStringLiteral("\r\n"));
    if (lines.size() == 1)
        lines = text->split(QLatin1Char('\n')); // a file whose line ends were changed on the way
    // The count is a minimum of 36 x 5 = 180, so a last line end, which adds an empty element,
    // does no harm and further lines are ignored.
    if (lines.size() < KeysPerLanguage * Languages)
        throw DbError(SQLITE_CORRUPT, QStringLiteral("%1 holds %2 key names, %3 are needed")
                                          .arg(keyNamesFile)
                                          .arg(lines.size())
                                          .arg(KeysPerLanguage * Languages));
    for (int i = 0; i < KeysPerLanguage * Languages; ++i)
        if (lines.at(i).size() > MaxKeyName)
            throw DbError(SQLITE_TOOBIG,
                          QStringLiteral("Key name too long on line %1 of %2").arg(i + 1).arg(keyNamesFile));

    QSet<qint64> present;
    // A single row is enough for a language to count as present; its other keys are not checked or
    // completed.
    Recordset rs = cn.query(QStringLiteral("SELECT DISTINCT LangID FROM WKeys"));
    while (rs.next())
        present.insert(rs.integer(0));

    Transaction tx(cn);
    for (int lang = 1; lang <= Languages; ++lang) {
        if (present.contains(lang))
            continue;
        // Keys count from 1 and lines from 0: language 2, key 1 reads index (2 - 1) * 36 + 1 - 1 =
        // 36, the 37th line.
        for (int n = 1; n <= KeysPerLanguage; ++n)
            cn.exec(QStringLiteral("INSERT INTO WKeys (LangID, KeyID, KeyName) VALUES (?, ?, ?)"),
                    {lang, n, lines.at((lang - 1) * KeysPerLanguage + n - 1)});
    }
    tx.commit();
}

void LoadDefaultSupportIcons(Connection &cn)
{
    DefIconSupportIds.clear();
    DefIconNames.clear();
    // Rows read before a database error stay in the lists.
    try {
        Recordset rs = cn.query(QStringLiteral("SELECT SupportID, IconName FROM Supports WHERE DefIcon = 1"));
        while (rs.next()) {
            DefIconSupportIds << qint32(rs.integer(0));
            DefIconNames << rs.text(1);
        }
    } catch (const DbError &) {
        // Start-up goes on without default icons.
    }
}

} // namespace vl
