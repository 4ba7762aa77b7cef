#pragma once

// What every document must hold to, whatever bytes it was read from: a tree whose parents, tags and texts hold
// together. A failed check aborts, as the fuzzers expect.
#include "platform/html/htmldocument.h"

#include <cstdlib>

inline void CheckHtmlDocument(const vl::HtmlDocument &doc)
{
    const vl::HtmlElement &root = doc.root();
    if (root.parent())
        std::abort();
    const QString text = doc.text();
    // Runs of white space are one blank, none at the ends.
    if (text.startsWith(u' ') || text.endsWith(u' ') || text.contains(QStringLiteral("  ")))
        std::abort();
    for (const QChar c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == QChar(0xA0))
            std::abort();
    (void)root.innerText();

    const QList<const vl::HtmlElement *> all = doc.elementsByTag(QStringLiteral("*"));
    qsizetype tables = 0;
    for (const vl::HtmlElement *e : all) {
        if (!e->parent() || e->tag() != e->tag().toLower())
            std::abort();
        // Every element hangs from the root.
        const vl::HtmlElement *up = e;
        while (up->parent())
            up = up->parent();
        if (up != &root)
            std::abort();
        (void)e->attribute(QStringLiteral("href"));
        if (e->tag() == u"table")
            ++tables;
    }
    if (doc.elementsByTag(QStringLiteral("TABLE")).size() != tables)
        std::abort();
    // What the site adapters read: the cells of every row.
    for (const vl::HtmlElement *row : doc.elementsByTag(QStringLiteral("tr")))
        for (const vl::HtmlElement *cell : row->elementsByTag(QStringLiteral("td")))
            (void)cell->innerText();
}
