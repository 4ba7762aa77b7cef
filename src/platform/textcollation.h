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

    // SQL LIKE: '%' any run, '_' one character, optional escape character; case-insensitive.
    static bool like(const QString &pattern, const QString &text, QChar escape = QChar());
};

} // namespace vl
