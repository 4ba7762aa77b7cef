#pragma once

#include "online/adapters/resultsink.h"

#include <QList>
#include <QMap>
#include <QStringList>

namespace vl::test {

// The result tree as the adapters see it: the roots the window made, their children, and which were expanded.
class FakeResultSink : public ResultSink
{
public:
    explicit FakeResultSink(const QStringList &rootKeys = {})
    {
        for (const QString &k : rootKeys)
            children.insert(k, {});
    }
    bool expandSiteRoot(const QString &siteKey) override
    {
        if (!children.contains(siteKey))
            return false;
        expanded.append(siteKey);
        return true;
    }
    void addResultNode(const QString &siteKey, const ResultNode &node) override
    {
        if (children.contains(siteKey))
            children[siteKey].append(node);
    }

    QMap<QString, QList<ResultNode>> children;
    QStringList expanded;
};

} // namespace vl::test
