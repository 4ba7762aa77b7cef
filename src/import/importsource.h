#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace vl {

// What Schema.ini says about the working copy: its delimiter and, for file column k, the index of the field
// it carries.
struct SchemaIni
{
    bool tabDelimited = true;
    QChar delimiter = QLatin1Char('\t');
    QList<int> columns;
};

// The section of copyName (matched ignoring case); nothing when it is missing or names no column.
std::optional<SchemaIni> ParseSchemaIni(const QString &text, const QString &copyName);

using ImportProgress = std::function<void(int percent)>;

struct ImportTableData;

// The records read from a source, kept compact: the source's bytes once, as read, with where each line starts
// and ends; a field is cut out and decoded only when asked for. Every record has one value per field of the
// data type, a field that no file column carries empty. Copies share the data.
class ImportTable
{
public:
    ImportTable();
    // Records given whole (a work list, a test): record r gives record r, cut or padded to width.
    static ImportTable fromRecords(int width, const QList<QStringList> &records);

    int width() const;
    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    // Empty for a record or column that does not exist.
    QString field(qsizetype record, int column) const;
    QStringList record(qsizetype r) const;
    // The bytes the table holds, its buffers at their capacity.
    qint64 bytesHeld() const;

    // The reader's own constructor; the data's type is known only where it is read.
    explicit ImportTable(std::shared_ptr<const ImportTableData> data);

private:
    std::shared_ptr<const ImportTableData> d;
};

// Splits decoded text into records: rows end at CR LF, LF or CR, empty lines are skipped; fields are cut at
// every delimiter with no quoting; values are kept whole and untrimmed; missing fields stay empty and fields
// beyond the declared columns are ignored. Stops early, returning nothing, once cancel is set.
std::optional<ImportTable> SplitImportText(const QString &text, const SchemaIni &schema, int width,
                                           const std::atomic<bool> *cancel = nullptr,
                                           const ImportProgress &progress = {});
// The same over encoded text, UTF-8 or Windows-1252, which the table keeps as it is.
std::optional<ImportTable> SplitImportBytes(QByteArray bytes, bool windows1252, const SchemaIni &schema, int width,
                                            const std::atomic<bool> *cancel = nullptr,
                                            const ImportProgress &progress = {});

struct ImportLoad
{
    bool ok = false;
    bool cancelled = false;
    QString error; // why the source was refused, for the user
    ImportTable table;
};

// Largest source the wizard reads.
inline constexpr qint64 MaxImportFileSize = 256LL * 1024 * 1024;

// Copies the source byte for byte to copyPath and reads the copy as schemaPath describes it (section
// copyName): UTF-8 with or without its mark, UTF-16 with its mark, else Windows-1252. A missing, unreadable,
// binary or over-large source, or a folder, is refused with its reason; so is a source too large for the
// memory left (the load's allocations failing).
ImportLoad LoadTextSource(const QString &sourcePath, const QString &copyPath, const QString &schemaPath,
                          const QString &copyName, int width, const std::atomic<bool> *cancel = nullptr,
                          const ImportProgress &progress = {});

// A saved work list: its "Work Title", "Year", "Catalog genre" and "Global genre" into the works columns of
// the same names. A damaged file or one without the four fields is refused with the reader's reason.
ImportLoad LoadWorklist(const QString &path, int width);

} // namespace vl
