#include "html/websitebuilder.h"

#include "card/recordingrows.h"
#include "core/cardkeys.h"
#include "core/class1.h"
#include "core/shareddata.h"
#include "core/supporticons.h"
#include "html/htmlpageframe.h"
#include "html/htmltext.h"
#include "html/websitefolder.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/drives.h"
#include "platform/recordset.h"
#include "platform/richtext.h"
#include "platform/vbhelpers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTextDocument>
#include <QUrl>

#include <sys/stat.h>
#include <thread>

namespace vl {

namespace {

const QString Nl = QString::fromLatin1(CrLf);

QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}

QString ln(int spaces, const QString &text)
{
    return sp(spaces) + text + Nl;
}

QString pt(qint16 size)
{
    return QString::number(size) + QLatin1String("pt");
}

// Custom items own their attachments under "UserDef"; the other kinds under their own code.
QString ownerCategory(const QString &kind)
{
    return kind == QLatin1String("Cus") ? QStringLiteral("UserDef") : kind;
}

QString attachmentKey(const QString &category, qint32 id)
{
    return category + QLatin1Char(':') + QString::number(id);
}

// The list's separator cut off: trimmed, the last "/" dropped, trimmed again.
QString cutLastSeparator(const QString &list)
{
    if (list.isEmpty())
        return list;
    return vb::Trim(vb::Trim(list).chopped(1));
}

QString linked(const QString &href, const QString &html, bool link)
{
    return link ? QStringLiteral("<a href=\"") + href + QStringLiteral("\">") + html + QStringLiteral("</a>") : html;
}

// Only a regular file is copied: a FIFO or a device would hang or flood the build.
bool isRegularFile(const QString &path)
{
    struct stat st{};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// A card's file is published only when it is a regular file of its data folder itself: a link there, a
// device or a path leading out of the folder would put any file of the machine into the site. False with
// why empty when the file is missing, with the reason when it was refused.
bool isPublishable(const QString &folder, const QString &path, QString &why)
{
    struct stat st{};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    if (S_ISLNK(st.st_mode)) {
        why = QStringLiteral("it is a link");
    } else if (!S_ISREG(st.st_mode)) {
        why = QStringLiteral("it is not a regular file");
    } else {
        const QString inside = QFileInfo(folder).canonicalFilePath();
        const QString file = QFileInfo(path).canonicalFilePath();
        if (!inside.isEmpty() && file.startsWith(inside + QLatin1Char('/')))
            return true;
        why = QStringLiteral("it is not inside the folder ") + QDir::toNativeSeparators(folder);
    }
    return false;
}

struct SiteGif
{
    qint16 resId;
    const char *name;
};
// File names in the case the pages link them.
constexpr SiteGif SiteGifs[] = {{102, "Logo"},     {103, "valid-html401"}, {104, "CD"},    {105, "Cassette"},
                                {106, "DAT"},      {107, "DVD"},           {108, "VHS"},   {109, "Vinyl"},
                                {110, "PCM"},      {111, "Minidisc"},      {112, "Support"}, {113, "heart"},
                                {114, "Sacd"},     {115, "BluRay"},        {116, "HdDvd"}};

bool isSupportIconName(const QString &name)
{
    for (const SiteGif &g : SiteGifs)
        if (g.resId != 102 && g.resId != 103 && g.resId != 113 && name == QLatin1String(g.name))
            return true;
    return false;
}

// The background's name in the site: ASCII, and never one of the site's other picture names.
QString backgroundName(const QString &path)
{
    QString name = QFileInfo(path).fileName();
    for (QChar &c : name)
        if (!(c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-'))))
            c = QLatin1Char('_');
    return QStringLiteral("background-") + name;
}

// Runs work on `workers` threads (one per core for 0), this one among them.
void runPool(int workers, const std::function<void()> &work)
{
    const int n = std::clamp(workers > 0 ? workers : int(std::thread::hardware_concurrency()), 1, 64);
    std::vector<std::thread> pool;
    for (int i = 1; i < n; ++i)
        pool.emplace_back(work);
    work();
    for (std::thread &t : pool)
        t.join();
}

} // namespace

WebSiteBuilder::WebSiteBuilder(Connection &cn, const WebSiteOptions &options, WebSiteEnvironment env)
    : m_cn(cn), m_opt(options), m_env(std::move(env)), m_site(m_env.settings)
{
    m_site.BackgroundImage.clear();
}

WebSiteBuilder::~WebSiteBuilder() = default;

QString WebSiteBuilder::message() const
{
    QMutexLocker lock(&m_mutex);
    return m_message;
}

QString WebSiteBuilder::currentPage() const
{
    QMutexLocker lock(&m_mutex);
    return m_current;
}

QStringList WebSiteBuilder::log() const
{
    QMutexLocker lock(&m_mutex);
    return m_log;
}

void WebSiteBuilder::skipped(const QString &file, const QString &why) const
{
    QMutexLocker lock(&m_mutex);
    m_log << QStringLiteral("Skipped ") + QDir::toNativeSeparators(file) + QStringLiteral(": ") + why + QLatin1Char('.');
}

void WebSiteBuilder::fail(const QString &error)
{
    QMutexLocker lock(&m_mutex);
    if (!m_failed.exchange(true))
        m_message = error;
}

// ---------------------------------------------------------------------------------------------------------
// The catalogue, read once.

void WebSiteBuilder::loadSnapshot()
{
    WebSiteSnapshot s;
    {
        Recordset rs = m_cn.query(QStringLiteral("SELECT SupportID, IconName FROM Supports WHERE DefIcon = 1"));
        while (rs.next()) {
            s.defIconIds << qint32(rs.integer(0));
            s.defIconNames << rs.text(1);
        }
    }
    {
        Recordset rs = m_cn.query(
            QStringLiteral("SELECT CpsID, CpsLname, CpsFname, CpsY, CatAcr FROM Cps ORDER BY CpsLname, CpsID"));
        while (rs.next()) {
            const qint32 id = qint32(rs.integer(0));
            WebPerson p{rs.text(1), rs.text(2), rs.text(3), rs.text(4)};
            s.listCps << WebListRow{id, vb::Trim(p.Lname + QLatin1Char(' ') + p.Fname + QLatin1Char(' ') + p.Y)};
            s.cps.insert(id, p);
        }
    }
    {
        Recordset rs = m_cn.query(QStringLiteral("SELECT PfrID, PfrLname, PfrFname FROM Pfr ORDER BY PfrLname, PfrID"));
        while (rs.next()) {
            const qint32 id = qint32(rs.integer(0));
            WebPerson p{rs.text(1), rs.text(2), {}, {}};
            s.listPfr << WebListRow{id, vb::Trim(p.Lname + QLatin1Char(' ') + p.Fname)};
            s.pfr.insert(id, p);
        }
    }
    {
        Recordset rs = m_cn.query(QStringLiteral(
            "SELECT Rec.RecID, Rec.RecTitle, Rec.Rating, Rec.ProdNbr, Rec.Notes, Rec.RecSubTitle, Rec.Barcode, "
            "Rec.LocationCode, Rec.UnitsNbr, Rec.Spars, Rec.RelDate, Rec.Price, Rec.RefRec, Labels.LabelID, "
            "Labels.LabelName, Sources.SourceType, Supports.SupportType, Supports.SupportID FROM Rec "
            "LEFT JOIN Labels ON Labels.LabelID = Rec.LabelID LEFT JOIN Sources ON Sources.SourceID = Rec.SourceID "
            "LEFT JOIN Supports ON Supports.SupportID = Rec.SupportID ORDER BY Rec.RecTitle, Rec.RecID"));
        while (rs.next()) {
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
            r.RefRec = !rs.isNull(12) && rs.integer(12) != 0;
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
        Recordset rs = m_cn.query(QStringLiteral(
            "SELECT UserDef.UserDefID, UserDef.UserDefTitle FROM UserDef "
            "LEFT JOIN UserDefSubCatJoin ON UserDef.UserDefID = UserDefSubCatJoin.UserDefID "
            "LEFT JOIN UserDefSubCat ON UserDefSubCat.UserDefSubCatID = UserDefSubCatJoin.UserDefSubCatID "
            "LEFT JOIN UserDefClass ON UserDefClass.UserDefClassID = UserDefSubCat.UserDefClassID "
            "ORDER BY UserDefTitle, UserDefClassName, UserDefSubCatName, UserDef.UserDefID"));
        while (rs.next()) {
            const qint32 id = qint32(rs.integer(0));
            s.listCus << WebListRow{id, rs.text(1)};
            s.cusTitle.insert(id, rs.text(1));
        }
    }
    {
        Recordset rs = m_cn.query(QStringLiteral("SELECT RelatedCat, RelatedID, ImageID, ImageTitle FROM Images "
                                                 "ORDER BY RelatedCat, RelatedID, OrderNbr, ImageID"));
        while (rs.next()) {
            const QString key = attachmentKey(rs.text(0), qint32(rs.integer(1)));
            if (!s.firstImage.contains(key))
                s.firstImage.insert(key, WebAttachment{qint32(rs.integer(2)), rs.text(3)});
        }
    }
    {
        Recordset rs = m_cn.query(QStringLiteral("SELECT RelatedCat, RelatedID, CardID, CardTitle FROM Cards "
                                                 "ORDER BY RelatedCat, RelatedID, OrderNbr, CardID"));
        while (rs.next())
            s.documents[attachmentKey(rs.text(0), qint32(rs.integer(1)))]
                << WebAttachment{qint32(rs.integer(2)), rs.text(3)};
    }
    for (const auto &[table, key, byOwner, byRec] :
         {std::tuple{QStringLiteral("CpsOnRec"), QStringLiteral("CpsID"), &s.cpsRecs, &s.recCps},
          std::tuple{QStringLiteral("PfrOnRec"), QStringLiteral("PfrID"), &s.pfrRecs, &s.recPfr}}) {
        Recordset byTitle = m_cn.query(QStringLiteral("SELECT j.%1, j.RecID FROM %2 j INNER JOIN Rec ON Rec.RecID = "
                                                      "j.RecID ORDER BY Rec.RecTitle, Rec.RecID")
                                           .arg(key, table));
        while (byTitle.next())
            (*byOwner)[qint32(byTitle.integer(0))] << qint32(byTitle.integer(1));
        Recordset stored = m_cn.query(QStringLiteral("SELECT RecID, %1 FROM %2 ORDER BY rowid").arg(key, table));
        while (stored.next())
            (*byRec)[qint32(stored.integer(0))] << qint32(stored.integer(1));
    }
    {
        Recordset rs = m_cn.query(QStringLiteral("SELECT PfrOnRec.RecID, Pfr.PfrLname FROM Pfr INNER JOIN PfrOnRec ON "
                                                 "Pfr.PfrID = PfrOnRec.PfrID ORDER BY PfrOnRec.RecID, PfrOnRec.Pos, "
                                                 "Pfr.PfrLname"));
        QHash<qint32, QStringList> names;
        while (rs.next())
            names[qint32(rs.integer(0))] << rs.text(1);
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            s.recPerformers.insert(it.key(), PerformersLine(it.value()));
    }
    {
        Recordset rs = m_cn.query(QStringLiteral(
            "SELECT CompOnRec.RecID, CompOnRec.CpsID, CompOnRec.Pos, Compositions.CompTitle, Compositions.CompNbr, "
            "CompOnRec.ExtraitName FROM Compositions INNER JOIN CompOnRec ON Compositions.CompID = CompOnRec.CompID "
            "ORDER BY CompOnRec.RecID, CompOnRec.Pos, CompOnRec.CompOnRecID"));
        while (rs.next())
            s.recWorks[qint32(rs.integer(0))] << WebWorkRow{qint32(rs.integer(1)), qint32(rs.integer(2)), rs.text(3),
                                                            rs.text(4), rs.text(5)};
    }
    {
        Recordset rs =
            m_cn.query(QStringLiteral("SELECT UserDefID, ItemType, ItemID FROM Relations ORDER BY UserDefID, RelationID"));
        while (rs.next())
            s.relations[qint32(rs.integer(0))] << WebRelation{rs.text(1), qint32(rs.integer(2))};
    }
    m_snap = std::move(s);

    // One filter rule for the count, the list links and the card pages.
    const auto pages = [this](bool chosen, const QList<WebListRow> &rows, const QString &kind, QSet<qint32> &out) {
        out.clear();
        if (!chosen)
            return;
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

bool WebSiteBuilder::HasCardPage(const QString &kind, qint32 id) const
{
    return pagesOf(kind).contains(id);
}

int WebSiteBuilder::CountPages() const
{
    int n = 1;
    for (const auto &[chosen, set] : {std::pair{m_opt.BuildCps, &m_pagesCps}, std::pair{m_opt.BuildPfr, &m_pagesPfr},
                                      std::pair{m_opt.BuildRec, &m_pagesRec}, std::pair{m_opt.BuildCus, &m_pagesCus}})
        if (chosen)
            n += int(set->size()) + 1;
    return n;
}

// ---------------------------------------------------------------------------------------------------------
// Page texts.

QString WebSiteBuilder::pageHead(const QString &title) const
{
    return HtmlPageHead(m_site, title);
}

QString WebSiteBuilder::footer() const
{
    return HtmlSignatureFooter(m_site.TextFontSize, QStringLiteral("images"), m_env.makerSite,
                               FooterIndent{sp(3), sp(5), sp(9)})
        + Nl;
}

namespace {

QString homeParagraph()
{
    return QStringLiteral("<p style=\"font-size: 10pt;\"><a href=\"Index.htm\">Home</a></p>") + Nl;
}

QString oneCellBand(const QString &titleText, qint16 headerFontSize)
{
    return ln(0, QStringLiteral("<table style=\"width: 100%\">")) + ln(4, QStringLiteral("<tr>"))
        + ln(8, QStringLiteral("<td style=\"width: 100%; font-size: ") + pt(headerFontSize) + QStringLiteral(";\">"))
        + ln(12, QStringLiteral("<p>") + HtmlText(titleText) + QStringLiteral("</p>")) + ln(8, QStringLiteral("</td>"))
        + ln(4, QStringLiteral("</tr>")) + ln(0, QStringLiteral("</table>")) + ln(0, QStringLiteral("<p>"))
        + ln(0, QStringLiteral("<hr>")) + ln(0, QStringLiteral("<p>")) + ln(0, QStringLiteral("<table style=\"width: 100%\">"));
}

QString listRow(const QString &entryHtml, qint16 textFontSize)
{
    return ln(4, QStringLiteral("<tr>"))
        + ln(8, QStringLiteral("<td style=\"width: 100%; font-size: ") + pt(textFontSize) + QStringLiteral("\">"))
        + ln(13, entryHtml) + ln(8, QStringLiteral("</td>")) + ln(4, QStringLiteral("</tr>"));
}

struct ListKind
{
    const char *kind;
    const char *file;
    const char *title;
};
constexpr ListKind ListKinds[] = {{"Cps", "Composers.htm", "Composers"},
                                  {"Pfr", "Performers.htm", "Performers"},
                                  {"Rec", "Recordings.htm", "Recordings"},
                                  {"Cus", "Custom.htm", "Custom"}};

const ListKind &listKind(const QString &kind)
{
    for (const ListKind &k : ListKinds)
        if (kind == QLatin1String(k.kind))
            return k;
    return ListKinds[0];
}

} // namespace

QString WebSiteBuilder::MakeListPage(const QString &kind) const
{
    const ListKind &k = listKind(kind);
    const QString title = QString::fromLatin1(k.title);
    QString out = pageHead(title) + homeParagraph() + oneCellBand(title, m_site.HeaderFontSize) + Nl;
    const QList<WebListRow> &rows = kind == QLatin1String("Cps")   ? m_snap.listCps
                                    : kind == QLatin1String("Pfr") ? m_snap.listPfr
                                    : kind == QLatin1String("Rec") ? m_snap.listRec
                                                                   : m_snap.listCus;
    for (const WebListRow &r : rows)
        out += listRow(linked(kind + QString::number(r.id) + QStringLiteral(".htm"), HtmlText(r.name),
                              HasCardPage(kind, r.id)),
                       m_site.TextFontSize)
            + Nl;
    // A table needs a row to be valid markup.
    if (rows.isEmpty())
        out += listRow(QString(), m_site.TextFontSize) + Nl;
    out += ln(0, QStringLiteral("</table>")) + ln(0, QStringLiteral("<p>")) + ln(0, QStringLiteral("<hr>")) + footer();
    return out;
}

QString WebSiteBuilder::MakeMainPage() const
{
    QString out = pageHead(m_site.MainPageTitle) + oneCellBand(m_site.MainPageTitle, m_site.HeaderFontSize);
    const bool built[] = {m_opt.BuildCps, m_opt.BuildPfr, m_opt.BuildRec, m_opt.BuildCus};
    for (int i = 0; i < 4; ++i) {
        const QString title = QString::fromLatin1(ListKinds[i].title);
        out += listRow(linked(QString::fromLatin1(ListKinds[i].file), title, built[i]), m_site.TextFontSize);
    }
    out += Nl + ln(0, QStringLiteral("</table>")) + ln(0, QStringLiteral("<p>")) + ln(0, QStringLiteral("<hr>"))
        + footer();
    return out;
}

QString WebSiteBuilder::documentText(qint32 cardId) const
{
    QTextDocument doc;
    RichText::loadFile(m_env.folders.Documents + QLatin1Char('/') + QString::number(cardId), doc);
    return RichText::plainText(doc);
}

QString WebSiteBuilder::MakeCardPage(qint32 id, const QString &kind) const
{
    if (!HasCardPage(kind, id))
        return {};
    const QString cat = ownerCategory(kind);
    const QString key = attachmentKey(cat, id);
    QString name;
    if (kind == QLatin1String("Cps")) {
        const WebPerson p = m_snap.cps.value(id);
        name = vb::Trim(p.Lname + QLatin1Char(' ') + p.Fname + QLatin1Char(' ') + p.Y);
    } else if (kind == QLatin1String("Pfr")) {
        const WebPerson p = m_snap.pfr.value(id);
        name = vb::Trim(p.Lname + QLatin1Char(' ') + p.Fname);
    } else if (kind == QLatin1String("Rec")) {
        name = vb::Trim(m_snap.rec.value(id).RecTitle);
    } else {
        name = m_snap.cusTitle.value(id);
    }

    const auto image = m_snap.firstImage.constFind(key);
    const bool picture = image != m_snap.firstImage.cend() && m_copiedImages.contains(image->id);
    QString out = pageHead(kind + QString::number(id)) + homeParagraph();
    out += ln(0, QStringLiteral("<table style=\"width: 100%\">")) + ln(4, QStringLiteral("<tr>"));
    if (picture) {
        out += ln(6, QStringLiteral("<td style=\"width: 25%\">"));
        out += ln(9, QStringLiteral("<img style=\"border: 0\" src=\"images/") + QString::number(image->id)
                         + QStringLiteral("\" width=\"200\" alt=\"") + HtmlText(image->title) + QStringLiteral("\">"));
        out += ln(6, QStringLiteral("</td>")) + ln(6, QStringLiteral("<td style=\"width: 5%\">"))
            + ln(6, QStringLiteral("</td>"));
    }
    out += ln(8, QStringLiteral("<td style=\"width: ") + (picture ? QStringLiteral("70") : QStringLiteral("100"))
                     + QStringLiteral("%; font-size: ") + pt(m_site.HeaderFontSize) + QStringLiteral(";\">"));
    out += ln(9, HtmlText(name));
    if (kind == QLatin1String("Rec"))
        out += MakeRecSpecBlock(m_snap.rec.value(id));
    out += ln(6, QStringLiteral("</td>")) + ln(4, QStringLiteral("</tr>")) + ln(0, QStringLiteral("</table>")) + Nl;

    if (kind == QLatin1String("Rec")) {
        out += MakeRecArtistsSection(id) + Nl;
        const QString works = MakeRecWorksSection(id);
        if (!works.isEmpty())
            out += works + Nl;
    }
    const QList<WebAttachment> docs = m_snap.documents.value(key);
    for (qsizetype i = 0; i < docs.size() && !(m_opt.OnlyFirstDoc && i > 0); ++i) {
        const QString file = m_env.folders.Documents + QLatin1Char('/') + QString::number(docs[i].id);
        QString why;
        if (isPublishable(m_env.folders.Documents, file, why))
            out += MakeDocSection(docs[i].title, documentText(docs[i].id)) + Nl;
        else if (!why.isEmpty())
            skipped(file, why);
    }
    if ((kind == QLatin1String("Cps") || kind == QLatin1String("Pfr")) && m_opt.BuildRec && m_opt.BuildRecList) {
        const QString related = MakeRelatedRecSection(kind, id);
        if (!related.isEmpty())
            out += related + Nl;
    }
    if (kind == QLatin1String("Cus") && m_opt.BuildCus)
        out += MakeRelationsSection(id) + Nl;
    for (int i = 0; i < 6; ++i)
        out += ln(0, QStringLiteral("<p>&nbsp;</p>"));
    out += ln(0, QStringLiteral("<hr>")) + footer();
    return out;
}

QString WebSiteBuilder::MakeDocSection(const QString &title, const QString &documentText) const
{
    const QString cell = QStringLiteral("<td style=\"width: 100%; font-size: ") + pt(m_site.TextFontSize)
        + QStringLiteral(";\">");
    QString text = HtmlText(documentText);
    text.replace(Nl, QStringLiteral("<br>"));
    return ln(0, QStringLiteral("<p>")) + ln(0, QStringLiteral("<hr>")) + ln(0, QStringLiteral("<table style=\"width: 100%\">"))
        + ln(3, QStringLiteral("<tr>")) + ln(6, cell) + ln(9, QStringLiteral("<b>") + HtmlText(title) + QStringLiteral("</b>"))
        + ln(6, QStringLiteral("</td>")) + ln(3, QStringLiteral("</tr>")) + ln(0, QStringLiteral("</table>"))
        + ln(0, QStringLiteral("<hr>")) + ln(0, QStringLiteral("<table style=\"width: 100%\">")) + ln(3, QStringLiteral("<tr>"))
        + ln(6, cell) + ln(9, text) + ln(6, QStringLiteral("</td>")) + ln(3, QStringLiteral("</tr>"))
        + ln(0, QStringLiteral("</table>"));
}

QString WebSiteBuilder::RelatedRecSql(const QString &kind)
{
    QString join;
    if (kind == QLatin1String("Cps"))
        join = QStringLiteral("CpsOnRec");
    else if (kind == QLatin1String("Pfr"))
        join = QStringLiteral("PfrOnRec");
    else
        return {};
    const QString idCol = kind + QStringLiteral("ID");
    return QStringLiteral("SELECT Rec.RecID, Rec.RecTitle, Rec.Rating, Rec.ProdNbr, Rec.Notes, Labels.LabelName, "
                          "Supports.SupportType, Supports.IconName, Sources.SourceType, %1.%2 FROM Rec "
                          "LEFT JOIN Labels ON Labels.LabelID = Rec.LabelID LEFT JOIN Sources ON Sources.SourceID = "
                          "Rec.SourceID LEFT JOIN Supports ON Supports.SupportID = Rec.SupportID INNER JOIN %1 ON "
                          "Rec.RecID = %1.RecID WHERE %1.%2 = ? ORDER BY Rec.RecTitle")
        .arg(join, idCol);
}

QString WebSiteBuilder::MakeRelatedRecSection(const QString &kind, qint32 id) const
{
    const QList<qint32> recs = (kind == QLatin1String("Cps") ? m_snap.cpsRecs : m_snap.pfrRecs).value(id);
    if (recs.isEmpty())
        return {};
    const QString cell50 = QStringLiteral("<td style=\"width: 50%; font-size: ") + pt(m_site.TextFontSize)
        + QStringLiteral(";\">");
    QString out = ln(0, QStringLiteral("<p>")) + ln(0, QStringLiteral("<hr>"))
        + ln(0, QStringLiteral("<table style=\"width: 100%\">")) + ln(4, QStringLiteral("<tr>"))
        + ln(6, QStringLiteral("<td style=\"width: 100%; font-size: ") + pt(m_site.TextFontSize) + QStringLiteral(";\">"))
        + ln(9, QStringLiteral("<b>Related recordings</b>")) + ln(7, QStringLiteral("</td>")) + ln(4, QStringLiteral("</tr>"))
        + ln(0, QStringLiteral("</table>")) + ln(0, QStringLiteral("<hr>"))
        + ln(0, QStringLiteral("<table style=\"width: 100%\">"));
    for (qint32 recId : recs) {
        const WebRecRow r = m_snap.rec.value(recId);
        const QString title = HtmlText(r.RecTitle + QStringLiteral(" (") + r.LabelName + QStringLiteral(") "));
        out += ln(3, QStringLiteral("<tr>")) + ln(6, cell50)
            + ln(10, linked(QStringLiteral("Rec") + QString::number(recId) + QStringLiteral(".htm"), title,
                            HasCardPage(QStringLiteral("Rec"), recId)))
            + ln(6, QStringLiteral("</td>")) + ln(6, cell50) + ln(10, HtmlText(m_snap.recPerformers.value(recId)))
            + ln(6, QStringLiteral("</td>")) + ln(4, QStringLiteral("</tr>"));
    }
    return out + ln(0, QStringLiteral("</table>"));
}

namespace {

QString twoCellRow(const QString &labelHtml, const QString &valueHtml, const QString &labelWidth,
                   const QString &valueWidth, qint16 textFontSize)
{
    const QString style = QStringLiteral("%; font-size: ") + pt(textFontSize) + QStringLiteral(";\">");
    return ln(3, QStringLiteral("<tr>")) + ln(6, QStringLiteral("<td style=\"width: ") + labelWidth + style)
        + ln(9, labelHtml + sp(6) + QStringLiteral("</td>"))
        + ln(6, QStringLiteral("<td style=\"width: ") + valueWidth + style)
        + ln(9, valueHtml + sp(6) + QStringLiteral("</td>")) + ln(3, QStringLiteral("</tr>"));
}

} // namespace

QString WebSiteBuilder::MakeRelationsSection(qint32 userDefId) const
{
    QString lists[3]; // composers, performers, recordings
    for (const WebRelation &rel : m_snap.relations.value(userDefId)) {
        int which = -1;
        QString text;
        if (rel.ItemType == QLatin1String("Cps") && m_snap.cps.contains(rel.ItemID)) {
            const WebPerson p = m_snap.cps.value(rel.ItemID);
            which = 0;
            text = p.Fname + QLatin1Char(' ') + p.Lname + QLatin1Char(' ') + p.Y;
        } else if (rel.ItemType == QLatin1String("Pfr") && m_snap.pfr.contains(rel.ItemID)) {
            const WebPerson p = m_snap.pfr.value(rel.ItemID);
            which = 1;
            text = p.Fname + QLatin1Char(' ') + p.Lname;
        } else if (rel.ItemType == QLatin1String("Rec") && m_snap.rec.contains(rel.ItemID)) {
            which = 2;
            text = m_snap.rec.value(rel.ItemID).RecTitle;
        }
        // A relation whose card is gone is left out; the others still show.
        if (which < 0)
            continue;
        lists[which] += linked(rel.ItemType + QString::number(rel.ItemID) + QStringLiteral(".htm"), HtmlText(text),
                               HasCardPage(rel.ItemType, rel.ItemID))
            + QStringLiteral(" / ");
    }
    QString out = ln(0, QStringLiteral("<hr>")) + ln(0, QStringLiteral("<p>"))
        + ln(0, QStringLiteral("<table style=\"width: 100%\">"));
    const char *labels[] = {"Related Composers: ", "Related Performers: ", "Related Recordings: "};
    for (int i = 0; i < 3; ++i)
        out += twoCellRow(QStringLiteral("<b>") + QLatin1String(labels[i]) + QStringLiteral("</b>"),
                          cutLastSeparator(lists[i]), QStringLiteral("20"), QStringLiteral("80"), m_site.TextFontSize);
    return out + ln(0, QStringLiteral("</table>")) + ln(0, QStringLiteral("<p>"));
}

QString WebSiteBuilder::SupportIconFile(qint32 supportId) const
{
    const QString icon = GetSupportIcon(supportId, m_snap.defIconIds, m_snap.defIconNames);
    // An icon name the site has no picture for would leave a broken image.
    return (isSupportIconName(icon) ? icon : QStringLiteral("Support")) + QStringLiteral(".gif");
}

QString WebSiteBuilder::MakeRecSpecBlock(const WebRecRow &r) const
{
    const QString cellStart = ln(18, QStringLiteral("<td style=\"width: 70%; font-size: ") + pt(m_site.TextFontSize)
                                         + QStringLiteral(";\">"));
    const auto blank = [](const QString &v) { return QLatin1Char(' ') + HtmlText(v); };
    QString support = blank(r.SupportType);
    if (!r.UnitsNbr.isEmpty())
        support += QStringLiteral(" (") + HtmlText(r.UnitsNbr) + QLatin1Char(')');
    support += QStringLiteral("  -  <B>Spars:</B>") + blank(r.Spars);
    const QString label = blank(r.LabelName) + QStringLiteral("  -  <B>Prod#:</B>") + blank(r.ProdNbr);

    QString out = ln(15, QStringLiteral("<table style=\"width: 100%\">")) + ln(18, QStringLiteral("<tr>")) + cellStart
        + ln(24, QStringLiteral("<i>") + HtmlText(r.RecSubTitle) + QStringLiteral("</i>")) + ln(24, QStringLiteral("</td>"))
        + ln(18, QStringLiteral("</tr>")) + ln(18, QStringLiteral("<tr>")) + cellStart
        + ln(22, QStringLiteral("<B>Support:</B>") + support) + ln(24, QStringLiteral("</td>"))
        + ln(24, QStringLiteral("<td rowspan=\"5\">"))
        + ln(27, QStringLiteral("<img style=\"border: 0\" src=\"images/") + SupportIconFile(r.SupportID)
                     + QStringLiteral("\" width=\"32\" alt = \"\">"))
        + ln(24, QStringLiteral("</td>"));
    if (r.LabelID != 0 && m_copiedLogos.contains(r.LabelID))
        out += ln(21, QStringLiteral("<td rowspan=\"5\">"))
            + ln(24, QStringLiteral("<img style=\"border: 0\" src=\"images/") + QString::number(r.LabelID)
                         + QStringLiteral("Lab\" width=\"70\" alt = \"\">"))
            + ln(21, QStringLiteral("</td>"));
    out += ln(21, QStringLiteral("</tr>"));
    const auto row = [&](int spaces, const QString &content) {
        return ln(21, QStringLiteral("<tr>")) + cellStart + sp(spaces) + content + Nl + ln(24, QStringLiteral("</td>"))
            + ln(21, QStringLiteral("</tr>"));
    };
    out += row(24, QStringLiteral("<B>Source:</B> ") + blank(r.SourceType));
    out += row(25, QStringLiteral("<B>Label:</B>") + label);
    out += row(25, QStringLiteral("<B>Rel.Date:</B> ") + blank(r.RelDate));
    out += row(25, QStringLiteral("<B>Barcode:</B> ") + blank(r.Barcode));
    out += row(25, QStringLiteral("<B>Loc.Code:</B> ") + blank(r.LocationCode));
    out += row(25, QStringLiteral("<B>Price:</B> ") + blank(r.Price));
    out += row(25, QStringLiteral("<B>Rating:</B> ") + blank(r.Rating)
                       + (r.RefRec ? Nl + QStringLiteral("<img style=\"border: 0\" src=\"images/heart.gif\" width=\"16\" "
                                                         "height=\"16\" alt = \"\">")
                                   : QString()));
    out += row(25, QStringLiteral("<B>Notes:</B> ") + blank(r.Notes));
    return out + ln(18, QStringLiteral("</table>"));
}

QString WebSiteBuilder::MakeRecArtistsSection(qint32 recId) const
{
    QString lists[2];
    const QString kinds[2] = {QStringLiteral("Cps"), QStringLiteral("Pfr")};
    const QList<qint32> ids[2] = {m_snap.recCps.value(recId), m_snap.recPfr.value(recId)};
    for (int i = 0; i < 2; ++i) {
        const QHash<qint32, WebPerson> &people = i == 0 ? m_snap.cps : m_snap.pfr;
        for (qint32 id : ids[i]) {
            const auto p = people.constFind(id);
            if (p == people.cend())
                continue;
            lists[i] += linked(kinds[i] + QString::number(id) + QStringLiteral(".htm"),
                               HtmlText(p->Fname + QLatin1Char(' ') + p->Lname), HasCardPage(kinds[i], id))
                + QStringLiteral(" / ");
        }
    }
    return ln(0, QStringLiteral("<hr>")) + ln(0, QStringLiteral("<p>")) + ln(0, QStringLiteral("<table style=\"width: 100%\">"))
        + twoCellRow(QStringLiteral("<b>Composers: </b>"), cutLastSeparator(lists[0]), QStringLiteral("10"),
                     QStringLiteral("90"), m_site.TextFontSize)
        + twoCellRow(QStringLiteral("<b>Performers: </b>"), cutLastSeparator(lists[1]), QStringLiteral("10"),
                     QStringLiteral("90"), m_site.TextFontSize)
        + ln(0, QStringLiteral("</table>")) + ln(0, QStringLiteral("<p>"));
}

QString WebSiteBuilder::MakeRecWorksSection(qint32 recId) const
{
    const QList<WebWorkRow> works = m_snap.recWorks.value(recId);
    if (works.isEmpty())
        return {};
    const auto cell = [this](const char *width) {
        return ln(6, QStringLiteral("<td style=\"width: ") + QLatin1String(width) + QStringLiteral("%; font-size: ")
                         + pt(m_site.TextFontSize) + QStringLiteral(";\">"));
    };
    QString out = ln(0, QStringLiteral("<hr>")) + ln(0, QStringLiteral("<p>")) + ln(0, QStringLiteral("<table style=\"width: 100%\">"));
    for (const WebWorkRow &w : works) {
        // A work whose composer row is gone shows an empty name and "Opus".
        const auto p = m_snap.cps.constFind(w.CpsID);
        const QString composer =
            p == m_snap.cps.cend() ? QString() : vb::Trim(p->Fname + QLatin1Char(' ') + p->Lname);
        const QString acr = p == m_snap.cps.cend() || p->CatAcr.isEmpty() ? QStringLiteral("Opus") : p->CatAcr;
        const QString position = QStringLiteral("%1.").arg(w.Pos, 2, 10, QLatin1Char('0'));
        const QString catalogue = w.CompNbr.isEmpty() ? QString() : QLatin1Char(' ') + acr + QLatin1Char(' ') + w.CompNbr;
        const QString work = w.CompTitle + QLatin1Char(' ') + catalogue + QLatin1Char(' ') + InParens(w.ExtraitName);
        out += ln(3, QStringLiteral("<tr>")) + cell("35") + ln(9, QStringLiteral("<b>") + HtmlText(composer) + QStringLiteral("</b>"))
            + ln(6, QStringLiteral("</td>")) + cell("5") + ln(9, position) + ln(6, QStringLiteral("</td>")) + cell("60")
            + ln(9, HtmlText(work)) + ln(6, QStringLiteral("</td>")) + ln(3, QStringLiteral("</tr>"));
    }
    return out + ln(0, QStringLiteral("</table>")) + ln(0, QStringLiteral("<p>"));
}

// ---------------------------------------------------------------------------------------------------------
// The run.

bool WebSiteBuilder::writePage(const QString &file, const QString &text)
{
    {
        QMutexLocker lock(&m_mutex);
        m_current = file;
    }
    const QByteArray bytes = PageBytes(text);
    QFile out(m_siteFolder + QLatin1Char('/') + file);
    const bool ok = file != m_failFile && out.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && out.write(bytes) == bytes.size() && out.flush();
    if (!ok) {
        fail(QStringLiteral("The page ") + file + QStringLiteral(" cannot be written: ")
             + (out.errorString().isEmpty() || file == m_failFile ? QStringLiteral("no space left on the device")
                                                                  : out.errorString()));
        return false;
    }
    m_bytes += bytes.size();
    ++m_written;
    if (m_pageHook)
        m_pageHook(file);
    return true;
}

bool WebSiteBuilder::writeJobs(const QList<Job> &jobs)
{
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        for (qsizetype i = next++; i < jobs.size(); i = next++) {
            if (m_cancel || m_failed)
                return;
            const QString text = jobs[i].text();
            if (text.isEmpty())
                continue;
            if (!writePage(jobs[i].file, text))
                return;
        }
    };
    runPool(m_env.workers, work);
    return !m_cancel && !m_failed;
}

QList<WebSiteBuilder::Job> WebSiteBuilder::pageJobs() const
{
    QList<Job> jobs;
    const bool chosen[] = {m_opt.BuildCps, m_opt.BuildPfr, m_opt.BuildRec, m_opt.BuildCus};
    for (int k = 0; k < 4; ++k) {
        if (!chosen[k])
            continue;
        const QString kind = QString::fromLatin1(ListKinds[k].kind);
        jobs << Job{QString::fromLatin1(ListKinds[k].file), [this, kind] { return MakeListPage(kind); }};
        // A custom item listed under several sub-categories has one page.
        QList<qint32> ids = pagesOf(kind).values();
        std::sort(ids.begin(), ids.end());
        for (qint32 id : ids)
            jobs << Job{kind + QString::number(id) + QStringLiteral(".htm"), [this, kind, id] { return MakeCardPage(id, kind); }};
    }
    return jobs;
}

bool WebSiteBuilder::prepare(QString &error)
{
    const QString images = m_siteFolder + QStringLiteral("/images");
    if (!QDir().mkdir(images)) {
        error = QStringLiteral("The folder ") + images + QStringLiteral(" cannot be created.");
        return false;
    }
    for (const SiteGif &g : SiteGifs) {
        QByteArray bytes;
        try {
            bytes = ResLib().GifToFile(g.resId);
        } catch (const std::exception &e) {
            error = QString::fromLocal8Bit(e.what());
            return false;
        }
        QFile f(images + QLatin1Char('/') + QLatin1String(g.name) + QStringLiteral(".gif"));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush()) {
            error = QStringLiteral("The file ") + f.fileName() + QStringLiteral(" cannot be written: ") + f.errorString();
            return false;
        }
        m_bytes += bytes.size();
    }
    // The pages name the copy in the site, never a file on the builder's disk.
    const QString bg = m_env.settings.BackgroundImage.trimmed();
    if (!bg.isEmpty()) {
        const QString source = bg.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) ? QUrl(bg).toLocalFile() : bg;
        if (isRegularFile(source)) {
            const QString name = backgroundName(source);
            if (QFile::copy(source, images + QLatin1Char('/') + name))
                m_site.BackgroundImage = QStringLiteral("images/") + name;
        }
    }
    return true;
}

bool WebSiteBuilder::copyAttachments()
{
    // Pictures and logos first, so that a page links only to a copy that is there.
    QList<std::pair<QString, QString>> copies; // source, name in images/
    QList<std::pair<bool, qint32>> what;        // logo?, id
    for (const QString &kind : {QStringLiteral("Cps"), QStringLiteral("Pfr"), QStringLiteral("Rec"), QStringLiteral("Cus")}) {
        const QString cat = ownerCategory(kind);
        for (qint32 id : pagesOf(kind)) {
            const auto image = m_snap.firstImage.constFind(attachmentKey(cat, id));
            if (image == m_snap.firstImage.cend())
                continue;
            copies << std::pair{m_env.folders.Images + QLatin1Char('/') + QString::number(image->id), QString::number(image->id)};
            what << std::pair{false, image->id};
        }
    }
    QSet<qint32> labels;
    for (qint32 id : m_pagesRec)
        if (const qint32 label = m_snap.rec.value(id).LabelID; label != 0)
            labels.insert(label);
    for (qint32 label : labels) {
        copies << std::pair{m_env.folders.Labels + QLatin1Char('/') + QString::number(label),
                            QString::number(label) + QStringLiteral("Lab")};
        what << std::pair{true, label};
    }
    std::vector<char> copied(size_t(copies.size()), 0);
    std::atomic<qsizetype> next{0};
    const QString images = m_siteFolder + QStringLiteral("/images/");
    const auto work = [&] {
        for (qsizetype i = next++; i < copies.size() && !m_cancel; i = next++) {
            QString why;
            if (!isPublishable(what[i].first ? m_env.folders.Labels : m_env.folders.Images, copies[i].first, why)) {
                if (!why.isEmpty())
                    skipped(copies[i].first, why);
                continue;
            }
            const QString target = images + copies[i].second;
            if (QFile::exists(target) || QFile::copy(copies[i].first, target)) {
                copied[size_t(i)] = 1;
                m_bytes += QFileInfo(target).size();
            }
        }
    };
    runPool(m_env.workers, work);
    for (qsizetype i = 0; i < copies.size(); ++i)
        if (copied[size_t(i)])
            (what[i].first ? m_copiedLogos : m_copiedImages).insert(what[i].second);
    return !m_cancel;
}

WebSiteOutcome WebSiteBuilder::run()
{
    const auto finish = [this](WebSiteOutcome outcome, const QString &text = {}) {
        if (!text.isEmpty()) {
            QMutexLocker lock(&m_mutex);
            m_message = text;
        }
        return outcome;
    };
    m_siteFolder.clear();
    const QString output = QDir::cleanPath(m_env.settings.OutputDir.trimmed());
    if (const QString refusal = WebSiteFolderRefusal(m_env.settings.OutputDir, m_env.keptFolders); !refusal.isEmpty())
        return finish(WebSiteOutcome::Refused, refusal);
    if (m_cancel)
        return WebSiteOutcome::Cancelled;

    QElapsedTimer clock;
    clock.start();
    try {
        loadSnapshot();
    } catch (const DbError &e) {
        return finish(WebSiteOutcome::Failed, QStringLiteral("Database error #") + QString::number(e.code())
                                                  + QStringLiteral(": ") + e.message());
    }
    m_snapshotSeconds = double(clock.nsecsElapsed()) / 1e9;
    m_total = CountPages();
    if (m_cancel)
        return WebSiteOutcome::Cancelled;

    qint64 count = 0;
    const qint64 needed = GetFolderSize(m_env.folders.Images, count) + 100000;
    qint64 size = 0;
    const qint64 free = GetDiskFreeSpace(QFileInfo(output).absolutePath(), size);
    if (free > 0 && needed >= free)
        return finish(WebSiteOutcome::NoSpace, QStringLiteral("There is not enough space in ") + output + QStringLiteral("."));

    WebSiteStaging staging(output);
    if (const QString error = staging.create(); !error.isEmpty())
        return finish(WebSiteOutcome::Failed, error);
    m_siteFolder = staging.folder();
    QString error;
    if (!prepare(error))
        return finish(WebSiteOutcome::Failed, error);
    if (!copyAttachments())
        return WebSiteOutcome::Cancelled;
    if (!writeJobs(pageJobs()) || !writeJobs({Job{QStringLiteral("Index.htm"), [this] { return MakeMainPage(); }}}))
        return m_failed ? WebSiteOutcome::Failed : WebSiteOutcome::Cancelled;
    if (m_cancel)
        return WebSiteOutcome::Cancelled;
    // The folder may have changed while the pages were written.
    if (const QString refusal = WebSiteFolderRefusal(output, m_env.keptFolders); !refusal.isEmpty())
        return finish(WebSiteOutcome::Refused, refusal);
    if (const QString failed = staging.publish(); !failed.isEmpty())
        return finish(WebSiteOutcome::Failed, failed);
    m_siteFolder = output;
    return WebSiteOutcome::Done;
}

} // namespace vl
