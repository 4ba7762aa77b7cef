/*
 * Turns file bytes into text and back. Reading goes through decode, which tries UTF-8 and takes
 * the bytes as Windows-1252 when they do not fit; decodeAny looks for a UTF-16 mark first and
 * otherwise hands over to decode. Writing makes UTF-8 only, saved by SaveFileWhole. Both
 * Windows-1252 directions share the table high.
 */
#include "platform/files/textfile.h"

#include "platform/files/regularfile.h"
#include "platform/files/savefile.h"

#include <QFile>
#include <QStringDecoder>

namespace vl {

std::optional<QString> TextFile::read(const QString &path)
{
    QByteArray bytes;
    if (RegularFile::read(path, bytes) != RegularFile::Status::Ok)
        return std::nullopt;
    return decode(bytes);
}

QString TextFile::decode(const QByteArray &bytes)
{
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    // The mark is gone already: a U+FEFF after it is text.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString s = utf8.decode(b);
    if (!utf8.hasError())
        return s;
    // One bad sequence sends the whole text here: 63 61 66 E9 20 fails as UTF-8, since E9 needs
    // continuation bytes, and becomes "café ".
    return decodeWindows1252(b);
}

bool TextFile::hasUtf16Bom(const QByteArray &bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

QString TextFile::decodeAny(const QByteArray &bytes)
{
    if (!hasUtf16Bom(bytes))
        return decode(bytes);
    QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // The mark test has proved that two bytes are there to cut off.
    return utf16.decode(QByteArrayView(bytes).sliced(2));
}

namespace {
// 0x80..0x9F differ from Latin-1; 0 marks the five bytes the code page leaves undefined.
const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                           0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                           0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

std::optional<QByteArray> TextFile::encodeWindows1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        // The index gives the byte: U+2019 stands at 18, so 0x80 + 18 = 0x92. Half of a surrogate
        // pair matches nothing and refuses the text.
        int i = 0;
        while (i < 32 && (high[i] == 0 || high[i] != u))
            ++i;
        if (i == 32)
            return std::nullopt;
        out.append(char(0x80 + i));
    }
    return out;
}

QString TextFile::decodeWindows1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // The five undefined bytes keep their Latin-1 value, so decoding cannot fail;
        // encodeWindows1252 refuses those characters, so 0x81 does not make the round trip.
        if (c >= 0x80 && c <= 0x9F && high[c - 0x80] != 0)
            out.append(QChar(high[c - 0x80]));
        else
            out.append(QLatin1Char(ch));
    }
    return out;
}

bool TextFile::write(const QString &path, const QString &text, int *systemError)
{
    const int error = SaveFileWhole(path, text.toUtf8());
    if (systemError)
        *systemError = error;
    return error == 0;
}

} // namespace vl
