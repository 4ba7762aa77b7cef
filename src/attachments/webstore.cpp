/*
 * Checks, stores and reads web links, and converts between a link and the text tag a list row
 * carries. Both writing methods pass through the same check before their statement runs, so a
 * refused link leaves the table untouched. The tag and URL helpers work on strings alone and need
 * no connection.
 */
#include "attachments/webstore.h"

#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"

#include <QRegularExpression>

#include <stdexcept>

namespace vl {

namespace {

// Turns the first problem found into an exception whose message is the text meant for the user.
void requireValid(const QString &alias, const QString &url)
{
    const WebLinkProblem p = checkWebLink(alias, url);
    if (p != WebLinkProblem::Ok)
        throw std::invalid_argument(webLinkProblemText(p).toStdString());
}

} // namespace

// Blanks are tested before lengths, so a blank alias with a 300-character URL reports AliasBlank.
// The limits are inclusive: an alias of exactly 100 characters passes.
WebLinkProblem checkWebLink(const QString &alias, const QString &url)
{
    const QString a = alias.trimmed();
    const QString u = url.trimmed();
    if (a.isEmpty())
        return WebLinkProblem::AliasBlank;
    if (u.isEmpty())
        return WebLinkProblem::UrlBlank;
    if (a.size() > WebAliasLimit)
        return WebLinkProblem::AliasTooLong;
    if (u.size() > WebUrlLimit)
        return WebLinkProblem::UrlTooLong;
    return WebLinkProblem::Ok;
}

QString webLinkProblemText(WebLinkProblem problem)
{
    switch (problem) {
    case WebLinkProblem::Ok:
        return {};
    case WebLinkProblem::AliasBlank:
        return QStringLiteral("Type an alias for the link.");
    case WebLinkProblem::UrlBlank:
        return QStringLiteral("Type or paste the URL of the link.");
    case WebLinkProblem::AliasTooLong:
        return QStringLiteral("The alias is longer than %1 characters. Shorten it to save the link.").arg(WebAliasLimit);
    case WebLinkProblem::UrlTooLong:
        return QStringLiteral("The URL is longer than %1 characters and cannot be stored whole. "
                              "The link was not saved.")
            .arg(WebUrlLimit);
    }
    return {};
}

QString webLinkTag(qint32 id, const QString &url)
{
    return QString::number(id) + QLatin1Char('#') + url;
}

qint32 webIdFromTag(const QString &tag)
{
    static const QRegularExpression lead(QStringLiteral("^\\s*(\\d+)"));
    const auto m = lead.match(tag);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString webUrlFromTag(const QString &tag)
{
    const int hash = tag.indexOf(QLatin1Char('#'));
    return hash < 0 ? QString() : tag.mid(hash + 1);
}

QString webUrlToOpen(const QString &url)
{
    QString u = url.trimmed();
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    // host.domain, then a port, a path, a query or a fragment, or nothing.
    static const QRegularExpression host(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)+"
                       "(:\\d+)?([/?#].*)?$"));
    if (!scheme.match(u).hasMatch() && host.match(u).hasMatch())
        return QStringLiteral("http://") + u;
    // "www.example.org:8080/x" reads as the scheme "www.example.org"; a host with a port opens as http too.
    static const QRegularExpression hostPort(QStringLiteral("^[A-Za-z0-9.-]+\\.[A-Za-z]{2,}:\\d+([/?#].*)?$"));
    // Needs a dot, a final label of two or more letters and digits after the colon, so
    // "localhost:8080" still counts as having a scheme and is returned unchanged.
    if (hostPort.match(u).hasMatch())
        return QStringLiteral("http://") + u;
    return u;
}

QList<WebLinkRow> WebStore::LoadWeb(const QString &kind, qint32 id)
{
    QList<WebLinkRow> rows;
    Recordset rs =
        m_cn.query(QStringLiteral("SELECT WebID, WebAlias, WebUrl FROM Web WHERE RelatedCat = ? AND RelatedID = ? "
                                  "ORDER BY WebID"),
                   {kind, id});
    while (rs.next())
        rows.append({qint32(rs.integer(0)), rs.text(1), rs.text(2)});
    return rows;
}

WebLinkRow WebStore::LoadLink(qint32 webId)
{
    Recordset rs = m_cn.query(QStringLiteral("SELECT WebID, WebAlias, WebUrl FROM Web WHERE WebID = ?"), {webId});
    if (!rs.next())
        return {};
    return {qint32(rs.integer(0)), rs.text(1), rs.text(2)};
}

qint32 WebStore::InsertLink(qint32 relatedId, const QString &kind, const QString &alias, const QString &url)
{
    requireValid(alias, url);
    // The check measured trimmed copies, so the trimmed texts must be the ones stored; the raw
    // ones could exceed the limits.
    m_cn.exec(QStringLiteral("INSERT INTO Web (WebAlias, RelatedID, RelatedCat, WebUrl) VALUES (?, ?, ?, ?)"),
              {alias.trimmed(), relatedId, kind, url.trimmed()});
    return qint32(m_cn.lastInsertId());
}

bool WebStore::UpdateLink(qint32 webId, const QString &alias, const QString &url)
{
    requireValid(alias, url);
    return m_cn.exec(QStringLiteral("UPDATE Web SET WebAlias = ?, WebUrl = ? WHERE WebID = ?"),
                     {alias.trimmed(), url.trimmed(), webId})
         > 0;
}

int WebStore::Remove_Web(const QList<qint32> &webIds)
{
    Transaction t(m_cn);
    // Counts rows really deleted: an id without a row adds 0, and a repeated id adds 1 only the
    // first time.
    int deleted = 0;
    for (qint32 id : webIds)
        deleted += m_cn.exec(QStringLiteral("DELETE FROM Web WHERE WebID = ?"), {id});
    t.commit();
    return deleted;
}

} // namespace vl
