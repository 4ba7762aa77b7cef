/*
 * Turns a delimited text file or a stored recordset into a table of text fields addressed by
 * record and column. LoadTextSource checks and reads the file, writes its bytes to a working copy,
 * reads the schema section named after that copy, settles the encoding and has SplitImportBytes
 * find the lines. Splitting only notes where each line lies; ImportTable::field cuts and decodes a
 * field each time it is asked for, so no string per cell is kept. LoadWorklist goes through
 * fromRecords instead, which packs the fields into one UTF-8 run with their boundaries, and field
 * chooses between the two layouts. Refusals come back as error text in an ImportLoad, a cancelled
 * load as its cancelled flag.
 */
#include "import/importsource.h"

#include "import/importfields.h"
#include "platform/files/regularfile.h"
#include "platform/files/savefile.h"
#include "platform/files/textfile.h"
#include "platform/recordsets/persistedrecordset.h"
#include "platform/recordsets/recordseterror.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstring>
#include <limits>
#include <new>

namespace vl {

// Reads only the sections whose bracketed name equals copyName, ignoring case; keys before the
// first section header are skipped. Gives nothing when no usable Col line was found, so a returned
// schema has at least one column.
std::optional<SchemaIni> ParseSchemaIni(const QString &text, const QString &copyName)
{
    SchemaIni schema;
    bool inSection = false;
    // Keyed by the 1-based number after "Col", so the lines may come in any order and a repeated
    // number keeps its last tag.
    QMap<int, int> columns;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSection = line.mid(1, line.size() - 2).trimmed().compare(copyName, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inSection || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // The delimiter may be a blank, so the value is not trimmed before it is read.
        const QString value = raw.mid(raw.indexOf(QLatin1Char('=')) + 1);
        if (key.compare(QLatin1String("Format"), Qt::CaseInsensitive) == 0) {
            const QString v = value.trimmed();
            if (v.compare(QLatin1String("TabDelimited"), Qt::CaseInsensitive) == 0) {
                schema.tabDelimited = true;
                schema.delimiter = QLatin1Char('\t');
            } else if (v.startsWith(QLatin1String("Delimited("), Qt::CaseInsensitive)) {
                // The position is sought in the untrimmed value so that a blank delimiter
                // survives. Only the one character after the parenthesis counts: "Delimited(;)"
                // gives ";". With nothing after it, the delimiter set so far stays.
                const qsizetype open = value.indexOf(QLatin1Char('('));
                if (open + 1 < value.size()) {
                    schema.tabDelimited = false;
                    schema.delimiter = value.at(open + 1);
                }
            }
        } else if (key.size() > 3 && key.startsWith(QLatin1String("Col"), Qt::CaseInsensitive)) {
            bool okK = false;
            const int k = key.mid(3).toInt(&okK);
            bool okTag = false;
            // The tag is the first blank-separated word and must be a whole number: "Col2=5 Title"
            // maps file column 2 to tag 5. A key such as ColNameHeader falls out here because the
            // rest of it is no number.
            const int tag = value.trimmed().section(QLatin1Char(' '), 0, 0).toInt(&okTag);
            if (okK && okTag && k > 0)
                columns.insert(k, tag);
        }
    }
    if (columns.isEmpty())
        return std::nullopt;
    // Numbers missing from the section become -1, which keeps later columns in place: Col1=3 and
    // Col3=0 give 3, -1, 0. SplitImportBytes passes over negative tags.
    for (int k = 1; k <= columns.lastKey(); ++k)
        schema.columns.append(columns.value(k, -1));
    return schema;
}

namespace {

// One record of a file: the bytes of its line.
struct ImportLine
{
    quint32 start;
    quint32 length;
};

} // namespace

// The storage behind ImportTable, in one of two layouts: lines, delimiter and fileColumns for a
// split source, or fieldEnds for records given whole. Both index into bytes by offset, so bytes
// must not change once they are filled.
struct ImportTableData
{
    int width = 0;
    qsizetype count = 0;
    bool windows1252 = false;
    QByteArray bytes;
    // Read from a file: each record one line, its fields cut at the delimiter.
    std::vector<ImportLine> lines;
    QByteArray delimiter;
    // Per field of the type, the file columns that carry it, the last first (the last one present wins).
    QList<QList<int>> fileColumns;
    // Given whole: field c of record r is UTF-8 bytes fieldEnds[r * width + c] up to the next entry.
    std::vector<qsizetype> fieldEnds;

