/*
 * Holds the fixed tables of the text import: its data types, the fields of each and the values
 * offered for "Spars". Positions matter here, as the row import and the catalogue checks address
 * grid cells by field index. SchemaIniText turns a mapping of file columns to those indexes into
 * the text of a Schema.ini file.
 */
#include "import/importfields.h"

namespace vl {

const QList<ImportDataType> &ImportDataTypes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Entries follow the codes: index 0 is code 1.
    static const QList<ImportDataType> types{
        {ImportTipo::Works, QStringLiteral("Works"), QStringLiteral("Comp")},
        {ImportTipo::Performers, QStringLiteral("Performers"), QStringLiteral("p")},
        {ImportTipo::Recordings, QStringLiteral("Recordings"), QStringLiteral("Recordings")},
        {ImportTipo::Labels, QStringLiteral("Labels"), QStringLiteral("Label")},
        {ImportTipo::Genres, QStringLiteral("Genres"), QStringLiteral("Genre")},
    };
    return types;
}

QList<ImportField> ImportFields(qint16 tipo)
{
    switch (tipo) {
    case ImportTipo::Works:
        // Moving a field shifts the indexes of its neighbours: WorklistColumn counts on 0, 3, 5
        // and 6, and the row import reads "Main work" from column 4.
        return {{QStringLiteral("Work Title"), 250},    {QStringLiteral("Opus#"), 50},
                {QStringLiteral("Work SubTitle"), 250}, {QStringLiteral("Year"), 10},
                {QStringLiteral("Main work"), 250},     {QStringLiteral("Catalog genre"), 100},
                {QStringLiteral("Global genre"), 50}};
    case ImportTipo::Performers:
        return {{QStringLiteral("Last Name"), 50},
                {QStringLiteral("First Name"), 50},
                {QStringLiteral("Born"), 4},
                {QStringLiteral("Dead"), 4}};
    case ImportTipo::Recordings:
        return {{QStringLiteral("Recording Title"), 200},
                {QStringLiteral("Recording SubTitle"), 250},
                {QStringLiteral("Label"), 50},
                {QStringLiteral("Prod#"), 20},
                {QStringLiteral("Release Date"), 20},
                {QStringLiteral("Barcode"), 20},
                {QStringLiteral("Units"), 3},
                {QStringLiteral("Support"), 20},
                {QStringLiteral("Spars"), 3},
                {QStringLiteral("Source"), 50},
                {QStringLiteral("Price"), 10},
                {QStringLiteral("Notes"), 50}};
    case ImportTipo::Labels:
        return {{QStringLiteral("Label Name"), 50}, {QStringLiteral("Url"), 250}};
    case ImportTipo::Genres:
        return {{QStringLiteral("Genre Name"), 50}};
    default:
        return {};
    }
}

QStringList SparsCodes()
{
    return {QStringLiteral("N/A"), QStringLiteral("AAA"), QStringLiteral("ADA"), QStringLiteral("AAD"),
            QStringLiteral("ADD"), QStringLiteral("DDD"), QStringLiteral("DAD"), QStringLiteral("DDA"),
            QStringLiteral("DAA"), QStringLiteral("A?A"), QStringLiteral("A?D"), QStringLiteral("D?A"),
            QStringLiteral("??A"), QStringLiteral("??D"), QStringLiteral("???")};
}

QString SchemaIniText(const QString &copyName, bool tabDelimited, const QString &delimiter,
                      const QList<int> &mappedTags)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = QLatin1Char('[') + copyName + QLatin1Char(']') + crlf;
    // Only the first character of a longer delimiter is used, and an empty one leaves the brackets
    // empty. With tabs it is not looked at.
    text += tabDelimited ? QStringLiteral("Format=TabDelimited")
                         : QStringLiteral("Format=Delimited(") + delimiter.left(1) + QLatin1Char(')');
    text += crlf + QStringLiteral("ColNameHeader = False") + crlf + QStringLiteral("MaxScanRows = 0") + crlf;
    // File columns count from 1 while k counts from 0, and the field index becomes the column's
    // name: mappedTags of 2, 0 gives "Col1=2 Text" and "Col2=0 Text". An empty list writes no Col
    // line.
    for (int k = 0; k < mappedTags.size(); ++k)
        text += QStringLiteral("Col%1=%2 Text").arg(k + 1).arg(mappedTags[k]) + crlf;
    text += QStringLiteral("CharacterSet = ANSI") + crlf;
    return text;
}

} // namespace vl
