#pragma once

#include <QList>
#include <QString>

namespace vl {

class Connection;

// One work on a recording as the Work Details tab shows it.
struct RecWorkDetail
{
    qint64 compOnRecId = 0;
    QString pos; // empty for a Null position
    qint32 compId = 0;
    QString composer;
    QString title;     // without the excerpt
    QString compTitle; // the stored title alone, and the composer's last name alone
    QString cpsLname;
    QString subTitle;
    QString excerpt;
    bool hasPersonages = false;
};

// A performer of a work with the personages it plays (ids and names in stored order).
struct WorkPerformer
{
    qint32 pfrId = 0;
    QList<qint32> personageIds;
    QStringList personageNames;
};

class RecWorkDetailsData
{
public:
    // The recording's works by Pos.
    static QList<RecWorkDetail> Works(Connection &cn, qint32 recId);
    // The performers linked to one work of the recording; a personage id 0 or Null adds no personage, a gone
    // personage keeps its id without a name.
    static QList<WorkPerformer> Performers(Connection &cn, qint64 compOnRecId);
    // The work's personages (id, name) by name.
    static QList<std::pair<qint32, QString>> Personages(Connection &cn, qint32 compId);
    // Stores the excerpt name (trimmed, cut to the column) when excerptChanged, and, when performersChanged,
    // makes the work's performers the listed ones: a listed performer gets one row per personage, or one with
    // PersonageID 0; on a work without personages a performer who has rows keeps them as they are.
    // Runs inside the caller's transaction.
    static void SaveWorkDetails(Connection &cn, qint64 compOnRecId, bool excerptChanged, const QString &excerpt,
                                bool performersChanged, const QList<WorkPerformer> &performers, bool hasPersonages);
};

} // namespace vl
