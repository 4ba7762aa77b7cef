#pragma once

#include <QList>
#include <QString>

namespace vl {

class Connection;

// A recording of a work as its list shows it.
struct RecOfWork
{
    qint32 recId = 0;
    QString text; // title, performers, label and number
    QString icon; // the support's icon name
};

// One recording with the parts it has.
struct RecCheckRow
{
    qint32 recId = 0;
    QString text; // title, and the label's name in parentheses when it has one
    QString icon;
    bool composers = false;
    bool performers = false;
    bool works = false;
    bool tracks = false;
};

class RecListsData
{
public:
    // The recordings that hold the work, once each, by title.
    static QList<RecOfWork> RecordingsOfWork(Connection &cn, qint32 compId);
    // Every recording by title with its four presence flags, in one query.
    static QList<RecCheckRow> CheckRows(Connection &cn);
    // The query of CheckRows, for those who measure it.
    static QString CheckSql();
};

} // namespace vl