    QString decode(const char *data, qsizetype size) const
    {
        if (!windows1252) {
            // A U+FEFF that starts a field is text (the file's own mark is gone already); fromUtf8 would drop it.
            if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
                QStringDecoder utf8(QStringDecoder::Utf8,
                                    QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
                return utf8.decode(QByteArrayView(data, size));
            }
            return QString::fromUtf8(data, size);
        }
        // fromRawData wraps the bytes without copying them, so the wrapper must not outlive the
        // table's data.
        return TextFile::decodeWindows1252(QByteArray::fromRawData(data, size));
    }
};

ImportTable::ImportTable() = default;

// The data is const and shared, so copies of a table refer to the same bytes.
ImportTable::ImportTable(std::shared_ptr<const ImportTableData> data) : d(std::move(data)) {}

// Packs the fields end to end. With width 2, the records (ab, c) and (d) give the bytes "abcd" and
// fieldEnds 0, 2, 3, 4, 4.
ImportTable ImportTable::fromRecords(int width, const QList<QStringList> &records)
{
    auto data = std::make_shared<ImportTableData>();
    data->width = std::max(0, width);
    data->count = records.size();
    data->fieldEnds.reserve(size_t(records.size()) * size_t(data->width) + 1);
    // The leading 0 gives the first field a start, so that each field lies between two
    // neighbouring entries.
    data->fieldEnds.push_back(0);
    for (const QStringList &r : records)
        for (int c = 0; c < data->width; ++c) {
            // value() gives an empty string past the end of a short record, which keeps exactly
            // width entries per record; the index arithmetic in field depends on that.
            data->bytes += r.value(c).toUtf8();
            data->fieldEnds.push_back(data->bytes.size());
        }
    return ImportTable(std::move(data));
}

int ImportTable::width() const
{
    return d ? d->width : 0;
}

qsizetype ImportTable::size() const
{
    return d ? d->count : 0;
}

// Out-of-range positions, and a table without data, give an empty string, the same as an empty
// field.
QString ImportTable::field(qsizetype record, int column) const
{
    if (!d || record < 0 || record >= d->count || column < 0 || column >= d->width)
        return {};
    // No lines at this point means the fieldEnds layout: a split source without lines has a count
    // of 0 and has already returned above.
    if (d->lines.empty()) {
        const size_t at = size_t(record) * size_t(d->width) + size_t(column);
        return d->decode(d->bytes.constData() + d->fieldEnds[at], d->fieldEnds[at + 1] - d->fieldEnds[at]);
    }
    const ImportLine &l = d->lines[size_t(record)];
    const QByteArrayView line(d->bytes.constData() + l.start, l.length);
    const QByteArrayView delim(d->delimiter);
    // Tries the candidate columns from the last to the first. For columns 2 and 0 and the line
    // "a;b", column 2 is absent, so the result is "a"; for "a;b;" column 2 is present though
    // empty, and it wins.
    for (int k : d->fileColumns[column]) {
        qsizetype start = 0;
        int i = 0;
        for (; i < k; ++i) {
            // With an empty delimiter the whole line is column 0 and no other column exists.
            const qsizetype cut = delim.isEmpty() ? -1 : line.indexOf(delim, start);
            if (cut < 0)
                break;
            start = cut + delim.size();
        }
        // The line ran out before column k, so the next candidate is tried.
        if (i < k)
            continue;
        qsizetype end = delim.isEmpty() ? -1 : line.indexOf(delim, start);
        if (end < 0)
            end = line.size();
        return d->decode(line.data() + start, end - start);
    }
    return {};
}

QStringList ImportTable::record(qsizetype r) const
{
    QStringList out;
    for (int c = 0; c < width(); ++c)
        out << field(r, c);
    return out;
}

// Counts allocated capacity rather than used size, since that is what the buffers occupy.
qint64 ImportTable::bytesHeld() const
{
    if (!d)
        return 0;
    return qint64(sizeof(ImportTableData)) + d->bytes.capacity() + qint64(d->lines.capacity() * sizeof(ImportLine))
         + qint64(d->fieldEnds.capacity() * sizeof(qsizetype)) + d->delimiter.capacity();
}

std::optional<ImportTable> SplitImportText(const QString &text, const SchemaIni &schema, int width,
                                           const std::atomic<bool> *cancel, const ImportProgress &progress)
{
    return SplitImportBytes(text.toUtf8(), false, schema, width, cancel, progress);
}

// Takes the bytes over and keeps them as the table's storage. Gives nothing only when cancelled;
// blank lines make no record.
std::optional<ImportTable> SplitImportBytes(QByteArray bytes, bool windows1252, const SchemaIni &schema, int width,
                                            const std::atomic<bool> *cancel, const ImportProgress &progress)
{
    auto data = std::make_shared<ImportTableData>();
    data->width = std::max(0, width);
    data->windows1252 = windows1252;
    if (windows1252) {
        // The delimiter has to be in the encoding of the bytes, as field searches them undecoded:
        // "§" is one byte in Windows-1252 and two in UTF-8. One that Windows-1252 lacks becomes
        // empty, leaving each line a single field.
        const std::optional<QByteArray> d = TextFile::encodeWindows1252(QString(schema.delimiter));
        data->delimiter = d.value_or(QByteArray());
    } else {
        data->delimiter = QString(schema.delimiter).toUtf8();
    }
    data->fileColumns.resize(data->width);
    // Turns the schema round, from file column to target into target to file columns. Tags 0, 2, 0
    // give target 0 the columns 2 and 0, and target 2 the column 1; prepend is what puts the last
    // one first.
    for (int k = 0; k < schema.columns.size(); ++k) {
        const int target = schema.columns[k];
        if (target >= 0 && target < data->width)
            data->fileColumns[target].prepend(k);
    }
    const char *all = bytes.constData();
    const qsizetype n = bytes.size();
    // Line positions are kept in 32 bits; a source is far below 4 GB.
    if (n > qsizetype(std::numeric_limits<quint32>::max()))
        throw std::bad_alloc();
    // CRLF text holds both characters once per line, so the larger count is enough, not the sum;
    // the extra one is for a last line without an ending.
    data->lines.reserve(size_t(std::max(bytes.count('\n'), bytes.count('\r'))) + 1);
    qsizetype pos = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    int lastPercent = -1;
    qsizetype rows = 0;
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && all[end] != '\n' && all[end] != '\r')
            ++end;
        const qsizetype lineStart = pos;
        pos = end;
        // Steps over one line ending, be it CRLF, a lone CR or a lone LF. Taking CR first and then
        // LF makes CRLF a single ending.
        if (pos < n && all[pos] == '\r')
            ++pos;
        if (pos < n && all[pos] == '\n' && (pos == end || all[pos - 1] == '\r'))
            ++pos;
        if (end == lineStart)
            continue;
        data->lines.push_back({quint32(lineStart), quint32(end - lineStart)});
        // Cancellation and progress are looked at once every 4096 records, to keep the loop cheap.
        if ((++rows & 0xFFF) == 0) {
            if (cancel && cancel->load())
                return std::nullopt;
            const int percent = int(pos * 100 / n);
            if (progress && percent != lastPercent)
                progress(lastPercent = percent);
        }
    }
    // Blank lines are counted in the reservation but not stored; the spare room is given back once
    // it exceeds a quarter of what is used.
    if (data->lines.capacity() > data->lines.size() + data->lines.size() / 4)
        data->lines.shrink_to_fit();
    data->count = qsizetype(data->lines.size());
    // Moved only now because the loop reads through a pointer into bytes; the noted lines are
    // offsets and stay valid.
    data->bytes = std::move(bytes);
    if (progress)
        progress(100);
    return ImportTable(std::move(data));
}

