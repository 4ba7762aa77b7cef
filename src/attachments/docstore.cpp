/*
 * Stores a card's documents by handing OwnedFileTable the names of the Cards table and a writer
 * that saves the text as RTF. The order of row and file changes, the temporary files and the error
 * texts all come from that class. The two free functions read the same rows with only a
 * connection, for callers that have no documents folder at hand.
 */
#include "attachments/docstore.h"

#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/richtext/richtext.h"

namespace vl {

namespace {
// Without ORDER BY the database is free to choose the order, so only the ordered form may be
// relied on for stepping through documents.
std::vector<ImageDocRow> documentRows(Connection &cn, qint32 ownerId, const QString &kind, bool ordered)
{
    std::vector<ImageDocRow> out;
    Recordset rs = cn.query(QStringLiteral("SELECT CardID, CardTitle, OrderNbr FROM Cards "
                                           "WHERE RelatedID = ? AND RelatedCat = ?")
                                + (ordered ? QStringLiteral(" ORDER BY OrderNbr") : QString()),
                            {ownerId, kind});
    while (rs.next())
        out.push_back({rs.value(0).toLongLong(), rs.value(1).toString(), rs.value(2).toLongLong()});
    return out;
}
} // namespace

std::vector<ImageDocRow> DocumentRows(Connection &cn, qint32 ownerId, const QString &kind)
{
    return documentRows(cn, ownerId, kind, true);
}

std::vector<ImageDocRow> DocumentRowsUnordered(Connection &cn, qint32 ownerId, const QString &kind)
{
    return documentRows(cn, ownerId, kind, false);
}

DocStore::DocStore(Connection &cn, const QString &documentsFolder)
    : m_table(cn, documentsFolder,
              {QStringLiteral("Cards"), QStringLiteral("CardID"), QStringLiteral("CardTitle"), 100})
{}

bool DocStore::writeRtf(const QTextDocument &text, const QString &path, QString *error)
{
    return RichText::saveFile(path, text, nullptr, error);
}

// The writer holds text by reference, which is enough because the table calls it before add
// returns.
std::optional<ImageDocRow> DocStore::add(qint32 ownerId, const QString &kind, const QString &title,
                                         const QTextDocument &text, QString *error)
{
    return m_table.add(
        ownerId, kind, title, [&text](const QString &path, QString *why) { return writeRtf(text, path, why); }, error);
}

// Passing no title leaves CardTitle alone, but the row must still exist or the replacement is
// refused.
bool DocStore::rewrite(qint64 id, const QTextDocument &text, QString *error)
{
    return m_table.replace(
        id, std::nullopt, [&text](const QString &path, QString *why) { return writeRtf(text, path, why); }, error);
}

} // namespace vl
