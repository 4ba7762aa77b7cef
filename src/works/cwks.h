#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vl {

class Connection;

// One work as the works lists show it.
struct WorkRow
{
    qint32 id = 0;
    QString title;
    QString number;
    QString subTitle;
    QString mainWork;
    QString year;
    QString cpsGenre;
    bool inCollection = false;
    bool hasDescription = false;
};

// A composer's works in list order, with the caption of the number column (the catalogue prefix).
struct WorkList
{
    QString numberHeader;
    QList<WorkRow> rows;
};

// A composer's works as the short list shows them: title and number, by number then title, with the
// captions of its two columns ("Title" with no works, else "Title (n)"; the catalogue prefix).
struct ShortWorkRow
{
    qint32 id = 0;
    QString title;
    QString number;
};
struct ShortWorkList
{
    QString titleHeader;
    QString numberHeader;
    QList<ShortWorkRow> rows;
};

// A work's personages by name, under the one column "Personage".
struct WorkPersonageRow
{
    qint32 id = 0;
    QString name;
};
struct WorkPersonageList
{
    QString header;
    QList<WorkPersonageRow> rows;
};

// The works services: list a composer's works, add and edit them through the work editor, delete them with
// every row and file that depends on them. Callers make one instance per use.
class CWKS
{
public:
    CWKS(Connection &cn, QString documentsFolder);

    // The full works list, by number then title. An unknown composer or a failing query gives an empty list
    // (and "Opus" as the number caption).
    WorkList ElencoInLvC(qint32 cpsId, bool descending = false);
    // The short works list. An unknown composer gives no rows and "Opus"; a failing query keeps the rows
    // read so far.
    ShortWorkList ElencoInLvS(qint32 cpsId, bool descending = false);
    // The personages of a work; a failing query keeps the rows read so far.
    WorkPersonageList PersInLv(qint32 workId);
    // The query of the full list with its bound value, for those who measure it.
    static QString ElencoSql();

    // The id of the new work; 0 when none was stored.
    qint32 AggiungiWork(qint32 cpsId);
    // True when the work was stored; an open window of the work is then reloaded.
    bool ModificaWork(qint32 cpsId, qint32 workId);
    // After the confirmation, one work or several with their recording links, performer links, personages
    // and description cards in one transaction; the description files and the works' windows go after
    // the commit. A failure says so and changes nothing.
    bool EliminaWork(qint32 workId, const QString &title);
    bool EliminaWorkBatch(const QList<qint32> &ids);

    // The rows of the works and of what depends on them, inside the caller's transaction; the description
    // files to delete once it has committed.
    static QStringList DeleteWorkRows(Connection &cn, const QString &documentsFolder, const QList<qint32> &ids);
    static void CloseWorkWindows(const QList<qint32> &ids);

private:
    bool DeleteWorks(const QList<qint32> &ids);

    Connection &m_cn;
    QString m_documents;
};

} // namespace vl
