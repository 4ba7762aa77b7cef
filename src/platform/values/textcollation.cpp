#include "platform/values/textcollation.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <array>
#include <vector>

namespace vl {

namespace {

// ICU directly: it compares UTF-8 as SQLite hands it over, without a conversion per comparison. Secondary
// strength ignores case but keeps accents apart; the locale is fixed so the order never changes under an index.
class Collator
{
public:
    Collator()
    {
        UErrorCode status = U_ZERO_ERROR;
        m_coll = ucol_open("en_US", &status);
        if (U_FAILURE(status) || !m_coll) {
            m_coll = nullptr;
            return;
        }
        ucol_setStrength(m_coll, UCOL_SECONDARY);
        status = U_ZERO_ERROR;
        ucol_setAttribute(m_coll, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
        ucol_setAttribute(m_coll, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
        rankAscii();
    }
    ~Collator()
    {
        if (m_coll)
            ucol_close(m_coll);
    }
    Collator(const Collator &) = delete;
    Collator &operator=(const Collator &) = delete;

    int compareUtf8(const char *a, int lenA, const char *b, int lenB) const
    {
        if (!m_coll)
            return fallback(QString::fromUtf8(a, lenA), QString::fromUtf8(b, lenB));
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r = ucol_strcollUTF8(m_coll, a, lenA, b, lenB, &status);
        if (U_FAILURE(status))
            return fallback(QString::fromUtf8(a, lenA), QString::fromUtf8(b, lenB));
        return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
    }

    int compare(const QString &a, const QString &b) const
    {
        if (!m_coll)
            return fallback(a, b);
        const UCollationResult r = ucol_strcoll(m_coll, reinterpret_cast<const UChar *>(a.utf16()), int32_t(a.size()),
                                                reinterpret_cast<const UChar *>(b.utf16()), int32_t(b.size()));
        return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
    }

    QByteArray sortKey(const QString &text) const
    {
        if (!m_coll)
            return text.toCaseFolded().toUtf8();
        const auto *src = reinterpret_cast<const UChar *>(text.utf16());
        QByteArray key(qMax(64, int(text.size()) * 4), Qt::Uninitialized);
        int32_t n = ucol_getSortKey(m_coll, src, int32_t(text.size()), reinterpret_cast<uint8_t *>(key.data()),
                                    int32_t(key.size()));
        if (n > key.size()) {
            key.resize(n);
            n = ucol_getSortKey(m_coll, src, int32_t(text.size()), reinterpret_cast<uint8_t *>(key.data()), n);
        }
        // The key ends in a zero byte that takes no part in comparing.
        key.resize(qMax(0, n - 1));
        return key;
    }

    // Each ASCII character's place in the collation's first level (0: ignored), or nothing without ICU. At
    // the second strength plain ASCII differs only there: no ASCII letter carries an accent, and case is the
    // third level.
    const std::array<quint8, 128> *asciiRanks() const { return m_coll ? &m_ranks : nullptr; }

private:
    void rankAscii()
    {
        std::array<QByteArray, 128> primary;
        for (char16_t c = 0; c < 128; ++c) {
            const QByteArray key = sortKey(QString(QChar(c)));
            const qsizetype end = key.indexOf('\x01');
            primary[c] = end < 0 ? key : key.left(end);
        }
        std::vector<QByteArray> distinct(primary.begin(), primary.end());
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        for (size_t c = 0; c < 128; ++c)
            m_ranks[c] =
                primary[c].isEmpty()
                    ? 0
                    : quint8(1 + std::lower_bound(distinct.begin(), distinct.end(), primary[c]) - distinct.begin());
    }

    // Only when ICU has no data at all: a stable case-insensitive order.
    static int fallback(const QString &a, const QString &b)
    {
        const int r = QString::compare(a, b, Qt::CaseInsensitive);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }

    UCollator *m_coll = nullptr;
    std::array<quint8, 128> m_ranks{};
};

const Collator &collator()
{
    thread_local const Collator c;
    return c;
}

char32_t fold(char32_t c)
{
    return QChar::toCaseFolded(c);
}

} // namespace

int TextCollation::compare(const QString &a, const QString &b)
{
    return collator().compare(a, b);
}

QByteArray TextCollation::sortKey(const QString &text)
{
    return collator().sortKey(text);
}

bool TextCollation::appendAsciiKey(QByteArrayView utf8, QByteArray &key)
{
    const std::array<quint8, 128> *ranks = collator().asciiRanks();
    if (!ranks)
        return false;
    for (const char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    for (const char c : utf8)
        if (const quint8 r = (*ranks)[static_cast<unsigned char>(c)])
            key.append(char(r));
    return true;
}

int TextCollation::compareUtf8(const char *a, int lenA, const char *b, int lenB)
{
    // Identical bytes are equal under any collation; this is the common case for joins and duplicates.
    if (lenA == lenB && std::equal(a, a + lenA, b))
        return 0;
    return collator().compareUtf8(a, lenA, b, lenB);
}

namespace {

// Iterative matcher with one backtrack point per '%': linear in practice, never exponential. Units are
// compared after fold().
template <typename Unit, typename Fold>
bool likeUnits(const Unit *p, qsizetype np, const Unit *t, qsizetype nt, char32_t esc, Fold fold)
{
    qsizetype pi = 0, ti = 0, starP = -1, starT = -1;
    while (ti < nt) {
        if (pi < np) {
            char32_t pc = p[pi];
            if (pc == '%') {
                while (pi < np && p[pi] == '%')
                    ++pi;
                starP = pi;
                starT = ti;
                continue;
            }
            bool literal = false;
            if (pc == esc && pi + 1 < np) {
                pc = p[pi + 1];
                literal = true;
            }
            if ((!literal && pc == '_') || fold(pc) == fold(char32_t(t[ti]))) {
                pi += literal ? 2 : 1;
                ++ti;
                continue;
            }
        }
        if (starP < 0)
            return false;
        pi = starP;
        ti = ++starT;
    }
    while (pi < np && p[pi] == '%')
        ++pi;
    return pi == np;
}

bool isAscii(const char *s, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return false;
    return true;
}

} // namespace

bool TextCollation::like(const QString &pattern, const QString &text, QChar escape)
{
    const QList<uint> p = pattern.toUcs4();
    const QList<uint> t = text.toUcs4();
    const char32_t esc = escape.isNull() ? 0xFFFFFFFF : escape.unicode();
    return likeUnits(p.constData(), p.size(), t.constData(), t.size(), esc, fold);
}

bool TextCollation::likeUtf8(const char *pattern, qsizetype lenPattern, const char *text, qsizetype lenText,
                             char32_t escape)
{
    // Plain ASCII on both sides folds as ASCII does: no other letter folds onto one of them, so the bytes
    // answer as the full matcher would. Anything else goes through it.
    if (escape < 0x80 && isAscii(pattern, lenPattern) && isAscii(text, lenText)) {
        const auto lower = [](char32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
        return likeUnits(reinterpret_cast<const unsigned char *>(pattern), lenPattern,
                         reinterpret_cast<const unsigned char *>(text), lenText, escape, lower);
    }
    const QString e = escape == NoEscape ? QString() : QString::fromUcs4(&escape, 1);
    return like(QString::fromUtf8(pattern, lenPattern), QString::fromUtf8(text, lenText),
                e.size() == 1 ? e.at(0) : QChar());
}

} // namespace vl
