#pragma once

#include <QList>
#include <QString>
#include <Qt>

namespace vl {

// The nine lists of a card.
enum class CardList {
    LV1,    // works
    LV3,    // recordings
    LV5,    // media
    LV6,    // web links
    LV7,    // relationships
    LvRec0, // recording specifications
    LvRec1, // artists on the recording
    LvRec2, // works on the recording
    LvRec3, // tracks
};
constexpr int CardListCount = 9;

// A column: key (the media list's), header text, width in twips (0: the view's default) and alignment.
struct CardListColumn
{
    QString key;
    QString header;
    int widthTwips = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// What a card list is set up with once: its columns and display settings. Header clicks sort as text.
struct CardListSetup
{
    QList<CardListColumn> columns;
    bool headersShown = true;
    bool multiSelect = false;
    bool selectionWithoutFocus = false;
    bool smallIcons = true;  // IL16 pictures in the rows
    bool headerIcons = true; // "ChUp"/"ChDown" in the sorted header
};
CardListSetup SetListColumns(CardList list);

} // namespace vl
