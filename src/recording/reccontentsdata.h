#pragma once

#include <QList>
#include <QString>

namespace vl {

class Connection;

// A composer or performer of a recording as its lists show it.
struct RecArtist
{
    qint32 id = 0;
    QString text;
};

// A work on a recording, with its composer, in the recording's order.
struct RecWork
{
    qint32 cpsId = 0;
    QString composer;
    qint32 compId = 0;
    qint64 compOnRecId = 0;
    QString title; // as the works tree shows it
    bool inCollection = false;
};

// What the artists and works of a recording are, as stored.
class RecContentsData
{
public:
    static QList<RecArtist> Composers(Connection &cn, qint32 recId);  // by last and first name
    static QList<RecArtist> Performers(Connection &cn, qint32 recId); // by Pos, then last name
    static QList<RecWork> Works(Connection &cn, qint32 recId);        // by Pos
};

} // namespace vl
