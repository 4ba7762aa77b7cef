#pragma once

#include <QString>

namespace vl {

// What the toolbox pane shows for each kind of item it lists (ListKind 1 to 4).
struct ListKindInfo
{
    qint16 kind = 0;
    QString code;      // table prefix and list tag: "Cps", "Pfr", "Rec", "UserDef"
    QString buttonKey; // key of the kind button
    QString image;     // IL16 key of the button, the tree root and the list items
    QString tooltip;
    QString rootText; // text of the tree's root
};

// nullptr for a kind outside 1 to 4.
const ListKindInfo *listKindInfo(qint16 kind);

} // namespace vl
