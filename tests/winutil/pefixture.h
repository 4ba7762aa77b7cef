/*
 * The image is put together from the inside out. A test adjusts a VersionFields, versionResourceOf
 * turns it into nested version blocks, and peImage wraps the result in headers and a resource
 * section. Sizes are written once the content is complete, and numbers are stored with the low
 * byte first. Offsets inside the resource section count from its start, except for the data entry,
 * which holds an image address.
 */
#pragma once

// Builds small Windows program images with a version block, so the reader can be tried on files whose
// every byte the test knows.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

namespace vl::test {

// Overwrites bytes in place and does not grow the array, so at and the byte after it must already
// lie inside b.
inline void put16(QByteArray &b, int at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}

inline void put32(QByteArray &b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

// Pads to a multiple of four counted from the start of b. Nested blocks stay aligned because each
// child is itself appended at such a position.
inline void pad4(QByteArray &b)
{
    while (b.size() % 4)
        b.append('\0');
}

// One block of a version resource: length, value length, type, key, value, children.
inline QByteArray versionBlock(const QString &key, const QByteArray &value, bool text,
                               const QList<QByteArray> &children = {})
{
    // Room for the three 16-bit header fields, which are filled in last because the total length
    // is not known before then.
    QByteArray b(6, '\0');
    for (QChar c : key) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    b.append(2, '\0');
    pad4(b);
    b.append(value);
    // Padding goes in front of a child and not behind the last one, so the stored length ends with
    // the real data.
    for (const QByteArray &child : children) {
        pad4(b);
        b.append(child);
    }
    put16(b, 0, quint16(b.size()));
    // Text lengths count 16-bit characters and other values count bytes. "Player" with its
    // terminator is 14 bytes and is stored as 7.
    put16(b, 2, quint16(text ? value.size() / 2 : value.size()));
    put16(b, 4, text ? 1 : 0);
    return b;
}

// The terminator is part of the result, so it is also counted in the value length of a string
// block.
inline QByteArray utf16z(const QString &s)
{
    QByteArray b;
    for (QChar c : s) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    b.append(2, '\0');
    return b;
}

struct VersionFields
{
    quint32 fileMS = 0x00010002, fileLS = 0x00000005;
    quint32 productMS = 0x00010002, productLS = 0x00030004;
    quint32 flags = 0;
    quint32 os = 0x40004;
    quint32 type = 1;
    quint32 subType = 0;
    quint16 language = 0x0409;
    quint16 codePage = 0x04B0;
    QString tableKey; // empty: from language and code page
    QList<std::pair<QString, QString>> strings = {{QStringLiteral("CompanyName"), QStringLiteral("Acme Audio")},
                                                  {QStringLiteral("FileDescription"), QStringLiteral("Player")}};
    bool withTranslation = true;
    bool withStrings = true;
};

inline QByteArray versionResourceOf(const VersionFields &s)
{
    // Thirteen 32-bit fields; the last two, at 44 and 48, stay zero.
    QByteArray fixed(52, '\0');
    put32(fixed, 0, 0xFEEF04BD);
    put32(fixed, 4, 0x00010000);
    put32(fixed, 8, s.fileMS);
    put32(fixed, 12, s.fileLS);
    put32(fixed, 16, s.productMS);
    put32(fixed, 20, s.productLS);
    put32(fixed, 24, 0x3F);
    put32(fixed, 28, s.flags);
    put32(fixed, 32, s.os);
    put32(fixed, 36, s.type);
    put32(fixed, 40, s.subType);

    QList<QByteArray> children;
    if (s.withStrings) {
        QList<QByteArray> strings;
        for (const auto &[key, value] : s.strings)
            strings << versionBlock(key, utf16z(value), true);
        // Language and code page as four hexadecimal digits each: 0x0409 and 0x04B0 give
        // "040904B0". A tableKey set by the test can disagree with the translation block.
        const QString tableKey = s.tableKey.isEmpty() ? QStringLiteral("%1%2")
                                                            .arg(s.language, 4, 16, QLatin1Char('0'))
                                                            .arg(s.codePage, 4, 16, QLatin1Char('0'))
                                                            .toUpper()
                                                      : s.tableKey;
        children << versionBlock(QStringLiteral("StringFileInfo"), {}, true,
                                 {versionBlock(tableKey, {}, true, strings)});
    }
    if (s.withTranslation) {
        QByteArray tr(4, '\0');
        put16(tr, 0, s.language);
        put16(tr, 2, s.codePage);
        children << versionBlock(QStringLiteral("VarFileInfo"), {}, true,
                                 {versionBlock(QStringLiteral("Translation"), tr, false)});
    }
    return versionBlock(QStringLiteral("VS_VERSION_INFO"), fixed, false, children);
}

// A one-section image (PE32, or PE32+ when wide) whose resources hold the given version block.
inline QByteArray peImage(const QByteArray &version, bool wide = false)
{
    // The size covers the fixed fields and sixteen directory entries of 8 bytes: 96 + 128 = 224,
    // or 112 + 128 = 240 for the wide form.
    const int optSize = wide ? 240 : 224;
    const int peAt = 0x40;
    const int sectionTable = peAt + 4 + 20 + optSize;
    const int rawAt = 0x400;
    const quint32 rva = 0x1000;

    // Three directories, each a 16-byte header with one 8-byte entry, start at 0, 0x18 and 0x30.
    // The 16-byte data entry follows at 0x48, so the version block begins at 0x58.
    QByteArray rsrc(0x58, '\0');
    // type directory -> name directory -> language directory -> data entry
    put16(rsrc, 14, 1);
    // Resource type 16 is the version resource.
    put32(rsrc, 16, 16);
    // The high bit says that the offset leads to another directory. The language entry lacks it,
    // because it points to the data entry.
    put32(rsrc, 20, 0x80000000u | 0x18);
    put16(rsrc, 0x18 + 14, 1);
    put32(rsrc, 0x18 + 16, 1);
    put32(rsrc, 0x18 + 20, 0x80000000u | 0x30);
    put16(rsrc, 0x30 + 14, 1);
    put32(rsrc, 0x30 + 16, 0x409);
    put32(rsrc, 0x30 + 20, 0x48);
    // An address in the loaded image, not an offset in the section: 0x1000 + 0x58 = 0x1058.
    put32(rsrc, 0x48, rva + 0x58);
    put32(rsrc, 0x48 + 4, quint32(version.size()));
    rsrc.append(version);
    pad4(rsrc);

    // The headers fill exactly rawAt bytes, so the section appended at the end lands where the
    // section table says it is.
    QByteArray img(rawAt, '\0');
    img[0] = 'M';
    img[1] = 'Z';
    put32(img, 0x3C, peAt);
    img.replace(peAt, 4, QByteArray("PE\0\0", 4));
    const int coff = peAt + 4;
    put16(img, coff, wide ? 0x8664 : 0x14C);
    put16(img, coff + 2, 1);
    put16(img, coff + 16, quint16(optSize));
    const int opt = coff + 20;
    put16(img, opt, wide ? 0x20B : 0x10B);
    const int countAt = opt + (wide ? 108 : 92);
    const int dirs = opt + (wide ? 112 : 96);
    put32(img, countAt, 16);
    // Directory entries take 8 bytes, so offset 16 is the third one, for resources.
    put32(img, dirs + 16, rva);
    put32(img, dirs + 20, quint32(rsrc.size()));
    img.replace(sectionTable, 5, QByteArray(".rsrc"));
    put32(img, sectionTable + 8, quint32(rsrc.size()));
    // Together with the file position below, this lets a reader turn addresses into file offsets:
    // 0x1058 - 0x1000 + 0x400 = 0x458, the first byte of the version block.
    put32(img, sectionTable + 12, rva);
    put32(img, sectionTable + 16, quint32(rsrc.size()));
    put32(img, sectionTable + 20, rawAt);
    img.append(rsrc);
    return img;
}

} // namespace vl::test
