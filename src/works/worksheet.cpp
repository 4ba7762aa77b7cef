/*
 * Reads one work and the recordings that hold it from the database, and lays the work out as a
 * formatted text sheet for the work window and its export. LoadWorkValues fills a WorkSheetValues,
 * which BuildSheet turns into labelled lines followed by the stored description. BuildSheet clears
 * the document first, so AppendRecordings has to come after it. Both write through put, which
 * appends at the document's end.
 */
#include "works/worksheet.h"

#include "core/cardkeys.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/files/regularfile.h"
#include "platform/richtext/displayparagraphs.h"
#include "platform/richtext/richtext.h"
#include "platform/richtext/rtfreader.h"
#include "works/workdata.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <limits>

namespace vl {

// Composers are inner joined, so a work whose composer row is gone reads as not found, while a
// missing genre, catalogue genre or main work only leaves its text empty.
WorkSheetValues WorkSheet::LoadWorkValues(Connection &cn, qint32 workId, const QStringList &keyNames)
{
    WorkSheetValues v;
    // The columns are read below by position: a change to this list has to move the indices with
    // it.
    Recordset rs = cn.query(
        QStringLiteral("SELECT Compositions.CompTitle, Compositions.CompSubTitle, Compositions.CompNbr, "
                       "Compositions.CompYear, Compositions.InCollection, Compositions.Descr, Compositions.Pers, "
                       "Compositions.KeyID, MainWorks.MainWorkName, Genres.GenreName, CpsGenres.CpsGenreName, "
                       "Cps.CpsLname, Cps.CpsFname, Cps.CpsY, Cps.CatAcr, Cps.CpsID FROM Compositions "
                       "INNER JOIN Cps ON Cps.CpsID = Compositions.CpsID "
                       "LEFT JOIN Genres ON Genres.GenreID = Compositions.GenreID "
                       "LEFT JOIN CpsGenres ON CpsGenres.CpsGenreID = Compositions.CpsGenreID "
                       "LEFT JOIN MainWorks ON MainWorks.MainWorkID = Compositions.MainWorkID "
                       "WHERE Compositions.CompID = ?"),
        {workId});
    if (!rs.next())
        return v;
    v.found = true;
    v.title = rs.text(0);
    v.subTitle = rs.text(1);
    v.number = rs.text(2);
    v.year = rs.text(3);
    v.inCollection = rs.boolean(4);
    v.descr = qint32(rs.integer(5));
    v.hasPersonages = rs.boolean(6);
    // Keys count from 1 and the list from 0: key 3 takes element 2. Key 0, or one past the list's
    // end, leaves the name empty.
    const qint64 key = rs.integer(7);
    if (key >= 1 && key <= keyNames.size())
        v.keyName = keyNames.at(key - 1);
    v.mainWork = rs.text(8);
    v.genre = rs.text(9);
    v.cpsGenre = rs.text(10);
    v.composer = FormatName(rs.text(11), rs.text(12), rs.text(13));
    v.catAcr = rs.text(14);
    v.cpsId = qint32(rs.integer(15));
    // The Pers flag decides, so personage rows of a work without it are not read.
    if (v.hasPersonages)
        v.personages = PersonagesText(cn, workId);
    return v;
}

// Names come in the order of their ids, not by alphabet; a work without rows gives an empty text.
QString WorkSheet::PersonagesText(Connection &cn, qint32 workId)
{
    QStringList names;
    Recordset rs = cn.query(
        QStringLiteral("SELECT PersonageName FROM Personages WHERE CompID = ? ORDER BY PersonageID"), {workId});
    while (rs.next())
        names << rs.text(0);
    return names.join(QStringLiteral(" / ")).trimmed();
}

// Gives one row per performer, and a single row with a null name for a recording without any.
// Ordering by RecID after the title keeps the rows of two recordings with equal titles apart,
// which LoadRecordings relies on.
QString WorkSheet::RecordingsSql()
{
    return QStringLiteral(
        "SELECT Rec.RecID, Rec.RecTitle, Rec.ProdNbr, Labels.LabelName, Supports.IconName, Pfr.PfrLname FROM Rec "
        "LEFT JOIN Labels ON Labels.LabelID = Rec.LabelID "
        "LEFT JOIN Supports ON Supports.SupportID = Rec.SupportID "
        "LEFT JOIN PfrOnRec ON PfrOnRec.RecID = Rec.RecID "
        "LEFT JOIN Pfr ON Pfr.PfrID = PfrOnRec.PfrID "
        "WHERE Rec.RecID IN (SELECT RecID FROM CompOnRec WHERE CompID = ?) "
        "ORDER BY Rec.RecTitle, Rec.RecID, PfrOnRec.Pos, Pfr.PfrLname");
}

QList<WorkRecording> WorkSheet::LoadRecordings(Connection &cn, qint32 workId)
{
    QList<WorkRecording> out;
    QString title, number, label;
    QStringList performers;
    // Writes the text of the last entry once its performers are all collected; before the first
    // entry it does nothing.
    auto finish = [&] {
        if (!out.isEmpty())
            out.last().text = title + QStringLiteral("  (") + performers.join(QStringLiteral(" / "))
                            + QStringLiteral(")  ") + label + QStringLiteral("  ") + number;
    };
    Recordset rs = cn.query(RecordingsSql(), {workId});
    while (rs.next()) {
        const qint32 id = qint32(rs.integer(0));
        // A new id starts a new entry. The previous one has to be finished first, while title,
        // label, number and performers still hold its values.
        if (out.isEmpty() || out.last().recId != id) {
            finish();
            out << WorkRecording{id, {}, rs.text(4)};
            title = rs.text(1);
            number = rs.text(2);
            label = rs.text(3);
            performers.clear();
        }
        if (!rs.isNull(5))
            performers << rs.text(5);
    }
    // No further row follows the last recording, so its text is written here.
    finish();
    return out;
}

namespace {

enum class Look { Label, Value, Composer };

// Appends at the end wherever the cursor stood, with a full format each time, so that no text
// inherits the look of the one before it.
void put(QTextCursor &c, const QString &text, Look look)
{
    QTextCharFormat f;
    f.setFontPointSize(9);
    f.setFontWeight(look == Look::Value ? QFont::Normal : QFont::Bold);
    if (look == Look::Composer)
        f.setForeground(QColor(0, 0, 192));
    else
        f.clearForeground();
    c.movePosition(QTextCursor::End);
    c.setCharFormat(f);
    c.insertText(text, f);
}

} // namespace

void WorkSheet::BuildSheet(QTextDocument &doc, const WorkSheetValues &v, const QString &documentsFolder)
{
    doc.clear();
    QTextCursor c(&doc);
    put(c, QStringLiteral("Title:   "), Look::Label);
    put(c,
        FormatWorkTitle(v.title, v.number, v.catAcr.isEmpty() ? QStringLiteral("Opus") : v.catAcr, {})
            + QStringLiteral("\n\n"),
        Look::Value);
    put(c, QStringLiteral("Composer:   "), Look::Label);
    put(c, v.composer + QStringLiteral("\n\n"), Look::Composer);
    // Written in this order, each with its label even when the value is empty.
    const std::pair<const char *, const QString *> lines[] = {
        {"Subtitle:   ", &v.subTitle},
        {"Year:   ", &v.year},
        {"Key:   ", &v.keyName},
        {"Mainwork:   ", &v.mainWork},
        {"Catalog genre:   ", &v.cpsGenre},
        {"Global genre:   ", &v.genre},
    };
    for (const auto &[label, value] : lines) {
        put(c, QLatin1String(label), Look::Label);
        put(c, *value + QLatin1Char('\n'), Look::Value);
    }
    if (v.hasPersonages) {
        put(c, QStringLiteral("\nPersonages:   \n"), Look::Label);
        put(c, v.personages + QStringLiteral("\n\n"), Look::Value);
    }
    put(c, QStringLiteral("In collection:   "), Look::Label);
    put(c, (v.inCollection ? QStringLiteral("True") : QStringLiteral("False")) + QStringLiteral("\n\n\n"), Look::Value);
    if (v.descr <= 0)
        return;
    put(c, QStringLiteral("DESCRIPTION:"), Look::Label);
    const QString path = WorkData::DescriptionFile(documentsFolder, v.descr);
    QByteArray bytes;
    const RegularFile::Status status = RegularFile::read(path, bytes);
    // Without a file the sheet ends at the heading; other read failures put their message below
    // it.
    if (status == RegularFile::Status::Missing)
        return;
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    if (status != RegularFile::Status::Ok) {
        put(c, RegularFile::message(status, path), Look::Value);
        return;
    }
    // The sheet is only shown: a long paragraph of the description is shown in parts, in the same change as
    // the insertion, so that the view lays the sheet out once.
    c.beginEditBlock();
    // The content picks the reader, not the file's name. Other text is loaded into a document of
    // its own and copied in, which leaves the lines already written alone.
    if (RtfReader::isRtf(bytes)) {
        RtfReader::insert(bytes, c);
    } else {
        QTextDocument plain;
        RichText::load(bytes, plain, std::numeric_limits<qsizetype>::max());
        c.insertFragment(QTextDocumentFragment(&plain));
    }
    DisplayParagraphs::split(doc);
    c.endEditBlock();
    RichText::fitWrapping(doc);
}

void WorkSheet::AppendRecordings(QTextDocument &doc, const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    QTextCursor c(&doc);
    put(c, QStringLiteral("\n\n\nON RECORDINGS:\n\n"), Look::Label);
    put(c, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), Look::Value);
}

// The comparison minds case: "list" becomes "list.rtf", and "list.RTF" becomes "list.RTF.rtf".
QString WorkSheet::ExportPath(const QString &chosen)
{
    return chosen.endsWith(QStringLiteral(".rtf")) ? chosen : chosen + QStringLiteral(".rtf");
}

} // namespace vl
