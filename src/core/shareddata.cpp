/*
 * Small lookups and helpers shared by other parts of the program: catalogue prefixes, ids and key
 * names from the database, the HTML font list and the work folder. They keep no state between
 * calls.
 */
#include "core/shareddata.h"

#include "core/startupdata.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/desktop/iinteractive.h"
#include "platform/files/privatetempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace vl {

QString GetCatAcr(Connection &cn, qint32 cpsId)
{
    Recordset rs = cn.query(QStringLiteral("SELECT CatAcr FROM Cps WHERE CpsID = ?"), {cpsId});
    if (!rs.next())
        throw DbError(SQLITE_NOTFOUND, QStringLiteral("No composer with id %1").arg(cpsId));
    const QString acr = rs.text(0);
    return acr.isEmpty() ? QStringLiteral("Opus") : acr;
}

qint32 GetIdBySql(Connection &cn, const QString &sql, const QVariantList &params)
{
    Recordset rs = cn.query(sql, params);
    if (!rs.next())
        return 0;
    // The value is narrowed from 64 bits, so an id above 2147483647 would not survive. A stored 0
    // looks the same as no row.
    return static_cast<qint32>(rs.integer(0));
}

QStringList LoadWKeys(Connection &cn, int language, const QString &keyNamesFile)
{
    QStringList names;
    try {
        const QString sql = QStringLiteral("SELECT KeyName FROM WKeys WHERE LangID = ? ORDER BY KeyID");
        // The test is for this language, so a table holding just other languages also triggers the
        // import. The query is then run again to see the new rows.
        if (!cn.scalar(sql, {language}).isValid())
            ImportWKeys(cn, keyNamesFile);
        Recordset rs = cn.query(sql, {language});
        while (rs.next())
            names << rs.text(0);
    } catch (const std::exception &) {
        // What was read stays; the caller shows keys by number when a name is missing.
    }
    return names;
}

QString HtmlFontFamily(const QString &textFontType)
{
    // Georgia, for example, gives "Georgia, Verdana, Geneva, ...", leaving the browser fallbacks.
    const QString base = QStringLiteral("Verdana, Geneva, Arial, Helvetica, Sans-Serif");
    return textFontType.isEmpty() ? base : textFontType + QLatin1String(", ") + base;
}

bool CreateWorkFolder(const QString &workFolder)
{
    if (PrivateTempFolder::ensure(workFolder))
        return true;
    // 75: the file-access error number the messages have always shown.
    msgBox(QStringLiteral("Error: 75\nThe work folder %1 cannot be created or is not private.")
               .arg(QDir::toNativeSeparators(workFolder)),
           MsgButtons::Ok, MsgIcon::Critical);
    return false;
}

} // namespace vl
