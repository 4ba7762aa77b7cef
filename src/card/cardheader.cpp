/*
 * Reads what a card shows around its contents (header texts, classification line, colours) and
 * writes back the panel it was left on. The card kind selects the table and columns, while the
 * item id is bound as a parameter. Reading is lenient: a database error gives the same result as a
 * missing row or an empty line. SaveLastState catches nothing, so its caller has to expect the
 * exception.
 */
#include "card/cardheader.h"

#include "core/settingsrecords.h"
#include "platform/database/connection.h"
#include "platform/database/dberror.h"
#include "platform/database/recordset.h"
#include "platform/values/vbhelpers.h"

#include <limits>

namespace vl {

namespace {

// Saturates instead of wrapping: a stored 70000 read as qint16 becomes 32767, where a plain cast
// would give 4464.
template <typename T>
T clampTo(qint64 v)
{
    return T(std::clamp<qint64>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

void setHeaderText(CardHeader &h, const QString &text)
{
    h.caption = QStringLiteral("  ") + text;
    h.labelUp = text;
}

// The two-blank caption is set before the query, so an early return for a missing row already
// carries it. `found` turns true only after the switch, once a row has been read.
CardHeader readHeader(Connection &cn, qint32 id, CardKind kind)
{
    CardHeader h;
    h.caption = QStringLiteral("  ");
    switch (kind) {
    case CardKind::Cps: {
        Recordset rs =
            cn.query(QStringLiteral("SELECT CpsFname, CpsLname, CpsY, LastState FROM Cps WHERE CpsID = ?"), {id});
        if (!rs.next())
            return h;
        const QString name = rs.text(0) + QLatin1Char(' ') + rs.text(1);
        // The year follows the name after five blanks; when it is empty, the trim removes those
        // blanks too.
        setHeaderText(h, vb::Trim(name + QStringLiteral("     ") + rs.text(2)));
        h.shortCaption = vb::Trim(name);
        h.lastState = clampTo<qint16>(rs.integer(3));
        break;
    }
    case CardKind::Pfr: {
        Recordset rs =
            cn.query(QStringLiteral("SELECT PfrFname, PfrLname, PfrB, PfrD, LastState FROM Pfr WHERE PfrID = ?"), {id});
        if (!rs.next())
            return h;
        const QString name = vb::Trim(rs.text(0) + QLatin1Char(' ') + rs.text(1));
        QString born = rs.text(2);
        QString died = rs.text(3);
        // With neither date the brackets are left out altogether. With one date the other shows as
        // "?": born 1900 and no death date gives "Name  (1900 - ?)".
        if (born.isEmpty() && died.isEmpty()) {
            setHeaderText(h, name);
        } else {
            if (born.isEmpty())
                born = QStringLiteral("?");
            if (died.isEmpty())
                died = QStringLiteral("?");
            setHeaderText(h, name + QStringLiteral("  (") + born + QStringLiteral(" - ") + died + QLatin1Char(')'));
        }
        h.shortCaption = name;
        h.lastState = clampTo<qint16>(rs.integer(4));
        break;
    }
    case CardKind::Rec: {
        Recordset rs = cn.query(QStringLiteral("SELECT RecTitle, RecSubTitle, LastState, LastStateRec, "
                                               "LastStateRecSplitterPos FROM Rec WHERE RecID = ?"),
                                {id});
        if (!rs.next())
            return h;
        const QString title = rs.text(0); // kept as stored: leading blanks show
        setHeaderText(h, title);
        h.shortCaption = title;
        h.recSubTitle = rs.text(1);
        h.lastState = clampTo<qint16>(rs.integer(2));
        h.lastStateRec = clampTo<qint16>(rs.integer(3));
        h.lastStateRecSplitterPos = clampTo<qint32>(rs.integer(4));
        break;
    }
    case CardKind::UserDef: {
        Recordset rs =
            cn.query(QStringLiteral("SELECT UserDefTitle, LastState FROM UserDef WHERE UserDefID = ?"), {id});
        if (!rs.next())
            return h;
        const QString title = vb::Trim(rs.text(0));
        setHeaderText(h, title);
        h.shortCaption = title;
        h.lastState = clampTo<qint16>(rs.integer(1));
        break;
    }
    }
    h.found = true;
    return h;
}

} // namespace

CardHeader LoadItemData(Connection &cn, qint32 id, CardKind kind)
{
    try {
        return readHeader(cn, id, kind);
    } catch (const DbError &) {
        // Starts from a fresh header, so no values from a partly read row reach the caller.
        CardHeader h;
        h.caption = QStringLiteral("  ");
        return h;
    }
}

CardHeader LoadItemData(Connection &cn, qint32 id, const QString &kindCode)
{
    if (const std::optional<CardKind> kind = cardKindFromCode(kindCode))
        return LoadItemData(cn, id, *kind);
    return {};
}

QString LoadClassificazione(Connection &cn, qint32 id, CardKind kind)
{
    // Table names come from the closed kind; only the id is outside input.
    QString sql = QStringLiteral("SELECT xxxClass.xxxClassName, xxxSubCat.xxxSubCatName "
                                 "FROM (xxxClass "
                                 "INNER JOIN xxxSubCat "
                                 "ON xxxClass.xxxClassID = xxxSubCat.xxxClassID) "
                                 "INNER JOIN xxxSubCatJoin "
                                 "ON xxxSubCat.xxxSubCatID = xxxSubCatJoin.xxxSubCatID "
                                 "WHERE xxxSubCatJoin.xxxID = ? ORDER BY xxxClass.xxxClassName");
    // Fills in the kind code at each "xxx": for Cps, "xxxSubCatJoin.xxxID" becomes
    // "CpsSubCatJoin.CpsID". The "?" stays in place for the bound id.
    sql.replace(QStringLiteral("xxx"), cardKindCode(kind));
    try {
        Recordset rs = cn.query(sql, {id});
        QString text;
        while (rs.next())
            text += QLatin1Char(' ') + rs.text(0) + QStringLiteral(": ") + rs.text(1) + QStringLiteral(" / ");
        if (text.isEmpty())
            return {};
        // The last pair also ends in " / ". Dropping two characters removes the slash and the
        // blank after it, and the trim takes the remaining outer blanks: " Genre: Opera / "
        // becomes "Genre: Opera".
        text.chop(2);
        return vb::Trim(text);
    } catch (const DbError &) {
        return {};
    }
}

QColor colorFromColorRef(qint32 value)
{
    // Unsigned, so that shifting a negative stored value brings in zeros. The top byte is ignored:
    // 255 gives pure red and 16711680 pure blue.
    const auto v = quint32(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

CardColors LeggiColoriForm(const ColorSettingsRec &c, CardKind kind)
{
    switch (kind) {
    case CardKind::Cps:
        return {colorFromColorRef(c.CpsBC), colorFromColorRef(c.CpsFC), colorFromColorRef(c.CpsLC),
                colorFromColorRef(c.CpsHC)};
    case CardKind::Pfr:
        return {colorFromColorRef(c.PfrBC), colorFromColorRef(c.PfrFC), colorFromColorRef(c.PfrLC),
                colorFromColorRef(c.PfrHC)};
    case CardKind::Rec:
        return {colorFromColorRef(c.RecBC), colorFromColorRef(c.RecFC), colorFromColorRef(c.RecLC),
                colorFromColorRef(c.RecHC)};
    // Leaves the switch for the shared return below, which also gives a value outside the enum a
    // result.
    case CardKind::UserDef:
        break;
    }
    return {colorFromColorRef(c.CusBC), colorFromColorRef(c.CusFC), colorFromColorRef(c.CusLC),
            colorFromColorRef(c.CusHC)};
}

void SaveLastState(Connection &cn, qint32 id, CardKind kind, const QString &status, qint16 lastStateRec,
                   qint32 splitterPos)
{
    const std::optional<CardPanel> panel = cardPanelFromKey(status);
    const int n = panel ? int(*panel) : 0;
    // Table and column names cannot be bound as parameters, so they are joined into the text; they
    // come from the kind, not from the caller's strings.
    const QString table = cardKindTable(kind);
    const QString where = QStringLiteral(" WHERE ") + cardKindIdColumn(kind) + QStringLiteral(" = ?");
    // Only the Rec statement uses lastStateRec and splitterPos; for the other kinds both arguments
    // are ignored.
    if (kind == CardKind::Rec)
        cn.exec(QStringLiteral("UPDATE Rec SET LastState = ?, LastStateRec = ?, LastStateRecSplitterPos = ?") + where,
                {n, lastStateRec, splitterPos, id});
    else
        cn.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET LastState = ?") + where, {n, id});
}

} // namespace vl
