/*
 * Runs the quick search over one of four card tables and turns the matches into list rows. The
 * position picks the statement and the icon from two parallel arrays and then, in the switch, how
 * the columns become texts. The arrays and the switch therefore have to keep the same order of
 * kinds.
 */
#include "query/quicksearch.h"

#include "platform/database/connection.h"
#include "platform/database/recordset.h"

#include <array>

namespace vl {

namespace {

constexpr std::array kinds = {
    QuickSearchKind{"Cps", "Composers", "c"},
    QuickSearchKind{"Pfr", "Performers", "p"},
    QuickSearchKind{"Rec", "Recordings", "Recordings"},
    QuickSearchKind{"UserDef", "Custom", "User"},
};

// One statement per kind; the text goes in as the bound pattern of every LIKE.
constexpr std::array statements = {
    "SELECT CpsID, CpsLname, CpsFname, CpsY FROM Cps WHERE (CpsLname LIKE ?1) OR (CpsFname LIKE ?1) "
    "ORDER BY CpsLname",
    "SELECT PfrID, PfrLname, PfrFname FROM Pfr WHERE (PfrLname LIKE ?1) OR (PfrFname LIKE ?1) ORDER BY PfrLname",
    // A recording without support or label keeps its row, without icon or label.
    "SELECT Rec.RecID, Rec.RecTitle, Supports.IconName, Labels.LabelName FROM Rec "
    "LEFT JOIN Supports ON Supports.SupportID = Rec.SupportID LEFT JOIN Labels ON Labels.LabelID = Rec.LabelID "
    "WHERE (Rec.RecTitle LIKE ?1) ORDER BY Rec.RecTitle",
    "SELECT UserDefID, UserDefTitle FROM UserDef WHERE (UserDefTitle LIKE ?1) ORDER BY UserDefTitle",
};

} // namespace

std::span<const QuickSearchKind> quickSearchKinds()
{
    return kinds;
}

QList<ItemListRow> QuickSearch(Connection &cn, int position, const QString &text)
{
    QList<ItemListRow> rows;
    // Keeps the position inside both arrays; -1 or 4 gives an empty list without a query.
    if (position < 0 || position >= int(kinds.size()))
        return rows;
    // " bach " becomes "%bach%". A blank text becomes "%%", which matches any name or title that
    // is not NULL.
    const QString pattern = QLatin1Char('%') + text.trimmed() + QLatin1Char('%');
    Recordset rs = cn.query(QString::fromLatin1(statements[size_t(position)]), {pattern});
    const QString icon = QString::fromLatin1(kinds[size_t(position)].icon);
    while (rs.next()) {
        ItemListRow row;
        row.id = qint32(rs.integer(0));
        switch (position) {
        case 0: // the blank stays when the first name is empty
            row.texts = QStringList{rs.text(1) + QLatin1Char(' ') + rs.text(2), rs.text(3)};
            row.icon = icon;
            break;
        case 1:
            row.texts = QStringList{rs.text(1) + QLatin1Char(' ') + rs.text(2)};
            row.icon = icon;
            break;
        // The columns are not in display order here: 3 is the label for the second text, 2 the
        // support's icon name, which replaces the fixed icon of the kind.
        case 2:
            row.texts = QStringList{rs.text(1), rs.text(3)};
            row.icon = rs.text(2);
            break;
        default:
            row.texts = QStringList{rs.text(1)};
            row.icon = icon;
            break;
        }
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace vl
