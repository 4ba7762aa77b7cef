#pragma once

#include "attachments/attachmentfiles.h"

class QTextDocument;

namespace vl {

// The documents of one card as Cards rows, by OrderNbr (equal numbers in the database's order): what the
// card steps through and what the card report prints.
std::vector<ImageDocRow> DocumentRows(Connection &cn, qint32 ownerId, const QString &kind);
// The same rows in the database's own order, as the document list shows them.
std::vector<ImageDocRow> DocumentRowsUnordered(Connection &cn, qint32 ownerId, const QString &kind);

// The documents of the cards: rows of Cards and their RTF files, named by CardID without extension, in the
// documents folder.
class DocStore
{
public:
    DocStore(Connection &cn, const QString &documentsFolder);

    std::vector<ImageDocRow> rows(qint32 ownerId, const QString &kind) const { return m_table.rows(ownerId, kind); }
    QString fileOf(qint64 id) const { return m_table.fileOf(id); }

    // Save_Doc of a new document.
    std::optional<ImageDocRow> add(qint32 ownerId, const QString &kind, const QString &title, const QTextDocument &text,
                                   QString *error);
    // Save_Doc of the document being edited: its file is rewritten, its row stays.
    bool rewrite(qint64 id, const QTextDocument &text, QString *error);
    bool rename(qint64 id, const QString &title, QString *error) { return m_table.rename(id, title, error); }
    bool remove(qint64 id, QString *error) { return m_table.remove(id, error); }
    bool sort(qint32 ownerId, const QString &kind, const QList<qint64> &ids, QString *error)
    {
        return m_table.sort(ownerId, kind, ids, error);
    }
    QString storedTitle(const QString &title) const { return m_table.storedTitle(title); }

    // False with the system's reason when the file cannot be written.
    static bool writeRtf(const QTextDocument &text, const QString &path, QString *error);

private:
    OwnedFileTable m_table;
};

} // namespace vl
