#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace vl {

// A Windows code page (1250-1258, 874, 932, 936, 949, 950, ...) for text that documents made on Windows
// carry as bytes. Decoding never fails: bytes the page does not define become U+FFFD.
class CodePage
{
public:
    explicit CodePage(int number = 1252);

    int number() const { return m_number; }
    // False when this system has no converter for the page; decoding then falls back to Windows-1252.
    bool isKnown() const;
    // Pages whose characters may take two bytes (lead byte + trail byte).
    bool isMultiByte() const;

    QString decode(const QByteArray &bytes) const;
    // The byte of a single-byte page for c, or -1 when the page has no such character.
    int encode(char16_t c) const;

    // The page of a font's \fcharset value; DEFAULT_CHARSET (1) and unknown sets take the document's page.
    static int forCharset(int charset, int documentPage);

private:
    struct Table;
    int m_number;
    std::shared_ptr<const Table> m_table;
};

} // namespace vl
