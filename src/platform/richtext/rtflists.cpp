#include "platform/richtext/rtfparser.h"

#include <QTextCursor>
#include <QTextList>
#include <algorithm>

namespace vl {

namespace {

constexpr int kMaxListStart = 32767;
// Qt marks every paragraph of a list dirty each time one joins it, so one list of n paragraphs costs n * n / 2
// steps to build (50,000 list paragraphs took minutes). A long run of list paragraphs is therefore kept as
// consecutive lists of at most these many. A bullet shows nothing that counts the paragraphs before it, so
// bullets show and save alike. A numbered run goes on from where the list before it ended and is saved so;
// Qt 6.4 cannot show a list's start, so the view numbers each part of a run longer than this from 1.
constexpr int kBulletsPerList = 16;
constexpr int kNumbersPerList = 2000;

bool isBullet(int style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
        || style == QTextListFormat::ListSquare;
}

bool allOf(const QString &text, QLatin1StringView letters)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [&](QChar c) { return letters.contains(c); });
}

// The list style a shown marker stands for ("1.", "b)", "iv.", a bullet), when no numbering group names it.
// Letters count only with their stop or bracket: a bare "o" is the bullet of a second level.
QTextListFormat::Style markerStyle(const QString &marker)
{
    QString core = marker.trimmed();
    if (std::any_of(core.begin(), core.end(), [](QChar c) { return c.isDigit(); }))
        return QTextListFormat::ListDecimal;
    if (!core.endsWith(QLatin1Char('.')) && !core.endsWith(QLatin1Char(')')))
        return QTextListFormat::ListDisc;
    core.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char('.'));
    if (core.size() == 1 && core.at(0).isLetter() && core.at(0).unicode() < 0x80)
        return core.at(0).isLower() ? QTextListFormat::ListLowerAlpha : QTextListFormat::ListUpperAlpha;
    if (allOf(core, QLatin1StringView("ivxlcdm")))
        return QTextListFormat::ListLowerRoman;
    if (allOf(core, QLatin1StringView("IVXLCDM")))
        return QTextListFormat::ListUpperRoman;
    return QTextListFormat::ListDisc;
}

// The number a decimal marker shows ("3." is 3).
int markerNumber(const QString &marker)
{
    int n = 0;
    bool any = false;
    for (QChar c : marker) {
        if (c.isDigit() && c.unicode() < 0x80) {
            n = std::min(n * 10 + (c.unicode() - '0'), kMaxListStart);
            any = true;
        } else if (any) {
            break;
        }
    }
    return any ? n : 1;
}

} // namespace

void RtfParser::numberingWord(const RtfKeywordInfo &word, int n)
{
    ParaProps &p = st().para;
    switch (word.kw) {
    case RtfKeyword::PnBullet:
        p.listStyle = QTextListFormat::ListDisc;
        break;
    case RtfKeyword::PnBody:
        if (p.listStyle == 0 || p.listStyle == QTextListFormat::ListDisc)
            p.listStyle = QTextListFormat::ListDecimal;
        break;
    case RtfKeyword::PnStyle: {
        static constexpr QTextListFormat::Style styles[] = {
            QTextListFormat::ListDecimal, QTextListFormat::ListLowerAlpha, QTextListFormat::ListUpperAlpha,
            QTextListFormat::ListLowerRoman, QTextListFormat::ListUpperRoman};
        p.listStyle = styles[std::clamp(int(word.ch), 1, 5) - 1];
        break;
    }
    case RtfKeyword::PnStart:
        p.listStart = std::clamp(n, 0, kMaxListStart);
        break;
    default:
        break;
    }
}

std::optional<RtfParser::ListKey> RtfParser::listOf(const ParaProps &p) const
{
    if (p.listStyle == 0 && p.listId == 0 && !m_markerSeen)
        return std::nullopt;
    ListKey k;
    // A numbering group says what the list is; a list-table entry is known by the marker it shows.
    k.style = p.listStyle != 0 ? p.listStyle : int(markerStyle(m_marker));
    // Deeper indents are saved as the deepest, so they are read as it too: two paragraphs that save alike
    // must belong to one list already.
    k.indent = p.listId > 0 ? p.listLevel + 1 : std::clamp(qRound(p.li / 720.0), 1, RtfMaxListIndent);
    return k;
}

// Consecutive list paragraphs of one style and indent become one list of the document; its first paragraph
// gives the start.
void RtfParser::joinList(const ParaProps &p)
{
    const std::optional<ListKey> key = listOf(p);
    const QString marker = std::exchange(m_marker, QString());
    m_markerSeen = false;
    if (!key) {
        m_list = nullptr;
        return;
    }
    const bool sameList = m_list && *key == m_listKey;
    const bool bullet = isBullet(key->style);
    if (sameList && m_listItems < (bullet ? kBulletsPerList : kNumbersPerList)) {
        m_list->add(m_cursor.block());
        ++m_listItems;
        return;
    }
    QTextListFormat f;
    f.setStyle(QTextListFormat::Style(key->style));
    f.setIndent(key->indent);
    const int start = sameList && !bullet                        ? m_listStart + m_listItems
                    : p.listStyle != 0                           ? p.listStart
                    : key->style == QTextListFormat::ListDecimal ? markerNumber(marker)
                                                                 : 1;
    if (start != 1)
        f.setProperty(RtfListStartProperty, start);
    m_list = m_cursor.createList(f);
    m_listKey = *key;
    m_listStart = start;
    m_listItems = 1;
}

} // namespace vl
