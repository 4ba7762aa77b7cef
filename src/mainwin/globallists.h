#pragma once

#include "core/itemkind.h"

#include <QList>
#include <QString>

namespace vl {

class Connection;

// One of the four shared lists that works and recordings point to, as its manager window shows it.
struct GlobalListInfo
{
    QString tipo;        // "Genre", "Label", "Source", "Support"
    qint16 itemKind = 0; // the item services' kind: 5 to 8
    QString table;       // "Genres" ...
    QString nameField;   // order of the entries; empty: table order
    QString idField;     // "GenreID" ...
    int helpContext = 0;
    QString header;        // the header band's message
    QString assignCaption; // the Assign menu's caption
    bool works() const { return itemKind == ItemKind::Genre; }
};

// nullptr for any other text.
const GlobalListInfo *globalListInfo(const QString &tipo);

struct GlobalEntry
{
    qint32 id = 0;
    QString name;
    QString iconName; // supports only
};

// A work (genres) or a recording (the others) that points to an entry.
struct AssignedRow
{
    qint32 id = 0;
    QString text;
    QString composer; // works only: "last first"
};

// The SQL of the shared-lists manager. Values are bound; failures throw DbError.
class GlobalLists
{
public:
    static QList<GlobalEntry> entries(Connection &cn, const GlobalListInfo &info);
    // The works or recordings of an entry; entry 0 lists those that point to none.
    static QList<AssignedRow> assigned(Connection &cn, const GlobalListInfo &info, qint32 entryId);
    // Points the works or recordings to another entry (0: to none), all or none of them. The number changed.
    static int assign(Connection &cn, const GlobalListInfo &info, const QList<qint32> &ids, qint32 entryId);
};

} // namespace vl
