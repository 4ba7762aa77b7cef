/*
 * Describes the columns and display flags of each list on a card as one value for the caller to
 * apply. SetListColumns starts from the CardListSetup defaults, and each case changes only what
 * differs. Two helpers build the plain column sets, one from headings with widths and one from
 * widths alone.
 */
#include "card/cardlists.h"

namespace vl {

namespace {

// Leaves the first field of each column empty and aligns it left. Headings are read as Latin-1, so
// other characters in these literals would come out wrong.
QList<CardListColumn> headed(std::initializer_list<std::pair<const char *, int>> columns)
{
    QList<CardListColumn> out;
    for (const auto &[header, width] : columns)
        out.append({QString(), QString::fromLatin1(header), width, Qt::AlignLeft});
    return out;
}

// For lists shown without headings: the number of widths given is the number of columns made.
QList<CardListColumn> blank(std::initializer_list<int> widths)
{
    QList<CardListColumn> out;
    for (int w : widths)
        out.append({QString(), QString(), w, Qt::AlignLeft});
    return out;
}

} // namespace

CardListSetup SetListColumns(CardList list)
{
    CardListSetup s;
    switch (list) {
    case CardList::LV1:
        // The last three columns have width 0: they take no room but still count as columns, so
        // removing one would shift the index of those after it.
        s.columns = headed({{"Title", 4000},
                            {"Nbr", 1000},
                            {"Sub title", 2000},
                            {"Main work", 2000},
                            {"Year", 700},
                            {"Catalog genre", 0},
                            {"In Collection", 0},
                            {"Description", 0}});
        s.multiSelect = true;
        s.selectionWithoutFocus = true;
        break;
    case CardList::LV3:
        s.columns = headed({{"Title", 4000},
                            {"Performers", 3000},
                            {"Label", 1000},
                            {"Prod. Nbr", 1000},
                            {"Support", 500},
                            {"Source", 1000},
                            {"Rating", 500},
                            {"Notes", 1000}});
        break;
    case CardList::LV5:
        // Written out in full because these columns need a name in the first field and Size is
        // aligned right, neither of which headed() can give.
        s.columns = {{QStringLiteral("title"), QStringLiteral("Media title"), 4000, Qt::AlignLeft},
                     {QStringLiteral("name"), QStringLiteral("File name"), 4000, Qt::AlignLeft},
                     {QStringLiteral("size"), QStringLiteral("Size"), 1200, Qt::AlignRight},
                     {QStringLiteral("type"), QStringLiteral("Type"), 2000, Qt::AlignLeft},
                     {QStringLiteral("volumename"), QStringLiteral("Volume name"), 2000, Qt::AlignLeft},
                     {QStringLiteral("folder"), QStringLiteral("Location"), 2000, Qt::AlignLeft}};
        s.multiSelect = true;
        s.smallIcons = false; // the media list brings its own
        break;
    case CardList::LV6:
        s.columns = headed({{"Alias", 7000}});
        s.multiSelect = true;
        break;
    case CardList::LV7:
        s.columns = headed({{"Related with", 0}});
        break;
    case CardList::LvRec0:
        s.columns = blank({0, 3000});
        break;
    case CardList::LvRec1:
        s.columns = blank({0});
        break;
    case CardList::LvRec2:
        s.columns = blank({400, 0, 0, 0});
        s.smallIcons = false;
        break;
    case CardList::LvRec3:
        s.columns = blank({400, 0, 400});
        s.smallIcons = false;
        break;
    }
    // Applied after the switch so that the four lists built by blank() share it; their headings
    // are empty, so a header row would show no text.
    if (list == CardList::LvRec0 || list == CardList::LvRec1 || list == CardList::LvRec2 || list == CardList::LvRec3) {
        s.headersShown = false;
        s.headerIcons = false;
    }
    return s;
}

} // namespace vl
