#pragma once

#include "card/cardkind.h"
#include "core/listrow.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vl {

class Connection;

// The recordings panel of a composer's or performer's card, one row per link in CpsOnRec or PfrOnRec
// (a recording linked twice is listed twice), by title. Each row: title, performers line, label, product
// number, support, source, rating, notes; id and tag the RecID; icon the support's IconName. The performers
// lines of all rows come from one grouped query.
QList<ItemListRow> CpsRecInLv(Connection &cn, qint32 cpsId);
QList<ItemListRow> PfrRecInLv(Connection &cn, qint32 pfrId);
// Composers and performers; no rows (and no statement) for any other kind.
QList<ItemListRow> RecordingRows(Connection &cn, qint32 id, CardKind kind);
// "Title (" n ")": the first header of a filled recordings list.
QString RecordingsHeader(qsizetype rows);

// The performers line of a recording: last names in position order (ties by last name), as "A / B".
QString RecPerformersNames(Connection &cn, qint32 recId);
// The line from the last names in their order: each followed by three blanks, trimmed, every run of two
// blanks then " / ", left to right.
QString PerformersLine(const QStringList &lastNames);

// "First Last" or, with years, "First Last   years", trimmed; empty when there is no such composer.
QString CpsDisplayName(Connection &cn, qint32 cpsId, bool withYears);

} // namespace vl
