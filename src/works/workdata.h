#pragma once

#include <QList>
#include <QString>
#include <optional>

class QTextDocument;

namespace vl {

class Connection;

// A work's own fields as the work editor reads and writes them; ids are 0 for none.
struct WorkFields
{
    QString title;
    QString subTitle;
    QString number;
    QString year;
    qint32 genreId = 0;
    qint32 mainWorkId = 0;
    qint32 cpsGenreId = 0;
    qint32 descr = 0;
    qint32 keyId = 0;
};

// An entry of a list: its id and name.
struct NamedId
{
    qint32 id = 0;
    QString name;
    friend bool operator==(const NamedId &, const NamedId &) = default;
};

// The reading and writing behind the work editor. Database failures throw DbError; a write either lands
// whole or not at all.
class WorkData
{
public:
    // The stored work; none when there is no such row. Null texts and ids read as empty and 0.
    static std::optional<WorkFields> LoadWork(Connection &cn, qint32 workId);
    // "First Last  (years)", trimmed; a missing part counts as empty.
    static QString ComposerHeader(Connection &cn, qint32 cpsId);
    static QList<NamedId> MainWorks(Connection &cn, qint32 cpsId);
    static QList<NamedId> CatalogGenres(Connection &cn, qint32 cpsId);

    // The fields as the editor stores them: title, subtitle and year trimmed, the number without trailing
    // blanks (its leading ones stay).
    static WorkFields Trimmed(const WorkFields &typed);
    // A title of blanks only is no title.
    static bool HasTitle(const QString &title);
    // Adds the work's row; the new id.
    static qint32 InsertWork(Connection &cn, qint32 cpsId, const WorkFields &fields, bool hasPersonages);
    // Writes the work's own fields; false when the row is gone.
    static bool UpdateWork(Connection &cn, qint32 workId, qint32 cpsId, const WorkFields &fields, bool hasPersonages);

    // Quick additions: the new row's id.
    static qint32 AddMainWork(Connection &cn, qint32 cpsId, const QString &name);
    static qint32 AddCatalogGenre(Connection &cn, qint32 cpsId, const QString &name);

    // The description file of a card.
    static QString DescriptionFile(const QString &documentsFolder, qint32 cardId);
    // A new description: its Cards row, the work's Descr and its file in one transaction; the file is
    // removed again when the commit fails. The new CardID.
    static qint32 AddDescription(Connection &cn, const QString &documentsFolder, qint32 workId,
                                 const QString &workTitle, const QTextDocument &text);
    // Rewrites the file of a stored description; throws when it cannot be written.
    static void RewriteDescription(Connection &cn, const QString &documentsFolder, qint32 cardId,
                                   const QTextDocument &text);
    // The card row and the work's Descr in one transaction; the file after the commit.
    static void RemoveDescription(Connection &cn, const QString &documentsFolder, qint32 workId, qint32 cardId);

    // The work's personages, by name.
    static QList<NamedId> LoadPersonages(Connection &cn, qint32 workId);
    // True when the (id, name) pairs differ from the stored ones, order aside; names compared trimmed.
    static bool PersonagesChanged(const QList<NamedId> &stored, const QList<NamedId> &listed);
    // Renames, deletes and adds rows so that the stored personages are the listed ones (id 0: a new one),
    // and sets the work's Pers, in one transaction. Names are cut to the column's width.
    static void SavePersonages(Connection &cn, qint32 workId, const QList<NamedId> &listed);
};

} // namespace vl
