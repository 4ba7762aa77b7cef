/*
 * Reads the catalogue tables into one WebSiteSnapshot, then works out from it and the options
 * which cards get a page of their own. Rows are gathered in a local snapshot that replaces m_snap
 * only when the reading was not cancelled, and the four page sets are filled after that, since
 * their filter looks into m_snap. HasCardPage and CountPages answer from those sets, so both
 * depend on loadSnapshot having run to its end.
 */
#include "html/websitebuilder.h"

#include "card/recordingrows.h"
#include "html/websiteparts.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"

namespace vl {

// The catalogue, read once before any page is written, and which cards get a page.

using namespace webbuild;

void WebSiteBuilder::loadSnapshot()
{
    // A large catalogue takes seconds to read: a cancel stops at the next row.
    const auto more = [this](Recordset &rs) { return !m_cancel && rs.next(); };
    // Filled aside, so that a cancel leaves the previous m_snap and page sets as they were instead
    // of half replaced.
    WebSiteSnapshot s;
    {
        Recordset rs = m_cn.query(QStringLiteral("SELECT SupportID, IconName FROM Supports WHERE DefIcon = 1"));
        while (more(rs)) {
            s.defIconIds << qint32(rs.integer(0));
            s.defIconNames << rs.text(1);
        }
    }
    {
        Recordset rs = m_cn.query(
            QStringLiteral("SELECT CpsID, CpsLname, CpsFname, CpsY, CatAcr FROM Cps ORDER BY CpsLname, CpsID"));
        while (more(rs)) {
            const qint32 id = qint32(rs.integer(0));
            WebPerson p{rs.text(1), rs.text(2), rs.text(3), rs.text(4)};
            // The list shows the last name first, and Trim drops the space left by an empty part:
            // "A", "B" and no Y give "A B". The id in the ORDER BY keeps people of the same last
            // name in a stable order.
            s.listCps << WebListRow{id, vb::Trim(p.Lname + QLatin1Char(' ') + p.Fname + QLatin1Char(' ') + p.Y)};
            s.cps.insert(id, p);
        }
    }
    {
        Recordset rs = m_cn.query(QStringLiteral("SELECT PfrID, PfrLname, PfrFname FROM Pfr ORDER BY PfrLname, PfrID"));
        while (more(rs)) {
            const qint32 id = qint32(rs.integer(0));
            WebPerson p{rs.text(1), rs.text(2), {}, {}};
            s.listPfr << WebListRow{id, vb::Trim(p.Lname + QLatin1Char(' ') + p.Fname)};
            s.pfr.insert(id, p);
        }
    }
    {
        // LEFT JOINs keep a recording that has no label, source or support. The values below are
        // read by column position, so a column added or moved here has to be matched in the
        // numbers of the loop.
        Recordset rs = m_cn.query(QStringLiteral(
            "SELECT Rec.RecID, Rec.RecTitle, Rec.Rating, Rec.ProdNbr, Rec.Notes, Rec.RecSubTitle, Rec.Barcode, "
            "Rec.LocationCode, Rec.UnitsNbr, Rec.Spars, Rec.RelDate, Rec.Price, Rec.RefRec, Labels.LabelID, "
            "Labels.LabelName, Sources.SourceType, Supports.SupportType, Supports.SupportID FROM Rec "
            "LEFT JOIN Labels ON Labels.LabelID = Rec.LabelID LEFT JOIN Sources ON Sources.SourceID = Rec.SourceID "
            "LEFT JOIN Supports ON Supports.SupportID = Rec.SupportID ORDER BY Rec.RecTitle, Rec.RecID"));
        while (more(rs)) {
            WebRecRow r;
            r.RecID = qint32(rs.integer(0));
            r.RecTitle = rs.text(1);
            r.Rating = rs.text(2);
            r.ProdNbr = rs.text(3);
            r.Notes = rs.text(4);
            r.RecSubTitle = rs.text(5);
            r.Barcode = rs.text(6);
            r.LocationCode = rs.text(7);
            r.UnitsNbr = rs.text(8);
            r.Spars = rs.text(9);
            r.RelDate = rs.text(10);
            r.Price = rs.text(11);
            // Null and 0 both count as not set.
            r.RefRec = !rs.isNull(12) && rs.integer(12) != 0;
            // Column 13 is Labels.LabelID, not Rec.LabelID: a recording that points to a label no
            // longer there gets null from the join, not the dangling id. The support id in column
            // 17 works the same way.
            r.LabelID = qint32(rs.integer(13));
            r.LabelName = rs.text(14);
            r.SourceType = rs.text(15);
            r.SupportType = rs.text(16);
            r.SupportID = qint32(rs.integer(17));
            s.listRec << WebListRow{r.RecID, vb::Trim(r.RecTitle)};
            s.rec.insert(r.RecID, r);
        }
    }
    {
        // The joins serve only the sorting, but they return an item once for each of its
        // subcategories. An item in two of them stands twice in listCus, while cusTitle and the
        // page set hold it once.
        Recordset rs = m_cn.query(QStringLiteral(
            "SELECT UserDef.UserDefID, UserDef.UserDefTitle FROM UserDef "
            "LEFT JOIN UserDefSubCatJoin ON UserDef.UserDefID = UserDefSubCatJoin.UserDefID "
            "LEFT JOIN UserDefSubCat ON UserDefSubCat.UserDefSubCatID = UserDefSubCatJoin.UserDefSubCatID "
            "LEFT JOIN UserDefClass ON UserDefClass.UserDefClassID = UserDefSubCat.UserDefClassID "
            "ORDER BY UserDefTitle, UserDefClassName, UserDefSubCatName, UserDef.UserDefID"));
        while (more(rs)) {
            const qint32 id = qint32(rs.integer(0));
            s.listCus << WebListRow{id, rs.text(1)};
            s.cusTitle.insert(id, rs.text(1));
        }
    }
    {
        Recordset rs = m_cn.query(QStringLiteral("SELECT RelatedCat, RelatedID, ImageID, ImageTitle FROM Images "
                                                 "ORDER BY RelatedCat, RelatedID, OrderNbr, ImageID"));
        while (more(rs)) {
            const QString key = attachmentKey(rs.text(0), qint32(rs.integer(1)));
            // Rows arrive by OrderNbr, then ImageID, so the first one seen for an owner is its
            // leading image, and the check keeps later ones from replacing it. Recording 12 has
            // the key "Rec:12".
            if (!s.firstImage.contains(key))
                s.firstImage.insert(key, WebAttachment{qint32(rs.integer(2)), rs.text(3)});
        }
    }
    {
        Recordset rs = m_cn.query(QStringLiteral("SELECT RelatedCat, RelatedID, CardID, CardTitle FROM Cards "
                                                 "ORDER BY RelatedCat, RelatedID, OrderNbr, CardID"));
        // Unlike images, all of an owner's documents are kept, in their order. A key comes into
        // being only with its first document, so the filter below can take a present key to mean
        // at least one.
        while (more(rs))
            s.documents[attachmentKey(rs.text(0), qint32(rs.integer(1)))]
                << WebAttachment{qint32(rs.integer(2)), rs.text(3)};
    }
    // Both link tables are read twice. By owner, the recordings come in title order, and the INNER
    // JOIN drops links to recordings that are gone. By recording, the people keep the order of the
    // table's rowid, and nothing is checked against the person tables. Table and column names
    // cannot be bound as SQL parameters, so they are put into the text from these fixed literals.
    for (const auto &[table, key, byOwner, byRec] :
         {std::tuple{QStringLiteral("CpsOnRec"), QStringLiteral("CpsID"), &s.cpsRecs, &s.recCps},
          std::tuple{QStringLiteral("PfrOnRec"), QStringLiteral("PfrID"), &s.pfrRecs, &s.recPfr}}) {
        Recordset byTitle = m_cn.query(QStringLiteral("SELECT j.%1, j.RecID FROM %2 j INNER JOIN Rec ON Rec.RecID = "
                                                      "j.RecID ORDER BY Rec.RecTitle, Rec.RecID")
                                           .arg(key, table));
        while (more(byTitle))
            (*byOwner)[qint32(byTitle.integer(0))] << qint32(byTitle.integer(1));
        Recordset stored = m_cn.query(QStringLiteral("SELECT RecID, %1 FROM %2 ORDER BY rowid").arg(key, table));
        while (more(stored))
            (*byRec)[qint32(stored.integer(0))] << qint32(stored.integer(1));
    }
    {
        Recordset rs = m_cn.query(QStringLiteral("SELECT PfrOnRec.RecID, Pfr.PfrLname FROM Pfr INNER JOIN PfrOnRec ON "
                                                 "Pfr.PfrID = PfrOnRec.PfrID ORDER BY PfrOnRec.RecID, PfrOnRec.Pos, "
                                                 "Pfr.PfrLname"));
        // Names are gathered first because PerformersLine needs a recording's whole list at once.
        // The order within a list comes from Pos, then the last name.
        QHash<qint32, QStringList> names;
        while (more(rs))
            names[qint32(rs.integer(0))] << rs.text(1);
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            s.recPerformers.insert(it.key(), PerformersLine(it.value()));
    }
    {
        // The INNER JOIN leaves out entries whose composition is gone. CpsID is taken from
        // CompOnRec without a look at Cps, so its composer may be missing from the snapshot.
        Recordset rs = m_cn.query(QStringLiteral(
            "SELECT CompOnRec.RecID, CompOnRec.CpsID, CompOnRec.Pos, Compositions.CompTitle, Compositions.CompNbr, "
            "CompOnRec.ExtraitName FROM Compositions INNER JOIN CompOnRec ON Compositions.CompID = CompOnRec.CompID "
            "ORDER BY CompOnRec.RecID, CompOnRec.Pos, CompOnRec.CompOnRecID"));
        while (more(rs))
            s.recWorks[qint32(rs.integer(0))]
                << WebWorkRow{qint32(rs.integer(1)), qint32(rs.integer(2)), rs.text(3), rs.text(4), rs.text(5)};
    }
    {
        Recordset rs = m_cn.query(
            QStringLiteral("SELECT UserDefID, ItemType, ItemID FROM Relations ORDER BY UserDefID, RelationID"));
        while (more(rs))
            s.relations[qint32(rs.integer(0))] << WebRelation{rs.text(1), qint32(rs.integer(2))};
    }
    // After a cancel the loops above end early and look just like finished ones, so this test is
    // what keeps partial data out of m_snap.
    if (m_cancel)
        return;
    m_snap = std::move(s);

    // One filter rule for the count, the list links and the card pages.
    const auto pages = [this](bool chosen, const QList<WebListRow> &rows, const QString &kind, QSet<qint32> &out) {
        // Cleared before the choice is looked at, so a kind switched off since an earlier load
        // keeps no old pages and gets no links.
        out.clear();
        if (!chosen)
            return;
        // Attachments are keyed by owner category, not by kind: custom item 7 is looked up as
        // "UserDef:7". With both skip options on, a card needs an image and a document to get its
        // page.
        const QString cat = ownerCategory(kind);
        for (const WebListRow &r : rows) {
            const QString key = attachmentKey(cat, r.id);
            if (m_opt.SkipNoImage && !m_snap.firstImage.contains(key))
                continue;
            if (m_opt.SkipNoDoc && !m_snap.documents.contains(key))
                continue;
            out.insert(r.id);
        }
    };
    pages(m_opt.BuildCps, m_snap.listCps, QStringLiteral("Cps"), m_pagesCps);
    pages(m_opt.BuildPfr, m_snap.listPfr, QStringLiteral("Pfr"), m_pagesPfr);
    pages(m_opt.BuildRec, m_snap.listRec, QStringLiteral("Rec"), m_pagesRec);
    pages(m_opt.BuildCus, m_snap.listCus, QStringLiteral("Cus"), m_pagesCus);
}

const QSet<qint32> &WebSiteBuilder::pagesOf(const QString &kind) const
{
    // The result is a reference, so the empty set for an unknown kind has to outlive the call.
    static const QSet<qint32> none;
    if (kind == QLatin1String("Cps"))
        return m_pagesCps;
    if (kind == QLatin1String("Pfr"))
        return m_pagesPfr;
    if (kind == QLatin1String("Rec"))
        return m_pagesRec;
    if (kind == QLatin1String("Cus"))
        return m_pagesCus;
    return none;
}

// False for an unknown kind, a kind not chosen, and a card left out by the image or document
// filter.
bool WebSiteBuilder::HasCardPage(const QString &kind, qint32 id) const
{
    return pagesOf(kind).contains(id);
}

// Starts from one page that does not depend on the choices; each chosen kind then adds its card
// pages and one more, even when its set is empty. Composers with 40 cards and recordings with 100
// give 1 + 41 + 101 = 143.
int WebSiteBuilder::CountPages() const
{
    int n = 1;
    for (const auto &[chosen, set] : {std::pair{m_opt.BuildCps, &m_pagesCps}, std::pair{m_opt.BuildPfr, &m_pagesPfr},
                                      std::pair{m_opt.BuildRec, &m_pagesRec}, std::pair{m_opt.BuildCus, &m_pagesCus}})
        if (chosen)
            n += int(set->size()) + 1;
    return n;
}

} // namespace vl
