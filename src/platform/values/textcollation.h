#pragma once

#include <QByteArray>
#include <QString>

namespace vl {

// How catalogue text compares: case-insensitive for every Unicode letter, accents ordered beside their
// base letter. The order is fixed (not the user's locale) so that a catalogue sorts the same everywhere.
class TextCollation
{
public:
    // SQL name of the collation that every text column declares.
    static constexpr const char *Name = "VLNOCASE";

    static int compare(const QString &a, const QString &b);
    // Bytes that compare (memcmp) in the order of compare(): for sorting many texts, each read once.
    static QByteArray sortKey(const QString &text);
    static int compareUtf8(const char *a, int lenA, const char *b, int lenB);
    // For plain ASCII text: appends bytes that compare (memcmp, then length) between two such texts as
    // compare() does, and returns true; false, appending nothing, for any other text. Sorting long lists
    // whose texts are mostly ASCII compares those in place and only the others through the collation.
    static bool appendAsciiKey(QByteArrayView utf8, QByteArray &key);

    // SQL LIKE: '%' any run, '_' one character, optional escape character; case-insensitive.
    static bool like(const QString &pattern, const QString &text, QChar escape = QChar());
    // The same on UTF-8 as SQLite hands it over; NoEscape for none.
    static constexpr char32_t NoEscape = 0xFFFFFFFF;
    static bool likeUtf8(const char *pattern, qsizetype lenPattern, const char *text, qsizetype lenText,
                         char32_t escape = NoEscape);
};

} // namespace vl
