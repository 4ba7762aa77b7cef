#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vl {

// A field of an import data type: its name and the most characters the catalogue takes for it.
struct ImportField
{
    QString name;
    qint16 maxLen;
};

// The five data types of the text import, by their code (1 works ... 5 genres).
struct ImportDataType
{
    qint16 tipo;
    QString caption;
    QString iconKey; // IL16 image of the type's entry and of every grid row
};

namespace ImportTipo {
inline constexpr qint16 None = 0;
inline constexpr qint16 Works = 1;
inline constexpr qint16 Performers = 2;
inline constexpr qint16 Recordings = 3;
inline constexpr qint16 Labels = 4;
inline constexpr qint16 Genres = 5;
} // namespace ImportTipo

const QList<ImportDataType> &ImportDataTypes();
// The type's fields in table order; a field's index is its id everywhere in the wizard. Empty for an unknown
// type.
QList<ImportField> ImportFields(qint16 tipo);
// "N/A" followed by the fourteen SPARS codes a recording's "Spars" may hold.
QStringList SparsCodes();

// Indexes of the works fields that a work-list file fills.
namespace WorklistColumn {
inline constexpr int Title = 0;
inline constexpr int Year = 3;
inline constexpr int CatalogGenre = 5;
inline constexpr int GlobalGenre = 6;
} // namespace WorklistColumn

// The text of Schema.ini describing the working copy: tab-delimited, or delimited by the first character of
// delimiter; file column k carries the field whose index is mappedTags[k - 1]. Lines end in CR LF.
QString SchemaIniText(const QString &copyName, bool tabDelimited, const QString &delimiter,
                      const QList<int> &mappedTags);

} // namespace vl
