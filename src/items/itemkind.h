#pragma once

#include <QString>

namespace vl {

// The kinds of catalogue item that the item services, the main window's item list and the migration dialog
// share. Kinds 1 to 4 have cards; 5 to 8 are the shared lists.
namespace ItemKind {
constexpr qint16 Composer = 1;
constexpr qint16 Performer = 2;
constexpr qint16 Recording = 3;
constexpr qint16 Custom = 4;
constexpr qint16 Genre = 5;
constexpr qint16 Label = 6;
constexpr qint16 Source = 7;
constexpr qint16 Support = 8;

inline bool isValid(qint16 kind) { return kind >= Composer && kind <= Support; }
inline bool hasCard(qint16 kind) { return kind >= Composer && kind <= Custom; }

// "Cps", "Pfr", "Rec", "UserDef" for kinds with cards; empty for the others.
QString cardKind(qint16 kind);
// The kind with that card kind code; 0 for none.
qint16 fromCardKind(const QString &code);
// "Composers: " ... "Supports: ", the caption of a filled list's first column before its count.
QString headerLabel(qint16 kind);
} // namespace ItemKind

} // namespace vl
