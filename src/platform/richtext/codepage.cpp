/*
 * Converts the bytes of a code page to UTF-16, and single characters back to bytes, with iconv
 * supplying the mapping. A single-byte page goes through iconv once, into a table of 256
 * characters and its reverse; a known multi-byte page opens a converter for each decode. Tables
 * are cached by page number for the life of the process and shared between CodePage objects. They
 * do not change once built, so only the cache needs the mutex.
 */
#include "platform/richtext/codepage.h"

#include <QHash>
#include <QMutex>
#include <cerrno>
#include <iconv.h>

namespace vl {

namespace {

// Only pages whose iconv name does not follow the CP pattern are listed; 1252 becomes CP1252.
QByteArray iconvName(int number)
{
    switch (number) {
    case 1361:
        return "JOHAB";
    case 10000:
        return "MACINTOSH";
    case 65001:
        return "UTF-8";
    default:
        return "CP" + QByteArray::number(number);
    }
}

bool multiByte(int number)
{
    return number == 932 || number == 936 || number == 949 || number == 950 || number == 1361 || number == 65001;
}

// The byte order is named because the output is read directly as char16_t; plain "UTF-16" could
// put a byte order mark in front.
const char *utf16Name()
{
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
}

// Owns the iconv handle and so cannot be copied, since a second owner would close it again. run()
// may be called only when ok() is true.
class Converter
{
public:
    explicit Converter(const QByteArray &from) : m_cd(iconv_open(utf16Name(), from.constData())) {}
    ~Converter()
    {
        if (ok())
            iconv_close(m_cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;
    // iconv_open fails with (iconv_t)-1.
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); } // NOLINT(performance-no-int-to-ptr)

    // Converts all of bytes; an invalid or cut-off sequence gives one U+FFFD and conversion goes on after it.
    QString run(const QByteArray &bytes)
    {
        QString out;
        out.reserve(bytes.size());
        char *in = const_cast<char *>(bytes.constData());
        size_t inLeft = static_cast<size_t>(bytes.size());
        char16_t buf[512];
        // Returns the converter to its initial state, so that nothing from an earlier run()
        // carries over.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        while (inLeft > 0) {
            char *outp = reinterpret_cast<char *>(buf);
            size_t outLeft = sizeof buf;
            const size_t r = iconv(m_cd, &in, &inLeft, &outp, &outLeft);
            out.append(reinterpret_cast<const QChar *>(buf),
                       static_cast<qsizetype>((sizeof buf - outLeft) / sizeof(char16_t)));
            // E2BIG only means that buf is full: its content has been appended and the loop goes
            // on. On other errors iconv leaves in at the offending byte, and stepping over that
            // one byte makes sure the loop ends.
            if (r == static_cast<size_t>(-1) && errno != E2BIG) {
                out.append(QChar(QChar::ReplacementCharacter));
                ++in;
                --inLeft;
                iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            }
        }
        // Stateful pages (1258) hold back a character that a combining mark might still follow.
        char *outp = reinterpret_cast<char *>(buf);
        size_t outLeft = sizeof buf;
        iconv(m_cd, nullptr, nullptr, &outp, &outLeft);
        out.append(reinterpret_cast<const QChar *>(buf),
                   static_cast<qsizetype>((sizeof buf - outLeft) / sizeof(char16_t)));
        return out;
    }

private:
    iconv_t m_cd;
};

} // namespace

struct CodePage::Table
{
    bool known = false;
    // Set from the number alone; it counts only when known is true as well.
    bool multi = false;
    QByteArray name;
    char16_t chars[256] = {};
    // The reverse of chars. Where several bytes give the same character, the lowest byte is kept.
    QHash<char16_t, unsigned char> bytes;
};

CodePage::CodePage(int number) : m_number(number)
{
    static QMutex mutex;
    static QHash<int, std::shared_ptr<const Table>> cache;
    // Held while a table is built, so threads asking for the same new page do not build it twice.
    QMutexLocker lock(&mutex);
    if (const auto it = cache.constFind(number); it != cache.cend()) {
        m_table = *it;
        return;
    }
    auto t = std::make_shared<Table>();
    t->name = iconvName(number);
    t->multi = multiByte(number);
    Converter probe(t->name);
    t->known = probe.ok();
    // A known multi-byte page needs no table. An unknown page gets the one of Windows-1252, even
    // if its number is a multi-byte one.
    if (!t->multi || !t->known) {
        Converter conv(t->known ? t->name : QByteArray("CP1252"));
        for (int b = 0; b < 256; ++b) {
            const QString s = conv.run(QByteArray(1, static_cast<char>(b)));
            // A byte that does not give exactly one UTF-16 unit by itself counts as undefined, and
            // is kept out of the reverse table below.
            t->chars[b] = s.size() == 1 ? s.at(0).unicode() : char16_t(QChar::ReplacementCharacter);
            if (t->chars[b] != QChar::ReplacementCharacter && !t->bytes.contains(t->chars[b]))
                t->bytes.insert(t->chars[b], static_cast<unsigned char>(b));
        }
    }
    m_table = t;
    cache.insert(number, t);
}

bool CodePage::isKnown() const
{
    return m_table->known;
}

bool CodePage::isMultiByte() const
{
    // An unknown multi-byte page answers false, which sends decode() and encode() to its
    // Windows-1252 table.
    return m_table->multi && m_table->known;
}

QString CodePage::decode(const QByteArray &bytes) const
{
    if (isMultiByte()) {
        Converter conv(m_table->name);
        return conv.run(bytes);
    }
    const Table &t = *m_table;
    // One character per byte, so the loop overwrites the whole uninitialized buffer.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *p = out.data();
    for (char c : bytes)
        *p++ = QChar(t.chars[static_cast<unsigned char>(c)]);
    return out;
}

int CodePage::encode(char16_t c) const
{
    // For multi-byte pages only ASCII is answered; the rest gives -1, as the result has room for
    // one byte only.
    if (isMultiByte())
        return c < 0x80 ? c : -1;
    const auto it = m_table->bytes.constFind(c);
    // Bytes are 0 to 255, so -1 cannot be mistaken for one. On page 1252 the euro sign, U+20AC,
    // gives 128.
    return it == m_table->bytes.cend() ? -1 : *it;
}

// With a document page of 1252, charset 204 gives 1251, while an unlisted charset such as 1 gives
// 1252.
int CodePage::forCharset(int charset, int documentPage)
{
    switch (charset) {
    case 0:
        return 1252;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return documentPage;
    }
}

} // namespace vl
