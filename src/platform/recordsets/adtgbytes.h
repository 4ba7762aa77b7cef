#pragma once

#include <QString>
#include <QtGlobal>
#include <cstring>

namespace vl {

// Why a file is refused; thrown where the fault is found and caught at the reader's entry.
struct AdtgFailure
{
    QString reason;
};

namespace adtg {

[[noreturn]] void fail(const QString &reason);

} // namespace adtg

// Little-endian reads over a byte range; every read checks the bytes left first.
class AdtgBytes
{
public:
    AdtgBytes(const char *data, qint64 size) : m_p(reinterpret_cast<const uchar *>(data)), m_size(size) {}

    qint64 pos() const { return m_pos; }
    qint64 left() const { return m_size - m_pos; }
    bool atEnd() const { return m_pos >= m_size; }

    void need(qint64 n, const char *what) const
    {
        if (n < 0 || n > left())
            adtg::fail(QStringLiteral("it ends in the middle of %1").arg(QLatin1String(what)));
    }
    quint8 peek() const { return m_p[m_pos]; }
    quint8 u8(const char *what)
    {
        need(1, what);
        return m_p[m_pos++];
    }
    quint16 u16(const char *what) { return quint16(le(2, what)); }
    quint32 u32(const char *what) { return quint32(le(4, what)); }
    quint64 u64(const char *what) { return le(8, what); }
    double f64(const char *what)
    {
        const quint64 bits = u64(what);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    float f32(const char *what)
    {
        const quint32 bits = u32(what);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    const char *bytes(qint64 n, const char *what)
    {
        need(n, what);
        const char *p = reinterpret_cast<const char *>(m_p + m_pos);
        m_pos += n;
        return p;
    }
    void skip(qint64 n, const char *what) { bytes(n, what); }
    // A sub-range of n bytes; this cursor moves past it.
    AdtgBytes sub(qint64 n, const char *what)
    {
        const char *p = bytes(n, what);
        return AdtgBytes(p, n);
    }
    // Count of UTF-16 characters, then the characters.
    QString lps(const char *what)
    {
        const quint16 n = u16(what);
        const char *p = bytes(qint64(n) * 2, what);
        return utf16(p, qint64(n) * 2);
    }

    // An unsigned little-endian number of n bytes.
    quint64 le(int n, const char *what)
    {
        need(n, what);
        quint64 v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = (v << 8) | m_p[m_pos + i];
        m_pos += n;
        return v;
    }

    static QString utf16(const char *p, qint64 byteCount)
    {
        QString s(static_cast<qsizetype>(byteCount / 2), Qt::Uninitialized);
        auto *out = reinterpret_cast<char16_t *>(s.data());
        const auto *in = reinterpret_cast<const uchar *>(p);
        for (qint64 i = 0; i < byteCount / 2; ++i)
            out[i] = char16_t(in[2 * i] | (in[2 * i + 1] << 8));
        return s;
    }

private:
    const uchar *m_p;
    qint64 m_size;
    qint64 m_pos = 0;
};

} // namespace vl
