#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace vl {

// One work of a composer's work list, as the music guide lists it and the work-list window shows it.
struct WorklistRow
{
    QString Title;
    QString Year; // as the page shows it
    QString CatalogGenre;
    QString GlobalGenre;

    bool operator==(const WorklistRow &) const = default;
};

// A work-list file: the hand-over of a corrected work list to the text import. Two forms: a saved recordset
// (".amwl", fields "Work Title", "Year", "Catalog genre", "Global genre", all text) or tab-separated lines
// (".txt", no header, CR LF, UTF-8).
class WorklistFile
{
public:
    enum class Form { Recordset, Text };

    // Field widths of the recordset form; the text import fills fields of these widths.
    static constexpr int TitleSize = 250;
    static constexpr int YearSize = 10;
    static constexpr int CatalogGenreSize = 100;
    static constexpr int GlobalGenreSize = 50;

    // Writes the rows in their order, replacing the file whole: an earlier file stays as it was until the
    // new one is complete. A value longer than its field is cut to the field's width; in the text form a
    // TAB or line break inside a value becomes one blank. Returns the reason when nothing was written.
    static std::optional<QString> save(const QString &path, const QList<WorklistRow> &rows, Form form);

    // Reads either form back as the import will: the recordset form by field names, the text form as UTF-8
    // (Windows-1252 when it is not valid UTF-8), four fields a line, missing fields empty. Nothing, with the
    // reason, when the file cannot be read.
    static std::optional<QList<WorklistRow>> read(const QString &path, QString *error = nullptr);

    // ".txt" ends the name of a text form; anything else is read as a recordset.
    static Form formOf(const QString &path);
};

} // namespace vl