namespace {

// Whether bytes (no mark) are valid UTF-8, decoded a piece at a time so that no copy of the whole text is made.
// A piece ends just after an ASCII byte, which no multi-byte sequence contains.
bool isUtf8(const QByteArray &bytes, qsizetype from)
{
    constexpr qsizetype Piece = 1 << 20;
    QString buffer;
    const qsizetype n = bytes.size();
    while (from < n) {
        qsizetype end = std::min(n, from + Piece);
        // Extends the piece until its last byte is ASCII or the data ends, so no character is
        // split between two pieces and wrongly taken for an error.
        while (end < n && uchar(bytes[end - 1]) >= 0x80)
            ++end;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QByteArrayView piece(bytes.constData() + from, end - from);
        buffer.resize(utf8.requiredSpace(piece.size()));
        utf8.appendToBuffer(buffer.data(), piece);
        if (utf8.hasError())
            return false;
        from = end;
    }
    return true;
}

ImportLoad refused(const QString &reason)
{
    ImportLoad load;
    load.error = reason;
    return load;
}

// The order matters: the working copy is written before the schema and the content are checked, so
// a source refused for either reason has already replaced it.
ImportLoad loadTextSource(const QString &sourcePath, const QString &copyPath, const QString &schemaPath,
                          const QString &copyName, int width, const std::atomic<bool> *cancel,
                          const ImportProgress &progress)
{
    const QFileInfo info(sourcePath);
    if (!info.exists())
        return refused(QStringLiteral("The file does not exist: %1").arg(sourcePath));
    if (info.isDir())
        return refused(QStringLiteral("The path is a folder: %1").arg(sourcePath));
    if (info.size() > MaxImportFileSize)
        return refused(QStringLiteral("The file is larger than 256 MB: %1").arg(sourcePath));
    QFile source;
    if (const RegularFile::Status s = RegularFile::open(sourcePath, source); s != RegularFile::Status::Ok)
        return refused(RegularFile::message(s, sourcePath));
    // read() reserves what it is allowed to read: asking for the whole limit would keep 256 MB for any file.
    QByteArray bytes = source.read(std::min(MaxImportFileSize, source.size()) + 1);
    // The size is checked again on what was read, since the file may have grown after the first
    // check; the one extra byte asked for is what reveals it.
    if (bytes.size() > MaxImportFileSize)
        return refused(QStringLiteral("The file is larger than 256 MB: %1").arg(sourcePath));
    // The table keeps this buffer for its lifetime, so room beyond an eighth of the size plus 4096
    // bytes is released.
    if (bytes.capacity() > bytes.size() + bytes.size() / 8 + 4096)
        bytes.squeeze();

    // The copy gets the bytes as read, before any change of encoding.
    if (QString why; SaveFileWhole(copyPath, bytes, &why) != 0)
        return refused(QStringLiteral("The working copy %1 cannot be written: %2.").arg(copyPath, why));

    QByteArray schemaBytes;
    if (const RegularFile::Status s = RegularFile::read(schemaPath, schemaBytes); s != RegularFile::Status::Ok)
        return refused(s == RegularFile::Status::NotRegular
                           ? RegularFile::message(s, schemaPath)
                           : QStringLiteral("The schema cannot be read: %1").arg(schemaPath));
    // The wizard writes Schema.ini as UTF-8: a delimiter such as "§" must come back as itself.
    const std::optional<SchemaIni> schema = ParseSchemaIni(QString::fromUtf8(schemaBytes), copyName);
    if (!schema)
        return refused(QStringLiteral("The schema names no column of %1.").arg(copyName));

    // UTF-16 is exempt because its plain Latin letters contain zero bytes; in other text a zero
    // byte marks the file as binary.
    if (!TextFile::hasUtf16Bom(bytes) && bytes.contains('\0'))
        return refused(QStringLiteral("The file is not a text file: %1").arg(sourcePath));
    // The table keeps UTF-8 and Windows-1252 as read; only UTF-16 is turned into UTF-8 first.
    QByteArray text = std::move(bytes);
    // Windows-1252 is the fallback for bytes that are not valid UTF-8. Pure ASCII counts as UTF-8.
    bool windows1252 = false;
    if (TextFile::hasUtf16Bom(text))
        // UTF-8's own mark stands for the file's, so that a U+FEFF right after it stays text.
        text = QByteArrayLiteral("\xEF\xBB\xBF") + TextFile::decodeAny(text).toUtf8();
    else
        windows1252 = !isUtf8(text, text.startsWith("\xEF\xBB\xBF") ? 3 : 0);
    // A source of fewer than 4096 records never reaches the check inside SplitImportBytes, so a
    // cancel is honoured here first.
    if (cancel && cancel->load()) {
        ImportLoad load;
        load.cancelled = true;
        return load;
    }
    std::optional<ImportTable> table = SplitImportBytes(std::move(text), windows1252, *schema, width, cancel, progress);
    ImportLoad load;
    if (!table) {
        load.cancelled = true;
        return load;
    }
    load.ok = true;
    load.table = std::move(*table);
    return load;
}

} // namespace

