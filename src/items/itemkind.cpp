/*
 * Translates between kind numbers, card codes and list captions through one table, indexed by the
 * kind minus one.
 */
#include "items/itemkind.h"

#include <array>

namespace vl::ItemKind {

namespace {
struct KindText
{
    const char *card;
    const char *header;
};
// The rows must stay in the order of the kind constants: Recording is 3 and so reads row 2, "Rec".
constexpr std::array<KindText, 8> kTexts = {{{"Cps", "Composers: "},
                                             {"Pfr", "Performers: "},
                                             {"Rec", "Recordings: "},
                                             {"UserDef", "Custom: "},
                                             {"", "Genres: "},
                                             {"", "Labels: "},
                                             {"", "Sources: "},
                                             {"", "Supports: "}}};
} // namespace

QString cardKind(qint16 kind)
{
    return isValid(kind) ? QString::fromLatin1(kTexts[size_t(kind - 1)].card) : QString();
}

qint16 fromCardKind(const QString &code)
{
    // Stops at Custom because the later rows have an empty code: going on would make an empty
    // string match Genre instead of giving 0.
    for (qint16 k = Composer; k <= Custom; ++k)
        if (code == QLatin1String(kTexts[size_t(k - 1)].card))
            return k;
    return 0;
}

QString headerLabel(qint16 kind)
{
    return isValid(kind) ? QString::fromLatin1(kTexts[size_t(kind - 1)].header) : QString();
}

} // namespace vl::ItemKind
