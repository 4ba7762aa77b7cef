/*
 * Turns the item behind a card key into percent-encoded search words with one database read, and
 * puts such words into web, image or shop addresses. The address functions append the words
 * unchanged, so callers must pass them already encoded, as SearchWords returns them.
 */
#include "mainwin/websearch.h"

#include "core/cardkeys.h"
#include "core/configfile.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"

#include <QUrl>

namespace vl {

namespace {

QString encoded(const QString &word)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(word));
}

} // namespace

QString SearchWords(Connection &cn, const QString &cardKey)
{
    const QString kind = TipoFromKey(cardKey);
    const qint64 id = LeadingNumber(cardKey);
    const bool person = kind == QLatin1String("Cps") || kind == QLatin1String("Pfr");
    QString sql;
    // The kind can go into the SQL text as table and column prefix because the test above limits
    // it to two fixed words; the id is bound as a parameter.
    if (person)
        sql = QStringLiteral("SELECT %1Lname, %1Fname FROM %1 WHERE %1Id = ?").arg(kind);
    else if (kind == QLatin1String("Rec"))
        sql = QStringLiteral("SELECT RecTitle FROM Rec WHERE RecId = ?");
    else if (kind == QLatin1String("UserDef"))
        sql = QStringLiteral("SELECT UserDefTitle FROM UserDef WHERE UserDefId = ?");
    else
        return {};
    Recordset rs = cn.query(sql, {id});
    if (!rs.next())
        return {};
    if (!person)
        return encoded(rs.text(0));
    // The plus is added after encoding, since encoding it with the names would turn it into %2B.
    return encoded(rs.text(0)) + QLatin1Char('+') + encoded(rs.text(1));
}

QString WebSearchAddress(const QString &words, bool images)
{
    return QStringLiteral("https://www.google.com")
         + (images ? QStringLiteral("/images?q=") : QStringLiteral("/search?q=")) + words;
}

QString ShopSearchAddress(const QString &words)
{
    return QStringLiteral("https://www.amazon.com/exec/obidos/external-search?tag=Ardentwell-20&keyword=") + words
         + QStringLiteral("&mode=classical-music");
}

} // namespace vl