// Turns running out of memory, including the bad_alloc SplitImportBytes throws for oversized
// input, into an ordinary refusal.
ImportLoad LoadTextSource(const QString &sourcePath, const QString &copyPath, const QString &schemaPath,
                          const QString &copyName, int width, const std::atomic<bool> *cancel,
                          const ImportProgress &progress)
{
    try {
        return loadTextSource(sourcePath, copyPath, schemaPath, copyName, width, cancel, progress);
    } catch (const std::bad_alloc &) {
        return refused(QStringLiteral("There is not enough memory to read the file: %1").arg(sourcePath));
    }
}

// All four named fields must exist in the recordset, even one whose column lies beyond width and
// is then not copied.
ImportLoad LoadWorklist(const QString &path, int width)
{
    PersistedRecordset rs;
    try {
        rs = PersistedRecordset::open(path);
    } catch (const RecordsetError &e) {
        return refused(e.message());
    }
    const struct
    {
        const char *name;
        int column;
    } fields[] = {{"Work Title", WorklistColumn::Title},
                  {"Year", WorklistColumn::Year},
                  {"Catalog genre", WorklistColumn::CatalogGenre},
                  {"Global genre", WorklistColumn::GlobalGenre}};
    // Runs in step with fields: positions[k] is where fields[k] sits in a recordset row.
    QList<int> positions;
    for (const auto &f : fields) {
        const int i = rs.fieldIndex(QLatin1String(f.name));
        if (i < 0)
            return refused(QStringLiteral("The work list has no field \"%1\": %2").arg(QLatin1String(f.name), path));
        positions.append(i);
    }
    QList<QStringList> records;
    for (const QVariantList &row : rs.getRows()) {
        QStringList record(width);
        // The bound is the number of entries in fields and has to change with them. Columns of the
        // record that no entry names stay empty.
        for (int k = 0; k < 4; ++k)
            if (fields[k].column < width)
                record[fields[k].column] = PersistedRecordset::toText(row.value(positions[k]));
        records.append(std::move(record));
    }
    ImportLoad load;
    load.table = ImportTable::fromRecords(width, records);
    load.ok = true;
    return load;
}

} // namespace vl
