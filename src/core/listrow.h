#pragma once

#include "platform/values/relocatablemembers.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTypeInfo>
#include <Qt>

namespace vl {

// The data roles of every list and tree row: its tag (an id, "12#Cps", a file key ...) and the key of its
// small icon. A column header keeps its tag and icon key under the same roles. A cell after the first may
// carry a tag of its own (the composer or work of a recording's works row).
constexpr int LvTagRole = Qt::UserRole;
constexpr int LvIconKeyRole = Qt::UserRole + 1;
constexpr int LvCellTagRole = Qt::UserRole + 2;

// What one cell shows besides its text.
struct ListCell
{
    QString tag;
    QString icon; // IL16 key; empty: none
    bool bold = false;
    QColor color; // invalid: the row's or the view's own
};

} // namespace vl

// Every member moves by its bytes, so a growing list of cells or rows is moved by realloc, without a second
// copy of the whole list alive at once.
Q_DECLARE_TYPEINFO(vl::ListCell, Q_RELOCATABLE_TYPE);
static_assert(vl::hasRelocatableMembers<vl::ListCell>);

namespace vl {

// One row of a list filled from a query: the id, a text per column, an IL16 key and a text colour; a row
// whose tag is text ("12#Cps") keeps it in `tag`, and `cells` (parallel to `texts`, possibly shorter) the
// cells that carry more than their text.
struct ItemListRow
{
    qint32 id = 0;
    QStringList texts;
    QString icon;
    QColor color;               // invalid: the view's own
    QString tag = {};           // empty: the id is the tag
    QList<ListCell> cells = {}; // cells[0] is the row text's cell

    QString text(int column) const { return column >= 0 && column < texts.size() ? texts.at(column) : QString(); }
    ListCell cell(int column) const { return column >= 0 && column < cells.size() ? cells.at(column) : ListCell(); }
    // The tag as text: `tag`, or the id in decimal.
    QString tagText() const { return tag.isEmpty() ? QString::number(id) : tag; }
};

} // namespace vl

Q_DECLARE_TYPEINFO(vl::ItemListRow, Q_RELOCATABLE_TYPE);
static_assert(vl::hasRelocatableMembers<vl::ItemListRow>);
