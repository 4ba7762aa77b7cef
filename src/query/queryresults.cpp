/*
 * Runs the statements behind the query lists and turns their records into list rows, each with an
 * id, cell texts in column order and an icon key. Most loaders hand a statement, its bound ids and
 * a row-making function to results(), which fills the rows through readRows(); the recording lists
 * share recordingSql() and RecordingRowReader instead of a lambda of their own. Header renames and
 * the numeric column are set after the rows are read, because they depend on whether there are
 * any. Many row functions read by column number, so a SELECT list and the numbers used below it
 * must change together.
 */
#include "query/queryresults.h"

#include "attachments/mediastore.h"
#include "card/recordingcontents.h"
#include "card/recordingrows.h"
#include "core/cardkeys.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "query/queryvaluelists.h"

#include <QHash>
#include <QSet>

namespace vl {

namespace {

// The recording columns over the tables that choose the recordings (they come first, so that the chosen id
// leads the search), then the recording's label, source and support.
QString recordingSql(const QString &from, const QString &where)
{
    // RecordingRowReader looks these columns up by name, so none may be dropped or renamed here
    // alone. The caller's from must bring in Rec, since the joins hang on it. The joins stand
    // before WHERE, which lets a caller's condition name Supports or Sources as well. Being LEFT
    // joins, they keep a recording that has no label, source or support.
    return QStringLiteral("SELECT Rec.RecID, Rec.RecTitle, Rec.ProdNbr, Rec.Rating, Rec.Notes, Labels.LabelName, "
                          "Supports.SupportType, Supports.IconName, Sources.SourceType FROM ")
         + from
         + QStringLiteral(" LEFT JOIN Labels ON Labels.LabelID = Rec.LabelID "
                          "LEFT JOIN Sources ON Sources.SourceID = Rec.SourceID "
                          "LEFT JOIN Supports ON Supports.SupportID = Rec.SupportID WHERE ")
         + where + QStringLiteral(" ORDER BY Rec.RecTitle");
}

// Goes between a statement's last join and its WHERE; the blanks at both ends keep it apart from
// the words around it. Compositions must already be among the joined tables. A work without a main
// work keeps its row, with that column NULL.
const QString MainWorkJoin = QStringLiteral(" LEFT JOIN MainWorks ON MainWorks.MainWorkID = Compositions.MainWorkID ");

// makeRow comes in two forms: a function that returns a QueryResultRow, or a RecordingRowReader
// that writes into rows itself. It is taken by value, so whatever the reader remembers belongs to
// one statement and doesn't leak into the next.
template <typename MakeRow>
ItemListBytes readRows(Connection &cn, const QString &sql, const QVariantList &params, MakeRow makeRow)
{
    ItemListBytes rows;
    Recordset rs = cn.query(sql, params);
    while (rs.next())
        AppendQueryRow(rs, makeRow, rows);
    return rows;
}

// Starts every result with no renamed header and no numeric column; a loader that needs either
// sets it on the returned object.
template <typename MakeRow>
QueryResults results(Connection &cn, const QString &sql, const QVariantList &params, MakeRow makeRow)
{
    return QueryResults{readRows(cn, sql, params, makeRow), {}, -1};
}

// Reads by column name rather than number, for row functions shared by statements whose columns
// stand in different order. List rows hold 32-bit ids, hence the narrowing.
qint32 id32(const Recordset &rs, const QString &field)
{
    return static_cast<qint32>(rs.integer(field));
}

// The composer's catalogue acronym, "Opus" when he has none or is gone.
QString catAcrOf(Connection &cn, qint32 cpsId)
{
    Recordset rs = cn.query(QStringLiteral("SELECT CatAcr FROM Cps WHERE CpsID = ?"), {cpsId});
    const QString acr = rs.next() ? rs.text(0) : QString();
    return acr.isEmpty() ? QStringLiteral("Opus") : acr;
}

// The opus column's header: "Opus" over an empty list, else the composer's acronym.
void nameOpusHeader(Connection &cn, QueryResults &r, int column, qint32 cpsId)
{
    // Call it after the rows are read, since it looks at whether there are any; an empty list also
    // spares the extra query. The column counts from 0 among the row's cells, not among the SELECT
    // columns: LoadPfrByCps passes 2 for its third cell, the work's number.
    r.headerTexts << qMakePair(column, r.rows.isEmpty() ? QStringLiteral("Opus") : catAcrOf(cn, cpsId));
}

// The statement must select InCollection. Any value but 0 gives the mark.
QString inCollection(const Recordset &rs)
{
    return rs.integer(QStringLiteral("InCollection")) != 0 ? QStringLiteral("*") : QString();
}

// Last name, two blanks, first name, trimmed: the composer cell of the work lists.
QString composerCell(const Recordset &rs)
{
    // Trimming removes the two blanks when either name is empty, so a last name alone comes out
    // without a tail. PersonName joins with a single blank, so the two forms are not
    // interchangeable where cells are compared.
    return QString(rs.text(QStringLiteral("CpsLname")) + QLatin1String("  ") + rs.text(QStringLiteral("CpsFname")))
        .trimmed();
}

// ExtraitName belongs to the work's place on a recording, not to the work, so only statements that
// select it from CompOnRec can use this.
QString workTitle(const Recordset &rs)
{
    return rs.text(QStringLiteral("CompTitle")) + InParens(rs.text(QStringLiteral("ExtraitName")));
}

// Title, number, subtitle, main work, year ... of a work row of the work lists, composer first.
QueryResultRow composerWorkRow(const Recordset &rs)
{
    // Every field is read by name because the statements that use this row order their columns
    // differently: CompNbr is column 5 in LoadWorksByPerformer and column 2 in LoadWorksByGenre. A
    // new statement must select all the names used here, in any order.
    return queryRow(id32(rs, QStringLiteral("CompID")),
                    {composerCell(rs), rs.text(QStringLiteral("CpsY")), rs.text(QStringLiteral("CompTitle")),
                     CatalogueNumber(rs.text(QStringLiteral("CatAcr")), rs.text(QStringLiteral("CompNbr"))),
                     rs.text(QStringLiteral("CompSubTitle")), rs.text(QStringLiteral("MainWorkName")),
                     rs.text(QStringLiteral("CompYear"))},
                    QStringLiteral("Comp"));
}

// One statement serves both composers and performers, whose sub-category tables are built alike
// apart from the prefix. Both ids must match, so a sub-category id paired with another category's
// id gives an empty list. extra is the column shown in the second cell.
QueryResults subCategoryMembers(Connection &cn, const QString &kind, const QString &extra, qint32 categoryId,
                                qint32 subCategoryId)
{
    // kind is one of the two fixed codes below, never user text.
    QString sql = QStringLiteral("SELECT xxx.xxxID, xxx.xxxLname, xxx.xxxFname, %1 FROM xxx "
                                 "JOIN xxxSubCatJoin ON xxxSubCatJoin.xxxID = xxx.xxxID "
                                 "JOIN xxxSubCat ON xxxSubCat.xxxSubCatID = xxxSubCatJoin.xxxSubCatID "
                                 "WHERE xxxSubCat.xxxClassID = ? AND xxxSubCat.xxxSubCatID = ? ORDER BY xxx.xxxLname")
                      .arg(extra);
    // Table names can't be bound as parameters, so the prefix is put in as text. With "Cps",
    // xxx.xxxID becomes Cps.CpsID and xxxSubCatJoin becomes CpsSubCatJoin. The ids themselves stay
    // bound.
    sql.replace(QStringLiteral("xxx"), kind);
    const QString icon = kind == QLatin1String("Cps") ? QStringLiteral("c") : QStringLiteral("p");
    // icon may be captured by reference because results() reads the whole statement before it
    // returns. Column 3 is the one passed as extra.
    return results(cn, sql, {categoryId, subCategoryId}, [&icon](const Recordset &rs) {
        return queryRow(static_cast<qint32>(rs.integer(0)), {PersonName(rs.text(1), rs.text(2)), rs.text(3)}, icon);
    });
}

// Each call makes a new RecordingRowReader, so column numbers and shared texts are found afresh
// for its statement and its list. The number and order of params must follow the question marks in
// from and where.
QueryResults recordingsWhere(Connection &cn, const QString &from, const QString &where, const QVariantList &params)
{
    return results(cn, recordingSql(from, where), params, RecordingRowReader{});
}

} // namespace

// Makes a LIKE pattern that finds the text anywhere: " sonata " becomes "%sonata%". Blank input
// becomes "%%", which matches every text that isn't NULL.
QString SearchPattern(const QString &search)
{
    return QLatin1Char('%') + search.trimmed() + QLatin1Char('%');
}

// The trim covers a missing part: with no first name the result is the last name without a
// trailing blank, and with neither it is empty.
QString PersonName(const QString &last, const QString &first)
{
    return QString(last + QLatin1Char(' ') + first).trimmed();
}

// "BWV" and "565" give "BWV 565". Without an acronym the number stands alone, and without a number
// the acronym does, in both cases with no stray blank.
QString CatalogueNumber(const QString &catAcr, const QString &number)
{
    return QString(catAcr + QLatin1Char(' ') + number).trimmed();
}

// Writes one recording straight into the list as UTF-8, without building a QueryResultRow first.
// m_scratch is lent to each textUtf8 call in turn, so the bytes of one field must be used up
// before the next field is read.
void RecordingRowReader::operator()(const Recordset &rs, ItemListBytes &rows)
{
    // These values index both names and m_fields, so the enum and the names array must keep the
    // same order. That order is neither the SELECT's nor wholly the cells': Id and Icon are not
    // text cells.
    enum Field { Id, Title, Label, ProdNbr, Support, Source, Rating, Notes, Icon };
    // Column numbers are looked up at the first row and kept for the rest, which spares nine name
    // searches per recording. A reader must therefore not move on to a statement with another
    // column order.
    if (!m_found) {
        static const std::array<QString, 9> names = {
            QStringLiteral("RecID"),   QStringLiteral("RecTitle"),    QStringLiteral("LabelName"),
            QStringLiteral("ProdNbr"), QStringLiteral("SupportType"), QStringLiteral("SourceType"),
            QStringLiteral("Rating"),  QStringLiteral("Notes"),       QStringLiteral("IconName")};
        for (size_t f = 0; f < names.size(); ++f) {
            m_fields[f] = rs.fieldIndex(names[f]);
            if (m_fields[f] < 0)
                (void)rs.text(names[f]); // throws, naming the missing field
        }
        // Set only once all nine fields are found, so a throw above leaves the reader as not yet
        // set up.
        m_found = true;
    }
    const auto at = [this](Field f) { return m_fields[size_t(f)]; };
    // beginRow opens the row that the following calls fill, and the cells land in call order:
    // title, label, product number, support, source, rating, notes. The result headers have to
    // follow the same order.
    rows.beginRow(static_cast<qint32>(rs.integer(at(Id))), "Recordings");
    rows.addCell(rs.textUtf8(at(Title), m_scratch));
    // Label, support, source and rating tend to repeat from one recording to the next, so they go
    // through shared() and are stored once. Title, product number and notes are written anew for
    // each row.
    rows.addCell(shared(rs, at(Label), rows).text);
    rows.addCell(rs.textUtf8(at(ProdNbr), m_scratch));
    rows.addCell(shared(rs, at(Support), rows).text);
    rows.addCell(shared(rs, at(Source), rows).text);
    rows.addCell(shared(rs, at(Rating), rows).text);
    rows.addCell(rs.textUtf8(at(Notes), m_scratch));
    // Rows of one support icon share one list of cells: a list of their own would cost each row ~300 bytes.
    SharedRecordingText &icon = shared(rs, at(Icon), rows);
    // An empty list means this icon name is met for the first time; later rows reuse the cells
    // made here. Index 3 is the support column, counting from title at 0, so the icon lands beside
    // the support's text. The field is read again because only its map entry, not its bytes, was
    // kept.
    if (icon.cells.isEmpty()) {
        icon.cells.resize(4);
        icon.cells[3].icon = QString::fromUtf8(rs.textUtf8(at(Icon), m_scratch));
    }
    rows.setCells(icon.cells);
}

// Gives the entry for a field's text, making it on first sight. One map serves all the shared
// fields: both the stored text and the icon cells follow from the bytes alone, so a label and an
// icon name that read the same can use one entry. The entries hold texts added to this list, so a
// reader has to stay with one list.
RecordingRowReader::SharedRecordingText &RecordingRowReader::shared(const Recordset &rs, int field, ItemListBytes &rows)
{
    // Keyed by the text's bytes; empty and NULL are one key.
    const QByteArrayView bytes = rs.textUtf8(field, m_scratch);
    const std::string_view key(bytes.data(), size_t(bytes.size()));
    // The search takes the view itself, so a text already known costs no string allocation.
    auto it = m_texts.find(key);
    // The key is copied into a std::string because the view's bytes don't outlast this row. A
    // thousand recordings of one label add its name to the list once.
    if (it == m_texts.end())
        it = m_texts.emplace(std::string(key), SharedRecordingText{rows.addText(bytes), {}}).first;
    return it->second;
}

// The second cell is CpsY.
QueryResults LoadCpsByClass(Connection &cn, qint32 categoryId, qint32 subCategoryId)
{
    return subCategoryMembers(cn, QStringLiteral("Cps"), QStringLiteral("Cps.CpsY"), categoryId, subCategoryId);
}

// Same statement as for composers under the other prefix; the second cell is PfrB.
QueryResults LoadPfrByClass(Connection &cn, qint32 categoryId, qint32 subCategoryId)
{
    return subCategoryMembers(cn, QStringLiteral("Pfr"), QStringLiteral("Pfr.PfrB"), categoryId, subCategoryId);
}

// Goes by PfrOnRec, which ties a performer to a whole recording, so every work on his recordings
// counts, not just those he is linked to through CompOnRecPfr. DISTINCT merges a work found on
// several of them. The row's id is the composer's, so a composer with three works has three rows
// with the same id.
QueryResults LoadCpsByPfr(Connection &cn, qint32 pfrId)
{
    return results(
        cn,
        QStringLiteral("SELECT DISTINCT Cps.CpsID, Cps.CpsLname, Cps.CpsFname, Cps.CpsY, Compositions.CompTitle, "
                       "Compositions.CompNbr, Cps.CatAcr FROM PfrOnRec "
                       "JOIN Rec ON Rec.RecID = PfrOnRec.RecID "
                       "JOIN CompOnRec ON CompOnRec.RecID = Rec.RecID "
                       "JOIN Compositions ON Compositions.CompID = CompOnRec.CompID "
                       "JOIN Cps ON Cps.CpsID = Compositions.CpsID "
                       "WHERE PfrOnRec.PfrID = ? "
                       "ORDER BY Cps.CpsLname, Compositions.CompNbr, Compositions.CompTitle"),
        {pfrId}, [](const Recordset &rs) {
            // The acronym is column 6 and the number column 5, so the last cell takes them in
            // reverse of their SELECT order.
            return queryRow(
                static_cast<qint32>(rs.integer(0)),
                {PersonName(rs.text(1), rs.text(2)), rs.text(3), rs.text(4), CatalogueNumber(rs.text(6), rs.text(5))},
                QStringLiteral("c"));
        });
}

// One row per place on the recording, in playing order of Pos, so a composer of several works
// there is listed once for each. The id is the composer's, not the work's.
QueryResults LoadCpsOnRec(Connection &cn, qint32 recId)
{
    QueryResults r =
        results(cn,
                QStringLiteral("SELECT Cps.CpsID, Cps.CpsLname, Cps.CpsFname, Cps.CpsY, Compositions.CompTitle, "
                               "Compositions.CompNbr, CompOnRec.Pos, CompOnRec.ExtraitName, Cps.CatAcr FROM CompOnRec "
                               "JOIN Compositions ON Compositions.CompID = CompOnRec.CompID "
                               "JOIN Cps ON Cps.CpsID = CompOnRec.CpsID "
                               "WHERE CompOnRec.RecID = ? ORDER BY CompOnRec.Pos"),
                {recId}, [](const Recordset &rs) {
                    return queryRow(static_cast<qint32>(rs.integer(0)),
                                    {rs.text(6).trimmed(), PersonName(rs.text(1), rs.text(2)), rs.text(3),
                                     workTitle(rs), CatalogueNumber(rs.text(8), rs.text(5))},
                                    QStringLiteral("c"));
                });
    // Cell 0 holds Pos as text; sorted as text, "10" would come before "2". An empty list keeps
    // -1.
    if (!r.rows.isEmpty())
        r.numericColumn = 0;
    return r;
}

// DISTINCT folds a composer's several works on one recording into a single row, since no work
// column is selected. Recordings that differ in title, product number or notes still give a row
// each.
QueryResults LoadCpsOnLabel(Connection &cn, qint32 labelId)
{
    return results(cn,
                   QStringLiteral("SELECT DISTINCT Cps.CpsID, Cps.CpsLname, Cps.CpsFname, Cps.CpsY, Rec.RecTitle, "
                                  "Rec.ProdNbr, Rec.Notes FROM Rec "
                                  "JOIN CompOnRec ON CompOnRec.RecID = Rec.RecID "
                                  "JOIN Cps ON Cps.CpsID = CompOnRec.CpsID "
                                  "WHERE Rec.LabelID = ? ORDER BY Cps.CpsLname"),
                   {labelId}, [](const Recordset &rs) {
                       return queryRow(
                           static_cast<qint32>(rs.integer(0)),
                           {PersonName(rs.text(1), rs.text(2)), rs.text(3), rs.text(4), rs.text(5), rs.text(6)},
                           QStringLiteral("c"));
                   });
}

// Uses CompOnRecPfr, so only performers linked to the very work at its place on the recording are
// listed, unlike LoadCpsByPfr, which goes by the whole recording.
QueryResults LoadPfrByCps(Connection &cn, qint32 cpsId)
{
    QueryResults r =
        results(cn,
                QStringLiteral("SELECT DISTINCT Pfr.PfrID, Pfr.PfrLname, Pfr.PfrFname, Compositions.CompTitle, "
                               "Compositions.CompNbr, MainWorks.MainWorkName, Compositions.CompSubTitle, Rec.RecTitle "
                               "FROM CompOnRec "
                               "JOIN Compositions ON Compositions.CompID = CompOnRec.CompID "
                               "JOIN Rec ON Rec.RecID = CompOnRec.RecID "
                               "JOIN CompOnRecPfr ON CompOnRecPfr.CompOnRecID = CompOnRec.CompOnRecID "
                               "JOIN Pfr ON Pfr.PfrID = CompOnRecPfr.PfrID")
                    + MainWorkJoin
                    + QStringLiteral("WHERE CompOnRec.CpsID = ? "
                                     "ORDER BY Pfr.PfrLname, Compositions.CompNbr, Compositions.CompTitle"),
                {cpsId}, [](const Recordset &rs) {
                    // Columns 6 and 5 are taken in that order to put the subtitle ahead of the
                    // main work.
                    return queryRow(static_cast<qint32>(rs.integer(0)),
                                    {rs.text(1) + QLatin1Char(' ') + rs.text(2), rs.text(3), rs.text(4), rs.text(6),
                                     rs.text(5), rs.text(7)},
                                    QStringLiteral("p"));
                });
    // The number cell holds the bare number here; the acronym, the same for every row of one
    // composer, goes into the header instead.
    nameOpusHeader(cn, r, 2, cpsId);
    return r;
}

QueryResults LoadPfrTogether(Connection &cn, qint32 pfrId)
{
    // One pass over the pairs, the performer's recordings in the order they were listed for him.
    QueryResults r;
    // Ids already listed. DISTINCT in the statement wouldn't do, because the recording's title
    // differs between rows for the same performer.
    QSet<qint32> seen;
    // PfrOnRec is joined with itself: Mine finds his recordings, Other everyone on them. The id is
    // bound twice, the second time to leave him out of his own list.
    Recordset rs = cn.query(QStringLiteral("SELECT Other.PfrID, Pfr.PfrLname, Pfr.PfrFname, Rec.RecTitle "
                                           "FROM PfrOnRec AS Mine "
                                           "JOIN PfrOnRec AS Other ON Other.RecID = Mine.RecID "
                                           "JOIN Pfr ON Pfr.PfrID = Other.PfrID "
                                           "JOIN Rec ON Rec.RecID = Other.RecID "
                                           "WHERE Mine.PfrID = ? AND Other.PfrID <> ? "
                                           "ORDER BY Mine.rowid, Other.rowid"),
                            {pfrId, pfrId});
    while (rs.next()) {
        const auto id = static_cast<qint32>(rs.integer(0));
        // The first shared recording wins: a colleague met on recordings A and then B gets one
        // row, showing A. ORDER BY therefore decides which title is shown, not just the order of
        // rows.
        if (seen.contains(id))
            continue;
        seen.insert(id);
        r.rows << queryRow(id, {PersonName(rs.text(1), rs.text(2)), rs.text(3)}, QStringLiteral("p"));
    }
    return r;
}

// A performer has one row for each work he is linked to on this recording. DISTINCT compares all
// columns, so the same work under two different ExtraitName values stays as two rows.
QueryResults LoadPfrOnRec(Connection &cn, qint32 recId)
{
    return results(cn,
                   QStringLiteral("SELECT DISTINCT Pfr.PfrID, Pfr.PfrLname, Pfr.PfrFname, Cps.CpsLname, Cps.CpsFname, "
                                  "Cps.CpsY, Compositions.CompTitle, Compositions.CompNbr, Compositions.CompSubTitle, "
                                  "MainWorks.MainWorkName, CompOnRec.ExtraitName, Cps.CatAcr FROM CompOnRec "
                                  "JOIN Compositions ON Compositions.CompID = CompOnRec.CompID "
                                  "JOIN Cps ON Cps.CpsID = CompOnRec.CpsID "
                                  "JOIN CompOnRecPfr ON CompOnRecPfr.CompOnRecID = CompOnRec.CompOnRecID "
                                  "JOIN Pfr ON Pfr.PfrID = CompOnRecPfr.PfrID")
                       + MainWorkJoin + QStringLiteral("WHERE CompOnRec.RecID = ? ORDER BY Pfr.PfrLname"),
                   {recId}, [](const Recordset &rs) {
                       // workTitle reads CompTitle and ExtraitName by name while the rest goes by
                       // number. Column 11 is the acronym that leads the number in column 7.
                       return queryRow(static_cast<qint32>(rs.integer(0)),
                                       {PersonName(rs.text(1), rs.text(2)), PersonName(rs.text(3), rs.text(4)),
                                        rs.text(5), workTitle(rs), CatalogueNumber(rs.text(11), rs.text(7)), rs.text(8),
                                        rs.text(9)},
                                       QStringLiteral("p"));
                   });
}

QueryResults LoadPfrOnLabel(Connection &cn, qint32 labelId)
{
    // Recordings without support or source are kept, their cells empty, as in every other list.
    return results(
        cn,
        QStringLiteral("SELECT Pfr.PfrID, Pfr.PfrLname, Pfr.PfrFname, Rec.RecTitle, Rec.ProdNbr, Rec.Rating, "
                       "Rec.Notes, Supports.SupportType, Supports.IconName, Sources.SourceType FROM Rec "
                       "JOIN PfrOnRec ON PfrOnRec.RecID = Rec.RecID "
                       "JOIN Pfr ON Pfr.PfrID = PfrOnRec.PfrID "
                       "LEFT JOIN Supports ON Supports.SupportID = Rec.SupportID "
                       "LEFT JOIN Sources ON Sources.SourceID = Rec.SourceID "
                       "WHERE Rec.LabelID = ? ORDER BY Pfr.PfrLname"),
        {labelId}, [](const Recordset &rs) {
            QueryResultRow r = queryRow(static_cast<qint32>(rs.integer(0)),
                                        {PersonName(rs.text(1), rs.text(2)), rs.text(3), rs.text(4), rs.text(7),
                                         rs.text(9), rs.text(5), rs.text(6)},
                                        QStringLiteral("p"));
            // Cell 3 holds the support's text, so its icon goes there; the list must be widened to
            // four before that index can be written. The cells before it stay at their defaults.
            r.cells.resize(4);
            r.cells[3].icon = rs.text(8);
            return r;
        });
}

// One row for each link in CompOnRecPfr that carries this personage, so a performer who recorded
// the part twice appears twice. A recording without a label is kept with that cell empty.
QueryResults LoadPfrOnPersonage(Connection &cn, qint32 personageId)
{
    return results(cn,
                   QStringLiteral("SELECT Pfr.PfrID, Pfr.PfrLname, Pfr.PfrFname, Rec.RecTitle, Labels.LabelName, "
                                  "Rec.ProdNbr FROM CompOnRecPfr "
                                  "JOIN Pfr ON Pfr.PfrID = CompOnRecPfr.PfrID "
                                  "JOIN CompOnRec ON CompOnRec.CompOnRecID = CompOnRecPfr.CompOnRecID "
                                  "JOIN Rec ON Rec.RecID = CompOnRec.RecID "
                                  "LEFT JOIN Labels ON Labels.LabelID = Rec.LabelID "
                                  "WHERE CompOnRecPfr.PersonageID = ? ORDER BY Pfr.PfrLname"),
                   {personageId}, [](const Recordset &rs) {
                       return queryRow(static_cast<qint32>(rs.integer(0)),
                                       {PersonName(rs.text(1), rs.text(2)), rs.text(3), rs.text(4), rs.text(5)},
                                       QStringLiteral("p"));
                   });
}

// Starts from the chosen sub-category and reaches Rec last, where recordingSql() goes on with its
// own joins. Category and sub-category must belong together, or nothing is found.
QueryResults LoadRecByClass(Connection &cn, qint32 categoryId, qint32 subCategoryId)
{
    return recordingsWhere(
        cn,
        QStringLiteral("RecSubCat JOIN RecSubCatJoin ON RecSubCatJoin.RecSubCatID = RecSubCat.RecSubCatID "
                       "JOIN Rec ON Rec.RecID = RecSubCatJoin.RecID"),
        QStringLiteral("RecSubCat.RecClassID = ? AND RecSubCat.RecSubCatID = ?"), {categoryId, subCategoryId});
}

QueryResults LoadRecByLabel(Connection &cn, qint32 labelId)
{
    return recordingsWhere(cn, QStringLiteral("Rec"), QStringLiteral("Rec.LabelID = ?"), {labelId});
}

// CpsOnRec ties composers to recordings directly, so the works on the recording aren't consulted.
QueryResults LoadRecByCps(Connection &cn, qint32 cpsId)
{
    return recordingsWhere(cn, QStringLiteral("CpsOnRec JOIN Rec ON Rec.RecID = CpsOnRec.RecID"),
                           QStringLiteral("CpsOnRec.CpsID = ?"), {cpsId});
}

// Goes by the performers of the whole recording, not by those linked to single works on it.
QueryResults LoadRecByPfr(Connection &cn, qint32 pfrId)
{
    return recordingsWhere(cn, QStringLiteral("PfrOnRec JOIN Rec ON Rec.RecID = PfrOnRec.RecID"),
                           QStringLiteral("PfrOnRec.PfrID = ?"), {pfrId});
}

// Tests the joined table rather than Rec.SupportID, which works because recordingSql() joins
// Supports before its WHERE. The condition drops rows where that join found nothing, so a
// recording whose support row is gone isn't listed.
QueryResults LoadRecBySupport(Connection &cn, qint32 supportId)
{
    return recordingsWhere(cn, QStringLiteral("Rec"), QStringLiteral("Supports.SupportID = ?"), {supportId});
}

// As for supports, the test falls on the joined Sources row, so a recording without one is left
// out.
QueryResults LoadRecBySource(Connection &cn, qint32 sourceId)
{
    return recordingsWhere(cn, QStringLiteral("Rec"), QStringLiteral("Sources.SourceID = ?"), {sourceId});
}

// Takes the whole category: an item in two of its sub-categories has two rows, told apart by the
// sub-category name in the second cell.
QueryResults LoadUserDefByClass(Connection &cn, qint32 categoryId)
{
    return results(
        cn,
        QStringLiteral("SELECT UserDef.UserDefID, UserDef.UserDefTitle, UserDefSubCat.UserDefSubCatName "
                       "FROM UserDefSubCatJoin "
                       "JOIN UserDef ON UserDef.UserDefID = UserDefSubCatJoin.UserDefID "
                       "JOIN UserDefSubCat ON UserDefSubCat.UserDefSubCatID = UserDefSubCatJoin.UserDefSubCatID "
                       "WHERE UserDefSubCat.UserDefClassID = ? ORDER BY UserDef.UserDefTitle"),
        {categoryId}, [](const Recordset &rs) {
            return queryRow(static_cast<qint32>(rs.integer(0)), {rs.text(1), rs.text(2)}, QStringLiteral("User"));
        });
}

// Narrows the category to one sub-category. Its name would be the same in every row, so only the
// title is shown.
QueryResults LoadUserDefBySubCat(Connection &cn, qint32 categoryId, qint32 subCategoryId)
{
    return results(
        cn,
        QStringLiteral("SELECT UserDef.UserDefID, UserDef.UserDefTitle FROM UserDefSubCatJoin "
                       "JOIN UserDef ON UserDef.UserDefID = UserDefSubCatJoin.UserDefID "
                       "JOIN UserDefSubCat ON UserDefSubCat.UserDefSubCatID = UserDefSubCatJoin.UserDefSubCatID "
                       "WHERE UserDefSubCat.UserDefClassID = ? AND UserDefSubCat.UserDefSubCatID = ? "
                       "ORDER BY UserDef.UserDefTitle"),
        {categoryId, subCategoryId}, [](const Recordset &rs) {
            return queryRow(static_cast<qint32>(rs.integer(0)), {rs.text(1)}, QStringLiteral("User"));
        });
}

QueryResults LoadUserDefRelations(Connection &cn, qint32 userDefId)
{
    // Each related card is read in the same pass; its kind picks the columns.
    Recordset rs =
        cn.query(QStringLiteral("SELECT Relations.ItemID, Relations.ItemType, "
                                "Cps.CpsID, Cps.CpsLname, Cps.CpsFname, Cps.CpsY, "
                                "Pfr.PfrID, Pfr.PfrLname, Pfr.PfrFname, Pfr.PfrB, Pfr.PfrD, "
                                "Rec.RecID, Rec.RecTitle, Other.UserDefID, Other.UserDefTitle FROM Relations "
                                "LEFT JOIN Cps ON Cps.CpsID = Relations.ItemID "
                                "LEFT JOIN Pfr ON Pfr.PfrID = Relations.ItemID "
                                "LEFT JOIN Rec ON Rec.RecID = Relations.ItemID "
                                "LEFT JOIN UserDef AS Other ON Other.UserDefID = Relations.ItemID "
                                "WHERE Relations.UserDefID = ? ORDER BY Relations.RelationID"),
                 {userDefId});
    // Tells which columns of the statement belong to one ItemType. ItemID alone can't decide this,
    // because all four joins compare the same number: an ItemID of 7 may match both a composer and
    // a recording, and only ItemType says which is meant.
    struct Kind
    {
        const char *type;
        // Column of the joined card's own id, NULL when the join found no card.
        int idField;
        // First text column; the next field says how many in a row from there make up the text.
        int firstField;
        int fields;
        const char *icon;
    };
    // The numbers count the SELECT columns from 0: for "Pfr", PfrID is column 6 and the text takes
    // columns 7 to 10. A column added to the statement before these shifts every number after it.
    static const Kind kinds[] = {
        {"Cps", 2, 3, 3, "c"}, {"Pfr", 6, 7, 4, "p"}, {"Rec", 11, 12, 1, "Recordings"}, {"UserDef", 13, 14, 1, "User"}};
    QueryResults r;
    while (rs.next()) {
        const QString type = rs.text(1);
        // A relation whose ItemType matches none of the kinds falls through the loop and gives no
        // row.
        for (const Kind &k : kinds) {
            if (type != QLatin1String(k.type))
                continue;
            if (rs.isNull(k.idField))
                break; // the card is gone
            // All parts go into a single cell, each followed by a blank.
            QString text;
            for (int f = k.firstField; f < k.firstField + k.fields; ++f)
                text += rs.text(f) + QLatin1Char(' ');
            r.rows << queryRow(static_cast<qint32>(rs.integer(0)), {text}, QString::fromLatin1(k.icon));
            break;
        }
    }
    return r;
}

// Lists the composer's works whether or not they are on a recording, since CompOnRec isn't joined.
// Genre and main work may be missing without losing the row.
QueryResults LoadWorksByComposer(Connection &cn, qint32 cpsId)
{
    QueryResults r = results(
        cn,
        QStringLiteral("SELECT Compositions.CompID, Compositions.CompTitle, Compositions.CompNbr, "
                       "Compositions.CompSubTitle, CpsGenres.CpsGenreName, MainWorks.MainWorkName, "
                       "Compositions.CompYear, Compositions.InCollection FROM Compositions "
                       "LEFT JOIN CpsGenres ON CpsGenres.CpsGenreID = Compositions.CpsGenreID")
            + MainWorkJoin
            + QStringLiteral("WHERE Compositions.CpsID = ? ORDER BY Compositions.CompNbr, Compositions.CompTitle"),
        {cpsId}, [](const Recordset &rs) {
            return queryRow(static_cast<qint32>(rs.integer(0)),
                            {rs.text(1), rs.text(2), rs.text(3), rs.text(4), rs.text(5), rs.text(6), inCollection(rs)},
                            QStringLiteral("Comp"));
        });
    // Cell 1 is the bare number, so its header carries the acronym.
    nameOpusHeader(cn, r, 1, cpsId);
    return r;
}

// One row per place of a work on a recording, so a work recorded three times has three rows. Works
// on no recording are left out by the inner joins.
QueryResults LoadWorksOnRecordingsByComposer(Connection &cn, qint32 cpsId)
{
    // The performers of every row come from one query, keyed by the work's place on its recording.
    QHash<qint64, QStringList> performers;
    {
        // The inner block ends this recordset before the main statement runs. Asking once for all
        // places spares a query per row, and the rowid order keeps the names in the order they
        // were linked.
        Recordset p = cn.query(QStringLiteral("SELECT CompOnRec.CompOnRecID, Pfr.PfrLname FROM Compositions "
                                              "JOIN CompOnRec ON CompOnRec.CompID = Compositions.CompID "
                                              "JOIN CompOnRecPfr ON CompOnRecPfr.CompOnRecID = CompOnRec.CompOnRecID "
                                              "JOIN Pfr ON Pfr.PfrID = CompOnRecPfr.PfrID "
                                              "WHERE Compositions.CpsID = ? "
                                              "ORDER BY CompOnRec.CompOnRecID, CompOnRecPfr.rowid"),
                               {cpsId});
        while (p.next())
            performers[p.integer(0)] << p.text(1);
    }
    QueryResults r = results(
        cn,
        QStringLiteral("SELECT Compositions.CompTitle, Compositions.CompNbr, CompOnRec.CompOnRecID, Rec.RecTitle, "
                       "Supports.SupportType, Supports.IconName, Labels.LabelName, Rec.ProdNbr, Rec.RelDate, "
                       "Rec.UnitsNbr, Rec.Spars, Rec.Price, Rec.Rating, Rec.Notes, Rec.LocationCode, "
                       "Sources.SourceType FROM Compositions "
                       "JOIN Cps ON Cps.CpsID = Compositions.CpsID "
                       "JOIN CompOnRec ON CompOnRec.CompID = Compositions.CompID "
                       "JOIN Rec ON Rec.RecID = CompOnRec.RecID "
                       "LEFT JOIN Labels ON Labels.LabelID = Rec.LabelID "
                       "LEFT JOIN Supports ON Supports.SupportID = Rec.SupportID "
                       "LEFT JOIN Sources ON Sources.SourceID = Rec.SourceID "
                       "WHERE Compositions.CpsID = ? "
                       "ORDER BY Compositions.CompNbr, Compositions.CompTitle, Labels.LabelName"),
        {cpsId}, [&performers](const Recordset &rs) {
            // A date stored with a midnight time loses it: "1999-05-01 00:00:00" ends in nine
            // characters that are cut, leaving "1999-05-01". Any other time of day stays as it is.
            QString relDate = rs.text(8);
            if (relDate.endsWith(QLatin1String(" 00:00:00")))
                relDate.chop(9);
            // The id is 0 in every row, so rows of this list can't be traced to a card by id.
            // value() gives an empty list for a place without performers and, unlike the [] used
            // while filling, adds no entry.
            QueryResultRow row = queryRow(0,
                                          {rs.text(0), rs.text(1), rs.text(3), rs.text(4), rs.text(6), rs.text(7),
                                           relDate, rs.text(9), rs.text(10), rs.text(11), rs.text(12), rs.text(13),
                                           rs.text(14), rs.text(15), PerformersLine(performers.value(rs.integer(2)))},
                                          QStringLiteral("Comp"));
            // The support's text is cell 3 here too, so its icon goes there.
            row.cells.resize(4);
            row.cells[3].icon = rs.text(5);
            return row;
        });
    // Unlike nameOpusHeader, an empty list renames nothing and leaves the header as the criterion
    // has it.
    if (!r.rows.isEmpty())
        r.headerTexts << qMakePair(1, catAcrOf(cn, cpsId));
    return r;
}

// No recording column is selected, so DISTINCT lists a work once however many of the performer's
// recordings hold it. Composers vary from row to row, so the acronym stands in the number cell and
// no header is renamed.
QueryResults LoadWorksByPerformer(Connection &cn, qint32 pfrId)
{
    return results(
        cn,
        QStringLiteral("SELECT DISTINCT Compositions.CompID, Compositions.CompTitle, Compositions.CompSubTitle, "
                       "MainWorks.MainWorkName, Compositions.CompYear, Compositions.CompNbr, Cps.CpsLname, "
                       "Cps.CpsFname, Cps.CpsY, Cps.CatAcr FROM CompOnRecPfr "
                       "JOIN CompOnRec ON CompOnRec.CompOnRecID = CompOnRecPfr.CompOnRecID "
                       "JOIN Compositions ON Compositions.CompID = CompOnRec.CompID "
                       "JOIN Cps ON Cps.CpsID = Compositions.CpsID")
            + MainWorkJoin
            + QStringLiteral("WHERE CompOnRecPfr.PfrID = ? "
                             "ORDER BY Cps.CpsLname, Compositions.CompNbr, Compositions.CompTitle"),
        {pfrId}, composerWorkRow);
}

QueryResults LoadWorksByRecording(Connection &cn, qint32 recId)
{
    QueryResults r =
        results(cn,
                QStringLiteral("SELECT Compositions.CompID, Compositions.CompTitle, Compositions.CompSubTitle, "
                               "MainWorks.MainWorkName, Compositions.CompYear, Compositions.CompNbr, CompOnRec.Pos, "
                               "CompOnRec.ExtraitName, Cps.CpsLname, Cps.CpsFname, Cps.CpsY, Cps.CatAcr FROM CompOnRec "
                               "JOIN Compositions ON Compositions.CompID = CompOnRec.CompID "
                               "JOIN Cps ON Cps.CpsID = CompOnRec.CpsID")
                    + MainWorkJoin + QStringLiteral("WHERE CompOnRec.RecID = ? ORDER BY CompOnRec.Pos"),
                {recId}, [](const Recordset &rs) {
                    // Order matters here: the title is cell 2 of the common row and must be
                    // replaced before Pos is put in front, which moves it to cell 3. The new title
                    // adds ExtraitName, which the common row leaves out.
                    QueryResultRow row = composerWorkRow(rs);
                    row.texts[2] = workTitle(rs);
                    row.texts.prepend(rs.text(QStringLiteral("Pos")));
                    return row;
                });
    // Pos is now cell 0 and is to be sorted by value, so that 2 comes before 10.
    if (!r.rows.isEmpty())
        r.numericColumn = 0;
    return r;
}

// The inner join with Genres leaves out works without a genre. This is Genres by GenreID, not the
// CpsGenres table that LoadWorksByComposer shows.
QueryResults LoadWorksByGenre(Connection &cn, qint32 genreId)
{
    return results(cn,
                   QStringLiteral("SELECT Compositions.CompID, Compositions.CompTitle, Compositions.CompNbr, "
                                  "Compositions.CompSubTitle, MainWorks.MainWorkName, Compositions.CompYear, "
                                  "Cps.CpsLname, Cps.CpsFname, Cps.CpsY, Cps.CatAcr FROM Compositions "
                                  "JOIN Genres ON Genres.GenreID = Compositions.GenreID "
                                  "JOIN Cps ON Cps.CpsID = Compositions.CpsID")
                       + MainWorkJoin
                       + QStringLiteral("WHERE Genres.GenreID = ? "
                                        "ORDER BY Cps.CpsLname, Compositions.CompNbr, Compositions.CompTitle"),
                   {genreId}, composerWorkRow);
}

QueryResults LoadWorksByKey(Connection &cn, qint32 keyId)
{
    return results(cn,
                   QStringLiteral("SELECT Compositions.CompID, Compositions.CompTitle, Compositions.CompNbr, "
                                  "Compositions.CompSubTitle, MainWorks.MainWorkName, Compositions.CompYear, "
                                  "Cps.CpsLname, Cps.CpsFname, Cps.CpsY, Cps.CatAcr FROM Compositions "
                                  "JOIN Cps ON Cps.CpsID = Compositions.CpsID")
                       + MainWorkJoin
                       + QStringLiteral("WHERE Compositions.KeyID = ? "
                                        "ORDER BY Cps.CpsLname, Compositions.CompNbr, Compositions.CompTitle"),
                   {keyId}, [](const Recordset &rs) {
                       // Number and acronym go into the title cell through FormatWorkTitle, and
                       // the composer comes last, so this list has fewer columns than the genre
                       // list and can't share composerWorkRow.
                       return queryRow(static_cast<qint32>(rs.integer(0)),
                                       {FormatWorkTitle(rs.text(1), rs.text(2), rs.text(9), {}), rs.text(3), rs.text(4),
                                        rs.text(5), FormatName(rs.text(6), rs.text(7), rs.text(8))},
                                       QStringLiteral("Comp"));
                   });
}

// One row per work, sorted by genre, while the id is the genre's: a genre with four works has four
// rows with the same id. Works without a genre are left out.
QueryResults LoadGenresByComposer(Connection &cn, qint32 cpsId)
{
    QueryResults r = results(
        cn,
        QStringLiteral("SELECT Genres.GenreID, Genres.GenreName, Compositions.CompTitle, Compositions.CompNbr, "
                       "Compositions.CompSubTitle, MainWorks.MainWorkName, Compositions.CompYear, "
                       "Compositions.InCollection FROM Compositions "
                       "JOIN Genres ON Genres.GenreID = Compositions.GenreID "
                       "JOIN Cps ON Cps.CpsID = Compositions.CpsID")
            + MainWorkJoin
            + QStringLiteral("WHERE Cps.CpsID = ? "
                             "ORDER BY Genres.GenreName, Compositions.CompNbr, Compositions.CompTitle"),
        {cpsId}, [](const Recordset &rs) {
            return queryRow(static_cast<qint32>(rs.integer(0)),
                            {rs.text(1), rs.text(2), rs.text(3), rs.text(4), rs.text(5), rs.text(6), inCollection(rs)},
                            QStringLiteral("Genre"));
        });
    // The genre comes first and the title second, which makes the number cell 2 here, against 1 in
    // LoadWorksByComposer.
    nameOpusHeader(cn, r, 2, cpsId);
    return r;
}

// The doubled join conditions tie the personage's work to the work at that place on the recording,
// and the composer to both. A link whose personage belongs to another work therefore gives no row.
// Without DISTINCT, a part sung on two recordings is listed for each.
QueryResults LoadPersonagesByPerformer(Connection &cn, qint32 pfrId)
{
    return results(cn,
                   QStringLiteral("SELECT Personages.PersonageID, Personages.PersonageName, Compositions.CompTitle, "
                                  "Cps.CpsLname, Cps.CpsFname, Rec.RecTitle FROM CompOnRecPfr "
                                  "JOIN Personages ON Personages.PersonageID = CompOnRecPfr.PersonageID "
                                  "JOIN CompOnRec ON CompOnRec.CompOnRecID = CompOnRecPfr.CompOnRecID "
                                  "JOIN Compositions ON Compositions.CompID = Personages.CompID "
                                  "AND Compositions.CompID = CompOnRec.CompID "
                                  "JOIN Cps ON Cps.CpsID = Compositions.CpsID AND Cps.CpsID = CompOnRec.CpsID "
                                  "JOIN Rec ON Rec.RecID = CompOnRec.RecID "
                                  "WHERE CompOnRecPfr.PfrID = ? "
                                  "ORDER BY Personages.PersonageName, Compositions.CompTitle, Cps.CpsFname"),
                   {pfrId}, [](const Recordset &rs) {
                       return queryRow(static_cast<qint32>(rs.integer(0)),
                                       {rs.text(1), rs.text(2), rs.text(3) + QLatin1Char(' ') + rs.text(4), rs.text(5)},
                                       QStringLiteral("Pers"));
                   });
}

// Lists the personages defined for the work itself, whether or not anyone recorded them.
QueryResults LoadPersonagesByWork(Connection &cn, qint32 compId)
{
    return results(cn,
                   QStringLiteral("SELECT PersonageID, PersonageName FROM Personages WHERE CompID = ? "
                                  "ORDER BY PersonageName"),
                   {compId}, [](const Recordset &rs) {
                       return queryRow(static_cast<qint32>(rs.integer(0)), {rs.text(1)}, QStringLiteral("Pers"));
                   });
}

// RecTracksInLv supplies the finished rows, so no statement is run here; they are only wrapped,
// with no renamed header and no numeric column.
QueryResults LoadTracksByRecording(Connection &cn, qint32 recId)
{
    return QueryResults{ItemListBytes(RecTracksInLv(cn, recId, true)), {}, -1};
}

// kind goes with id because the number alone doesn't say which sort of card is meant. MediaInLv
// takes the two in the opposite order from this function.
QueryResults LoadMediaByCard(Connection &cn, qint32 id, const QString &kind)
{
    QueryResults r;
    for (const MediaRow &m : MediaStore(cn).MediaInLv(kind, id))
        r.rows << MediaResultRow(m);
    return r;
}

} // namespace vl
