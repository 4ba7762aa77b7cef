/*
 * Orders and matches text without regard to letter case. The comparisons share one collator per
 * thread, set to US English, and the UTF-8 one decodes its bytes first. The pattern match stands
 * apart: it folds single code points and never asks the collator, so what it takes as equal can
 * differ from the comparisons.
 */
#include "platform/textcollation.h"

#include <QCollator>
#include <QLocale>
#include <QStringView>

namespace vl {

namespace {

const QCollator &collator()
{
    // Built at a thread's first comparison and kept for that thread, so no two threads share a
    // collator.
    thread_local QCollator c = [] {
        QCollator col(QLocale(QLocale::English, QLocale::UnitedStates));
        col.setCaseSensitivity(Qt::CaseInsensitive);
        col.setNumericMode(false);
        col.setIgnorePunctuation(false);
        return col;
    }();
    return c;
}

bool isAscii(const char *s, int len)
{
    for (int i = 0; i < len; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return false;
    return true;
}

char32_t fold(char32_t c)
{
    return QChar::toCaseFolded(c);
}

} // namespace

int TextCollation::compare(const QString &a, const QString &b)
{
    const int r = collator().compare(a, b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int TextCollation::compareUtf8(const char *a, int lenA, const char *b, int lenB)
{
    // Identical bytes are equal under any collation; this is the common case for joins and duplicates.
    if (lenA == lenB && std::equal(a, a + lenA, b))
        return 0;
    // Bytes below 0x80 mean the same in Latin-1 and UTF-8, so both branches compare the same text.
    if (isAscii(a, lenA) && isAscii(b, lenB))
        return compare(QString::fromLatin1(a, lenA), QString::fromLatin1(b, lenB));
    return compare(QString::fromUtf8(a, lenA), QString::fromUtf8(b, lenB));
}

bool TextCollation::like(const QString &pattern, const QString &text, QChar escape)
{
    // Split by code points, so that '_' takes a whole character and not half a surrogate pair.
    const QList<uint> p = pattern.toUcs4();
    const QList<uint> t = text.toUcs4();
    // With no escape given, a value above every code point, which no pattern character equals.
    const char32_t esc = escape.isNull() ? 0xFFFFFFFF : escape.unicode();

    // Iterative matcher with one backtrack point per '%': linear in practice, never exponential.
    qsizetype pi = 0, ti = 0, starP = -1, starT = -1;
    while (ti < t.size()) {
        if (pi < p.size()) {
            char32_t pc = p[pi];
            if (pc == '%') {
                while (pi < p.size() && p[pi] == '%')
                    ++pi;
                starP = pi;
                starT = ti;
                continue;
            }
            bool literal = false;
            if (pc == esc && pi + 1 < p.size()) {
                pc = p[pi + 1];
                literal = true;
            }
            if ((!literal && pc == '_') || fold(pc) == fold(t[ti])) {
                pi += literal ? 2 : 1;
                ++ti;
                continue;
            }
        }
        if (starP < 0)
            return false;
        // The last '%' takes one character more and the pattern after it starts over: 'a%c' on
        // 'abcc' fails at 'b', then with a 'c' left over, and matches at the last 'c'.
        pi = starP;
        ti = ++starT;
    }
    // The text is used up, so only '%' can still match, with nothing.
    while (pi < p.size() && p[pi] == '%')
        ++pi;
    return pi == p.size();
}

} // namespace vl
