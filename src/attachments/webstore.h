#pragma once

#include <QList>
#include <QString>

namespace vl {

class Connection;

// One row of Web as the card's list shows it.
struct WebLinkRow
{
    qint32 id = 0;
    QString alias;
    QString url;
};

constexpr int WebAliasLimit = 100;
constexpr int WebUrlLimit = 250;

// Why a link cannot be saved as typed; Ok when it can.
enum class WebLinkProblem { Ok, AliasBlank, UrlBlank, AliasTooLong, UrlTooLong };
// The boxes' texts are trimmed first; an over-long text is refused, never cut.
WebLinkProblem checkWebLink(const QString &alias, const QString &url);
// The message for a problem; empty for Ok.
QString webLinkProblemText(WebLinkProblem problem);

// The list row's tag: the id, "#" and the URL; a URL with "#" of its own comes back whole.
QString webLinkTag(qint32 id, const QString &url);
qint32 webIdFromTag(const QString &tag);
QString webUrlFromTag(const QString &tag);
// What opening a link hands to the shell: a link without a scheme that starts like a host
// ("www.example.org") opens as http; anything else as it stands (the shell refuses what it does not open).
QString webUrlToOpen(const QString &url);

// The links of the catalogue's cards.
class WebStore
{
public:
    explicit WebStore(Connection &cn) : m_cn(cn) {}

    // One card's links, in the order the table keeps them.
    QList<WebLinkRow> LoadWeb(const QString &kind, qint32 id);
    // The link of that id; id 0 when there is none.
    WebLinkRow LoadLink(qint32 webId);
    // The new WebID; the texts are stored trimmed. Throws for a link checkWebLink refuses.
    qint32 InsertLink(qint32 relatedId, const QString &kind, const QString &alias, const QString &url);
    // False when no row has that id. Throws for a link checkWebLink refuses.
    bool UpdateLink(qint32 webId, const QString &alias, const QString &url);
    // Deletes the links in one transaction; the number deleted.
    int Remove_Web(const QList<qint32> &webIds);

private:
    Connection &m_cn;
};

} // namespace vl
