#pragma once

#include "html/websitebuilder.h"
#include "support/freshcatalogue.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vl::test {

// A small catalogue of about three cards per kind with pictures, documents, logos, relations and hostile
// names, its data folders, and an output folder beside them.
class WebSiteTest : public FreshCatalogueTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString dataFolder(const QString &name) const { return programFile(QStringLiteral("data/") + name); }
    QString outputDir() const { return m_out.path() + QStringLiteral("/site"); }
    QString outputParent() const { return m_out.path(); }
    WebSiteEnvironment environment() const;
    static WebSiteOptions allKinds();
    // A builder over the fixture; the output folder unless another is given.
    std::unique_ptr<WebSiteBuilder> builder(const WebSiteOptions &options, const QString &output = {}) const;
    QByteArray sitePage(const QString &file) const;

    void writeData(const QString &folder, qint32 id, const QByteArray &bytes) const;

    // The hidden folders of builds beside the site.
    static QStringList leftovers(const QString &parent);
    // What a cancelled build leaves is deleted by a thread of its own: true once it has gone.
    static bool leftoversGone(const QString &parent);

    QTemporaryDir m_out;
};

// Builds that must succeed before what a test looks at.
class WebSiteBuilderTest : public WebSiteTest
{
protected:
    void build(const WebSiteOptions &o)
    {
        auto b = builder(o);
        ASSERT_EQ(b->run(), WebSiteOutcome::Done) << b->message().toStdString();
    }
};

// From the first page the builder writes on, every close of a page fails with `error` after closing, as a share
// over quota reports it; the fault lives as long as the builder.
void FailClosesOfPages(WebSiteBuilder &builder, int error);

// Every file under a folder (links as their target text), by relative path.
QMap<QString, QByteArray> TreeContents(const QString &folder);
// Local href and src targets of every page that do not resolve case-exactly inside the site.
QStringList BrokenLinks(const QString &siteFolder);

} // namespace vl::test
