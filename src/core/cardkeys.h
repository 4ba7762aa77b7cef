#pragma once

#include <QString>

namespace vl {

// A card window's tag and the key of list items that open cards: the id, "#" and the kind code ("12#Cps").
QString CardKey(qint32 id, const QString &kind);
// A work window's tag: the work id followed by "#Work".
QString WorkKey(qint32 workId);
// The kind code of a card key: the piece after the first "#"; empty when there is none.
QString TipoFromKey(const QString &key);
// The number before the first "#" of a key or tag ("12#Cps" 12, a level tag "2#Cps" 2); 0 when none.
qint64 KeyNumber(const QString &key);

// Display texts. A part counts as missing only when it is the empty text; nothing is trimmed.
QString InParens(const QString &s);
QString FormatName(const QString &last, const QString &first, const QString &extra = {});
QString FormatNameDates(const QString &last, const QString &first, const QString &born, const QString &died);
QString FormatWorkTitle(const QString &title, const QString &number, const QString &catAcr, const QString &subTitle);

} // namespace vl
