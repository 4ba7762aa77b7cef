/*
 * Converts a tab-separated source table into the recordset of a reference list, checking every
 * entry on the way. Each list has a column table in source order and a mapping to the file's field
 * positions; fromSource uses both to declare the fields first and then to place the cells of each
 * row. The two must stay in step with each other and with the position enums, since readers go by
 * position. The first fault throws, so a recordset is returned only when the whole table has
 * passed.
 */
#include "core/referencelist.h"

#include "platform/files/programfolder.h"
#include "platform/recordsets/recordseterror.h"

#include <QSet>

namespace vl {

namespace {

// A width has two uses: it limits the length of a text, and a width of exactly 4 marks the column
// as a year. The ID's 0 is not used, because the id is handled apart from the texts.
struct Column
{
    const char *sourceName; // header of the source table
    const char *fieldName;  // field of the list file
    int width;              // the catalogue column's width
};

// Source columns in source order; the list files hold them in the order of the positions above.
const QList<Column> &composerColumns()
{
    static const QList<Column> c{{"ID", "ID", 0},
                                 {"LastName", "CpsLname", 50},
                                 {"FirstName", "CpsFname", 50},
                                 {"Born", "CpsBorn", 4},
                                 {"Death", "CpsDeath", 4},
                                 {"DateNote", "CpsDateNote", 20},
                                 {"Catalogue", "CpsCatAcr", 10}};
    return c;
}

const QList<Column> &performerColumns()
{
    static const QList<Column> c{{"ID", "ID", 0},
                                 {"LastName", "PfrLname", 50},
                                 {"FirstName", "PfrFname", 50},
                                 {"Born", "PfrBorn", 4},
                                 {"Death", "PfrDeath", 4}};
    return c;
}

// Position in the file of each source column.
QList<int> fileOrder(ReferenceList::Kind kind)
{
    if (kind == ReferenceList::Kind::Composers)
        return {0, 1, 2, 3, 4, 5, 6};
    // Indexed by source column: the last name is source column 1 and goes to field 4, which is
    // PfrLname.
    return {0, 4, 3, 1, 2}; // id, last name, first name, born, death -> id, born, death, first, last
}

// Never returns, so the code after a failed check can rely on the condition it tested.
[[noreturn]] void fail(int line, const QString &what)
{
    throw RecordsetError(QStringLiteral("Line %1 of the reference list: %2.").arg(line).arg(what));
}

} // namespace

QString ReferenceList::fileName(Kind kind)
{
    return kind == Kind::Composers ? QStringLiteral("vlrcps.dll") : QStringLiteral("vlrpfr.dll");
}

QString ReferenceList::path(Kind kind)
{
    return ProgramFolder::file(fileName(kind));
}

PersistedRecordset ReferenceList::fromSource(Kind kind, const QString &text)
{
    const QList<Column> &cols = kind == Kind::Composers ? composerColumns() : performerColumns();
    const QList<int> order = fileOrder(kind);

    // Fields in file order.
    PersistedRecordset rs;
    // The inverse of order, needed because fields are appended in file order. For performers order
    // is 0, 4, 3, 1, 2 and sourceOf becomes 0, 3, 4, 2, 1, so field 1 takes its name from source
    // column 3, Born.
    QList<int> sourceOf(cols.size());
    for (int s = 0; s < cols.size(); ++s)
        sourceOf[order[s]] = s;
    for (int f = 0; f < cols.size(); ++f) {
        const Column &c = cols[sourceOf[f]];
        if (f == 0)
            rs.appendField(QString::fromLatin1(c.fieldName), FieldType::Integer, 4, false);
        else
            rs.appendField(QString::fromLatin1(c.fieldName), FieldType::VarWChar, quint32(c.width));
    }

    const QStringList lines = text.split(QLatin1Char('\n'));
    bool haveHeader = false;
    QSet<qint64> ids;
    // Skipped lines are counted too, so n + 1 is the line number an editor shows.
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        // Splitting at the line feed leaves the carriage return of a CRLF file, which would
        // otherwise stick to the last cell.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Trimming is only for this test. The line itself keeps its trailing tabs, which stand for
        // empty cells at the end and are needed for the column count.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (!haveHeader) {
            QStringList expected;
            for (const Column &c : cols)
                expected << QString::fromLatin1(c.sourceName);
            // Names, case and order must all match, since the cells below are taken by position.
            if (cells != expected)
                fail(n + 1, QStringLiteral("the header must be \"%1\"").arg(expected.join(QLatin1String("\", \""))));
            haveHeader = true;
            continue;
        }
        if (cells.size() != cols.size())
            fail(n + 1, QStringLiteral("%1 columns instead of %2").arg(cells.size()).arg(cols.size()));
        bool ok = false;
        // Read as 64 bits so that a number too large for the int field is caught by the range test
        // before the conversion to int.
        const qint64 id = cells[0].toLongLong(&ok);
        if (!ok || id <= 0 || id > 0x7FFFFFFF)
            fail(n + 1, QStringLiteral("the id \"%1\" is not a number above 0").arg(cells[0]));
        // Compared as numbers, so "7" and "007" count as the same id.
        if (ids.contains(id))
            fail(n + 1, QStringLiteral("the id %1 is given twice").arg(id));
        ids.insert(id);
        // Cell 1 is the last name in both lists. A name made only of blanks passes here and is
        // stopped by the trim check below.
        if (cells[1].isEmpty())
            fail(n + 1, QStringLiteral("the last name is missing"));
        QVariantList row(cols.size());
        row[0] = int(id);
        for (int s = 1; s < cols.size(); ++s) {
            const QString &v = cells[s];
            if (v != v.trimmed())
                fail(n + 1, QStringLiteral("\"%1\" has blanks at its ends").arg(v));
            if (v.size() > cols[s].width)
                fail(n + 1, QStringLiteral("\"%1\" is longer than %2 characters").arg(v).arg(cols[s].width));
            // Years may be empty or shorter than four digits, so "850" is accepted and "c850" is
            // not.
            const bool year = cols[s].width == 4;
            if (year && !v.isEmpty() && !std::all_of(v.begin(), v.end(), [](QChar ch) { return ch.isDigit(); }))
                fail(n + 1, QStringLiteral("the year \"%1\" is not a number").arg(v));
            // Cells are read in source order and stored at their file position.
            row[order[s]] = v;
        }
        rs.addRow(row);
    }
    if (!haveHeader)
        fail(int(lines.size()) - (lines.last().isEmpty() ? 1 : 0), QStringLiteral("the header line is missing"));
    return rs;
}

} // namespace vl
