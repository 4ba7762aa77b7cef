#pragma once

#include <QString>

namespace vl {

// The kinds of catalogue item, one table for every library. Kinds 1 to 4 have cards and fill the main
// window's item list; 5 to 8 are the shared lists that works and recordings point to.
namespace ItemKind {
constexpr qint16 Composer = 1;
constexpr qint16 Performer = 2;
constexpr qint16 Recording = 3;
constexpr qint16 Custom = 4;
constexpr qint16 Genre = 5;
constexpr qint16 Label = 6;
constexpr qint16 Source = 7;
constexpr qint16 Support = 8;

constexpr qint16 First = Composer;
constexpr qint16 LastWithCard = Custom;
constexpr qint16 Last = Support;

inline bool isValid(qint16 kind)
{
    return kind >= First && kind <= Last;
}
inline bool hasCard(qint16 kind)
{
    return kind >= First && kind <= LastWithCard;
}

struct Info
{
    qint16 kind;
    QString code;      // card kind, list tag and column prefix ("Cps" ...); the manager's name of a shared list
    QString table;     // "Cps", "Pfr", "Rec", "UserDef", "Genres", "Labels", "Sources", "Supports"
    QString keyPrefix; // of the kind's buttons: "Cps", "Pfr", "Rec", "Cus"; the shared lists' are their code
    QString icon;      // IL16 key of the kind
    QString caption;   // "Composers" ... "Custom" ... "Supports"
    QString tooltip;   // of the kind's chooser button
};

// nullptr for a kind outside 1 to 8.
const Info *info(qint16 kind);
// The kind whose code that is; nullptr for none.
const Info *byCode(const QString &code);

// "Cps", "Pfr", "Rec", "UserDef" for kinds with cards; empty for the others.
QString cardKind(qint16 kind);
// The kind with that card kind code; 0 for none.
qint16 fromCardKind(const QString &code);
// "Composers: " ... "Supports: ", the caption of a filled list's first column before its count.
QString headerLabel(qint16 kind);
} // namespace ItemKind

} // namespace vl
