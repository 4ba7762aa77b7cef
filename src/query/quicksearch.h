#pragma once

#include "core/listrow.h"

#include <QList>
#include <QString>
#include <span>

namespace vl {

class Connection;

// The card kinds of the quick search, in the order its combo offers them.
struct QuickSearchKind
{
    const char *key;     // "Cps", "Pfr", "Rec", "UserDef": the kind handed back
    const char *caption; // "Composers" ...
    const char *icon;    // IL16 key
};
std::span<const QuickSearchKind> quickSearchKinds();

// The cards of kind `position` (0-based, as quickSearchKinds) whose name or title contains the trimmed text.
// "%" and "_" typed by the user still match any run / any one character. Rows: text, second column
// (composer's years, recording's label), icon key (a recording's support icon, possibly no key of IL16),
// tag the card's id. Throws DbError when the query fails.
QList<ItemListRow> QuickSearch(Connection &cn, int position, const QString &text);

} // namespace vl
