#pragma once

#include <QString>

namespace vl {

// A node an adapter adds under its site's root. A stored item's node has its ItemID as Tag and the image
// of SiteNodeIcon; a listed item's node has the address of its detail page as Tag and the image "CDARROW".
struct ResultNode
{
    QString key; // empty for most sites
    QString text;
    QString image;
    QString tag;
};

// Where the adapters put their result nodes: the search window's result tree, whose top-level nodes carry
// the site keys as Tags. Called on the user-interface thread only.
class ResultSink
{
public:
    virtual ~ResultSink() = default;

    // Expands the root node whose Tag is siteKey; false when the tree holds none.
    virtual bool expandSiteRoot(const QString &siteKey) = 0;
    // Adds the node as the last child of that root; nothing when the root is missing.
    virtual void addResultNode(const QString &siteKey, const ResultNode &node) = 0;
};

} // namespace vl
