#pragma once

#include "online/adapters/worklistfile.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace vl {

class HtmlDocument;

// The music guide's composer search and work-list pages, read without any network: addresses in, rows out.

struct ComposerEntry
{
    QString display; // the name, two blanks and the dates
    QUrl link;       // the composer's page; the work-list pages are this address with a suffix
};

// Largest page count a work list is read to; a paging row that claims more is not believed.
inline constexpr qint32 kMaxWorklistPages = 1000;

// The composer search of a name on the site at base ("http://host/"); the name is percent-encoded.
QUrl ComposerSearchUrl(const QUrl &base, const QString &name);
// The composers that the site files under "Classical". A row short of cells, or whose link is not an
// http(s) address on the site's own host, is passed over.
QList<ComposerEntry> ParseComposerPage(const HtmlDocument &page, const QUrl &pageUrl, const QUrl &base);
// Page p (1 and up) of a composer's work list.
QUrl WorksPageUrl(const QUrl &composerLink, qint32 page);
// The page count that the paging row of a work-list page gives; 0 without one.
qint32 WorksPageCount(const HtmlDocument &page);
// The works of one work-list page in page order; a row short of cells is passed over.
QList<WorklistRow> ParseWorksPage(const HtmlDocument &page);
// The fetch's progress after `page` of `count` pages.
qint32 WorklistPercent(qint32 page, qint32 count);

} // namespace vl
