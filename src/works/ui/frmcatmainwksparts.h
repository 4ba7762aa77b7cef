#pragma once

// What the source files of the composer's catalogue window share; not for use outside them.

#include "works/cataloguedata.h"

#include "platform/desktop/iinteractive.h"

#include <QLoggingCategory>
#include <QString>

#include <exception>

class QTreeWidgetItem;

namespace vl {

Q_DECLARE_LOGGING_CATEGORY(lcCat)

namespace catwin {

// The tag of a tree's root node; the other nodes carry their id, "Unclassified" 0.
inline const QString RootTag = QStringLiteral("Root");

struct CatalogueViewTexts
{
    const char *key;    // toolbar button, node image
    const char *button; // toolbar caption
    const char *tooltip;
    const char *title; // header title, Edit menu
    const char *subtitle;
    const char *rootText;
    const char *reportPrefix;
    const char *assignTitle;
    const char *assignHint;
    const char *addTitle;
    const char *addPrompt;
    const char *addHeader;
    const char *renameTitle;
    const char *renamePrompt;
    const char *renameHeader;
    const char *removeOneTitle;
    const char *removeOneLine;
    const char *removeManyTitle;
    const char *removeManyLine;
};

const CatalogueViewTexts &texts(int view);

inline QString tr8(const char *s)
{
    return QString::fromUtf8(s);
}

inline CatalogueView viewOf(int view)
{
    return view == 0 ? CatalogueView::Genres : CatalogueView::MainWorks;
}

// A genre or main work, not the root nor "Unclassified".
bool isEntry(const QTreeWidgetItem *n);

// OK and Cancel; true for OK.
bool confirm(const QString &text, const QString &title, MsgIcon icon, int defaultButton);
void reportError(const std::exception &e);

} // namespace catwin
} // namespace vl
