/*
 * Adds helpers to the item test base for filling a catalogue and for turning list rows into plain
 * string lists. The insert helpers write the link and classification rows of an item, and
 * addLabel() and addSource() return the new id for later calls. The row helpers keep the order of
 * the rows, so a test can compare a whole list at once.
 */
#pragma once

#include "core/listrow.h"
#include "support/itemtestdata.h"

#include <QStringList>

namespace vl::test {

// A fresh catalogue with the inserts the card's rows are read from.
class CardTest : public ItemTest
{
protected:
    qint32 addLabel(const QString &name)
    {
        return insert(QStringLiteral("Labels"), {QStringLiteral("LabelName")}, {name});
    }
    qint32 addSource(const QString &name)
    {
        return insert(QStringLiteral("Sources"), {QStringLiteral("SourceType")}, {name});
    }
    void pfrOnRec(qint32 recId, qint32 pfrId, int pos)
    {
        insert(QStringLiteral("PfrOnRec"), {QStringLiteral("RecID"), QStringLiteral("PfrID"), QStringLiteral("Pos")},
               {recId, pfrId, pos});
    }
    void cpsOnRec(qint32 recId, qint32 cpsId)
    {
        insert(QStringLiteral("CpsOnRec"), {QStringLiteral("RecID"), QStringLiteral("CpsID")}, {recId, cpsId});
    }
    // Puts the item in a new sub-category of a new category of its kind.
    void classify(const QString &kind, qint32 id, const QString &className, const QString &subName)
    {
        // Each id is needed by the next insert, so the order is category, sub-category, join. For
        // kind "Rec" the tables are RecClass, RecSubCat and RecSubCatJoin. A second call with the
        // same names adds new rows and does not look for the old ones.
        const qint32 cls = insert(kind + QStringLiteral("Class"), {kind + QStringLiteral("ClassName")}, {className});
        const qint32 sub =
            insert(kind + QStringLiteral("SubCat"),
                   {kind + QStringLiteral("ClassID"), kind + QStringLiteral("SubCatName")}, {cls, subName});
        insert(kind + QStringLiteral("SubCatJoin"), {kind + QStringLiteral("SubCatID"), kind + QStringLiteral("ID")},
               {sub, id});
    }
};

// The texts of every row, cells joined by "|".
inline QStringList rowTexts(const QList<ItemListRow> &rows)
{
    QStringList out;
    for (const ItemListRow &r : rows)
        out << r.texts.join(QLatin1Char('|'));
    return out;
}

inline QStringList rowTags(const QList<ItemListRow> &rows)
{
    QStringList out;
    for (const ItemListRow &r : rows)
        out << r.tagText();
    return out;
}

inline QStringList rowIcons(const QList<ItemListRow> &rows)
{
    QStringList out;
    for (const ItemListRow &r : rows)
        out << r.icon;
    return out;
}

} // namespace vl::test
