#pragma once

#include "card/cardkind.h"

#include <QColor>
#include <QString>

namespace vl {

class Connection;
struct ColorSettingsRec;

// What a card's header shows and the panel state it remembers, read from the item's row. An item that is
// not there (deleted under its card, a bad id or kind) gives `found` false, a caption of two blanks and
// empty texts.
struct CardHeader
{
    bool found = false;
    QString caption;      // window caption: two blanks and the header text
    QString labelUp;      // the header text
    QString recSubTitle;  // LabelRecSubTitle, recordings only
    QString shortCaption; // the tab's caption and the card's display name
    qint16 lastState = 0;
    qint16 lastStateRec = 0;
    qint32 lastStateRecSplitterPos = 0;
};

CardHeader LoadItemData(Connection &cn, qint32 id, CardKind kind);
// Any code other than the four card kinds runs no statement.
CardHeader LoadItemData(Connection &cn, qint32 id, const QString &kindCode);

// The classification line: " category: sub-category" pairs joined by " /  ", trimmed, "&" kept literal (the
// label shows plain text); empty when the item has no sub-category.
QString LoadClassificazione(Connection &cn, qint32 id, CardKind kind);

// The four colours of a card of the kind, from the colour settings (custom items use the Cus keys).
struct CardColors
{
    QColor BC; // back colour
    QColor FC; // fore colour
    QColor LC; // label colour
    QColor HC; // header colour
};
CardColors LeggiColoriForm(const ColorSettingsRec &colors, CardKind kind);
// A stored colour value, red in the low byte.
QColor colorFromColorRef(qint32 value);

// Writes the remembered panel of the item: LastState from the panel key `status` (0 for any other key, the
// empty one included) and, for a recording, LastStateRec and LastStateRecSplitterPos. Nothing else is
// written. Throws DbError when a statement fails.
void SaveLastState(Connection &cn, qint32 id, CardKind kind, const QString &status, qint16 lastStateRec,
                   qint32 splitterPos);

} // namespace vl
