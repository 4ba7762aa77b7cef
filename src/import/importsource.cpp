#include "import/importsource.h"

#include "import/importfields.h"
#include "platform/persistedrecordset.h"
#include "platform/recordseterror.h"
#include "platform/textfile.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QFileInfo>
#include <QSaveFile>

namespace vl {

std::optional<SchemaIni> ParseSchemaIni(const QString &text, const QString &copyName)
{
    SchemaIni schema;
    bool inSection = false;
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
            const int tag = value.trimmed().section(QLatin1Char(' '), 0, 0).toInt(&okTag);
            if (okK && okTag && k > 0)
                columns.insert(k, tag);
        }
    }
    if (columns.isEmpty())
        return std::nullopt;
    for (int k = 1; k <= columns.lastKey(); ++k)
        schema.columns.append(columns.value(k, -1));
    return schema;
}

std::optional<ImportTable> SplitImportText(const QString &text, const SchemaIni &schema, int width,
                                           const std::atomic<bool> *cancel, const ImportProgress &progress)
{
    ImportTable table;
    table.width = width;
    const QStringView all(text);
    const qsizetype n = all.size();
    const QChar delim = schema.delimiter;
    qsizetype pos = 0;
    int lastPercent = -1;
    qsizetype rows = 0;
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && all[end] != QLatin1Char('\n') && all[end] != QLatin1Char('\r'))
            ++end;
        const QStringView line = all.sliced(pos, end - pos);
        pos = end;
        if (pos < n && all[pos] == QLatin1Char('\r'))
            ++pos;
        if (pos < n && all[pos] == QLatin1Char('\n') && (pos == end || all[pos - 1] == QLatin1Char('\r')))
            ++pos;
        if (line.isEmpty())
            continue;
        QStringList record(width);
        qsizetype start = 0;
        for (int k = 0; k < schema.columns.size(); ++k) {
            qsizetype cut = line.indexOf(delim, start);
            if (cut < 0)
                cut = line.size();
            const int target = schema.columns[k];
            if (target >= 0 && target < width)
                record[target] = line.sliced(start, cut - start).toString();
            if (cut >= line.size())
                break;
            start = cut + 1;
        }
        table.records.append(std::move(record));
        if ((++rows & 0xFFF) == 0) {
            if (cancel && cancel->load())
                return std::nullopt;
            const int percent = int(pos * 100 / n);
            if (progress && percent != lastPercent)
                progress(lastPercent = percent);
        }
    }
    if (progress)
        progress(100);
    return table;
}

namespace {

ImportLoad refused(const QString &reason)
{
    ImportLoad load;
    load.error = reason;
    return load;
}

} // namespace

ImportLoad LoadTextSource(const QString &sourcePath, const QString &copyPath, const QString &schemaPath,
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
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("The file cannot be read: %1").arg(source.errorString()));
    const QByteArray bytes = source.read(MaxImportFileSize + 1);
    if (bytes.size() > MaxImportFileSize)
        return refused(QStringLiteral("The file is larger than 256 MB: %1").arg(sourcePath));

    QSaveFile copy(copyPath);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit())
        return refused(QStringLiteral("The working copy cannot be written: %1").arg(copyPath));

    QFile schemaFile(schemaPath);
    if (!schemaFile.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("The schema cannot be read: %1").arg(schemaPath));
    // The wizard writes Schema.ini as UTF-8: a delimiter such as "§" must come back as itself.
    const std::optional<SchemaIni> schema = ParseSchemaIni(QString::fromUtf8(schemaFile.readAll()), copyName);
    if (!schema)
        return refused(QStringLiteral("The schema names no column of %1.").arg(copyName));

    if (!TextFile::hasUtf16Bom(bytes) && bytes.contains('\0'))
        return refused(QStringLiteral("The file is not a text file: %1").arg(sourcePath));
    const QString text = TextFile::decodeAny(bytes);
    if (cancel && cancel->load()) {
        ImportLoad load;
        load.cancelled = true;
        return load;
    }
    std::optional<ImportTable> table = SplitImportText(text, *schema, width, cancel, progress);
    ImportLoad load;
    if (!table) {
        load.cancelled = true;
        return load;
    }
    load.ok = true;
    load.table = std::move(*table);
    return load;
}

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
    QList<int> positions;
    for (const auto &f : fields) {
        const int i = rs.fieldIndex(QLatin1String(f.name));
        if (i < 0)
            return refused(QStringLiteral("The work list has no field \"%1\": %2").arg(QLatin1String(f.name), path));
        positions.append(i);
    }
    ImportLoad load;
    load.table.width = width;
    for (const QVariantList &row : rs.getRows()) {
        QStringList record(width);
        for (int k = 0; k < 4; ++k)
            if (fields[k].column < width)
                record[fields[k].column] = PersistedRecordset::toText(row.value(positions[k]));
        load.table.records.append(std::move(record));
    }
    load.ok = true;
    return load;
}

} // namespace vl
