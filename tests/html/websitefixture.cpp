/*
 * Fills a fresh catalogue and its data folders with the cards the web site tests expect, and
 * supplies the helpers that run a builder and inspect its output. SetUp inserts the rows and
 * writes the matching files, leaving chosen gaps: ids that lead nowhere, rows without files, and a
 * damaged document. environment points a builder at those folders, and builder joins it with the
 * catalogue connection. The free functions work on finished folders, except FailClosesOfPages,
 * which hooks into a running build.
 */
#include "html/websitefixture.h"

#include "core/globals.h"
#include "platform/database/connection.h"
#include "support/diskflushfailure.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <chrono>
#include <mutex>
#include <thread>
#include <optional>

#include <sys/stat.h>

namespace vl::test {

// The base class goes first, because the connection and the program folder used below come from
// it. Many values are repeated in the tests and golden pages, so new rows are easier to add than
// old ones are to change.
void WebSiteTest::SetUp()
{
    FreshCatalogueTest::SetUp();
    ASSERT_TRUE(m_out.isValid());
    for (const char *f : {"Images", "Documents", "Labels", "Media"})
        ASSERT_TRUE(QDir().mkpath(dataFolder(QString::fromLatin1(f))));

    // The SQL and its parameters stay separate, so quotes and markup in the names reach the
    // database unchanged.
    const auto exec = [this](const char *sql, const QVariantList &params) { cn.exec(QString::fromUtf8(sql), params); };
    exec("INSERT INTO Labels (LabelID, LabelName) VALUES (?, ?)", {1, QStringLiteral("Deutsche <Gram> & Co")});
    exec("INSERT INTO Labels (LabelID, LabelName) VALUES (?, ?)", {2, QStringLiteral("Plain")});
    exec("INSERT INTO Sources (SourceID, SourceType) VALUES (?, ?)", {1, QStringLiteral("Live")});
    const char *cps = "INSERT INTO Cps (CpsID, CpsLname, CpsFname, CpsY, CatAcr) VALUES (?, ?, ?, ?, ?)";
    exec(cps, {1, QStringLiteral("Beethoven"), QStringLiteral("Ludwig van"), QStringLiteral("1770-1827"),
               QStringLiteral("Op.")});
    // No first name and no CatAcr, with markup in the last name: covers escaping and the title
    // that has two blanks before the year.
    exec(cps, {2, QStringLiteral("Smith & <b>Sons</b>"), QString(), QStringLiteral("1900"), QString()});
    // Letters outside Latin-1, quotation marks and no years.
    exec(cps, {3, QString::fromUtf8("Шостакович \"Q\""), QString::fromUtf8("Дмитрий"), QVariant(), QString()});
    const char *pfr = "INSERT INTO Pfr (PfrID, PfrLname, PfrFname) VALUES (?, ?, ?)";
    exec(pfr, {1, QStringLiteral("Karajan"), QStringLiteral("Herbert")});
    // The apostrophe and the control character \x01 test the page text; a valid HTML 4.01 page
    // cannot contain that character.
    exec(pfr, {2, QStringLiteral("O'Neil\x01"), QStringLiteral("Ann")});
    exec(pfr, {3, QStringLiteral("Gould"), QStringLiteral("Glenn")});
    const char *rec = "INSERT INTO Rec (RecID, RecTitle, LabelID, SupportID, SourceID, Rating, ProdNbr, Notes, "
                      "RecSubTitle, UnitsNbr, Spars, RefRec, Price) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    exec(rec,
         {1, QStringLiteral("B Symphonies 5 & 7"), 1, 1, 1, QStringLiteral("Excellent"), QStringLiteral("415 861-2"),
          QStringLiteral("Note <1>"), QStringLiteral("Sub"), 2, QStringLiteral("DDD"), 1, QStringLiteral("9.99")});
    // Has a label whose logo file is never written, and no support. Its title sorts before that of
    // recording 1, so order by title and order by id differ.
    exec(rec, {2, QStringLiteral("A <script>x</script>"), 2, QVariant(), QVariant(), QStringLiteral("Good"), QString(),
               QString(), QString(), 1, QStringLiteral("ADD"), 0, QString()});
    // Support 999 does not exist and there is no label or number of units.
    exec(rec, {3, QStringLiteral("Zeta"), QVariant(), 999, QVariant(), QStringLiteral("N/A"), QString(), QString(),
               QString(), QVariant(), QStringLiteral("N/A"), 0, QString()});
    // Shares label 1 with recording 1, so one logo file serves two pages.
    exec(rec, {4, QStringLiteral("Same label"), 1, 2, QVariant(), QStringLiteral("Fair"), QString(), QString(),
               QString(), 1, QStringLiteral("DDD"), 0, QString()});
    const char *cpsOn = "INSERT INTO CpsOnRec (RecID, CpsID) VALUES (?, ?)";
    exec(cpsOn, {1, 1});
    exec(cpsOn, {2, 1});
    exec(cpsOn, {2, 2});
    exec(cpsOn, {1, 3});
    const char *pfrOn = "INSERT INTO PfrOnRec (RecID, PfrID, Pos) VALUES (?, ?, ?)";
    exec(pfrOn, {1, 1, 1});
    // Stored after the row with Pos 1 although its Pos is 0, so stored order and Pos order can be
    // told apart.
    exec(pfrOn, {1, 3, 0});
    exec(pfrOn, {2, 2, 0});
    const char *comp = "INSERT INTO Compositions (CompID, CompTitle, CompNbr, CpsID) VALUES (?, ?, ?, ?)";
    exec(comp, {1, QStringLiteral("Symphony No. 5"), QStringLiteral("67"), 1});
    // Composer 99 does not exist, which leaves a work without a composer's name or catalogue
    // abbreviation.
    exec(comp, {2, QStringLiteral("Lost <piece>"), QStringLiteral("3"), 99});
    exec(comp, {3, QStringLiteral("Prelude"), QString(), 2});
    const char *compOn = "INSERT INTO CompOnRec (CompID, RecID, ExtraitName, Pos, CpsID) VALUES (?, ?, ?, ?, ?)";
    exec(compOn, {1, 1, QStringLiteral("Allegro con brio"), 1, 1});
    // Position 10 is inserted before position 2 so that only a numeric sort by Pos gives 1, 2, 10.
    exec(compOn, {2, 1, QString(), 10, 99});
    exec(compOn, {3, 1, QString(), 2, 2});
    const char *ud = "INSERT INTO UserDef (UserDefID, UserDefTitle) VALUES (?, ?)";
    exec(ud, {1, QStringLiteral("Concert hall")});
    exec(ud, {2, QStringLiteral("Tour <2024> & \"more\"")});
    exec(ud, {3, QStringLiteral("Empty")});
    exec("INSERT INTO UserDefClass (UserDefClassID, UserDefClassName) VALUES (?, ?)", {1, QStringLiteral("Places")});
    exec("INSERT INTO UserDefSubCat (UserDefSubCatID, UserDefSubCatName, UserDefClassID) VALUES (?, ?, ?)",
         {1, QStringLiteral("Halls"), 1});
    exec("INSERT INTO UserDefSubCat (UserDefSubCatID, UserDefSubCatName, UserDefClassID) VALUES (?, ?, ?)",
         {2, QStringLiteral("Venues"), 1});
    exec("INSERT INTO UserDefSubCatJoin (UserDefSubCatID, UserDefID) VALUES (?, ?)", {1, 1});
    // The same item in a second sub-category: it is listed twice but has one page.
    exec("INSERT INTO UserDefSubCatJoin (UserDefSubCatID, UserDefID) VALUES (?, ?)", {2, 1});
    const char *rel = "INSERT INTO Relations (UserDefID, ItemType, ItemID) VALUES (?, ?, ?)";
    exec(rel, {1, QStringLiteral("Cps"), 1});
    exec(rel, {1, QStringLiteral("Cps"), 999}); // its card is gone
    exec(rel, {1, QStringLiteral("Pfr"), 3});
    exec(rel, {1, QStringLiteral("Rec"), 2});
    exec(rel, {1, QStringLiteral("Rec"), 3});
    const char *img =
        "INSERT INTO Images (ImageID, ImageTitle, RelatedID, RelatedCat, OrderNbr) VALUES (?, ?, ?, ?, ?)";
    // The second picture has the lower id and is inserted first, so only OrderNbr leads to picture
    // 11.
    exec(img, {10, QStringLiteral("Second"), 1, QStringLiteral("Cps"), 2});
    exec(img, {11, QStringLiteral("Portrait \"1\""), 1, QStringLiteral("Cps"), 1});
    // No file is written for picture 12 on purpose. Card 23 below is the same case for documents.
    exec(img, {12, QStringLiteral("Missing file"), 2, QStringLiteral("Pfr"), 1});
    exec(img, {13, QStringLiteral("Cover"), 1, QStringLiteral("Rec"), 1});
    // Custom items are stored under "UserDef" here, while their pages are named Cus.
    exec(img, {14, QStringLiteral("A pipe"), 1, QStringLiteral("UserDef"), 1});
    writeData(QStringLiteral("Images"), 10, "BM second");
    writeData(QStringLiteral("Images"), 11, "BM first");
    writeData(QStringLiteral("Images"), 13, "BM cover");
    // A FIFO where a picture should be: copying it would hang the build.
    ::mkfifo(QFile::encodeName(dataFolder(QStringLiteral("Images/14"))).constData(), 0600);
    // Label 2 deliberately gets no logo.
    writeData(QStringLiteral("Labels"), 1, "GIF89a logo");
    const char *card = "INSERT INTO Cards (CardID, CardTitle, RelatedID, RelatedCat, OrderNbr) VALUES (?, ?, ?, ?, ?)";
    exec(card, {20, QStringLiteral("Life & <works>"), 1, QStringLiteral("Cps"), 1});
    exec(card, {21, QStringLiteral("Second document"), 1, QStringLiteral("Cps"), 2});
    exec(card, {22, QStringLiteral("Damaged"), 2, QStringLiteral("Rec"), 1});
    exec(card, {23, QStringLiteral("Missing"), 2, QStringLiteral("UserDef"), 1});
    exec(card, {24, QString(), 1, QStringLiteral("Pfr"), 1});
    // The \par splits this into two paragraphs, which the page joins with <br>; the < and & must
    // come out escaped.
    writeData(QStringLiteral("Documents"), 20, "{\\rtf1\\ansi First < para\\par Second & para}");
    writeData(QStringLiteral("Documents"), 21, "{\\rtf1\\ansi The second text.}");
    writeData(QStringLiteral("Documents"), 22, "{\\rtf1 {{{\\b broken \\u9999999 \x01\x02");
    writeData(QStringLiteral("Documents"), 24, "{\\rtf1\\ansi Conductor.}");
}

void WebSiteTest::TearDown()
{
    // The output folder needs no step here: QTemporaryDir deletes it when the fixture object is
    // destroyed.
    FreshCatalogueTest::TearDown();
}

// Data files are named by the bare id, without an extension. An existing file is replaced.
void WebSiteTest::writeData(const QString &folder, qint32 id, const QByteArray &bytes) const
{
    QFile f(dataFolder(folder) + QLatin1Char('/') + QString::number(id));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Returns a new value on each call, so a test can change its copy before handing it to a builder
// without affecting others.
WebSiteEnvironment WebSiteTest::environment() const
{
    WebSiteEnvironment env;
    env.settings.BackgroundColor = 0xFFFFFF;
    env.settings.HeaderFontSize = 18;
    env.settings.TextFontSize = 10;
    env.settings.TextFontType = QStringLiteral("Verdana");
    env.settings.OutputDir = outputDir();
    env.settings.MainPageTitle = QStringLiteral("My <collection>");
    env.folders.Images = dataFolder(QStringLiteral("Images"));
    env.folders.Documents = dataFolder(QStringLiteral("Documents"));
    env.folders.Labels = dataFolder(QStringLiteral("Labels"));
    env.folders.Media = dataFolder(QStringLiteral("Media"));
    env.folders.Database = cataloguePath();
    // Read from env.folders, so it must follow the assignments above. A test that later swaps a
    // folder in its copy leaves the old path in this list.
    env.keptFolders = {programFolder(),    env.folders.Images, env.folders.Documents,
                       env.folders.Labels, env.folders.Media,  QFileInfo(cataloguePath()).absolutePath()};
    env.workers = 3;
    return env;
}

WebSiteOptions WebSiteTest::allKinds()
{
    WebSiteOptions o;
    // The filters, SkipNoImage, SkipNoDoc and OnlyFirstDoc, keep their defaults.
    o.BuildCps = o.BuildPfr = o.BuildRec = o.BuildCus = o.BuildRecList = true;
    return o;
}

std::unique_ptr<WebSiteBuilder> WebSiteTest::builder(const WebSiteOptions &options, const QString &output) const
{
    WebSiteEnvironment env = environment();
    // Tests for null, not empty: the default argument is null and keeps the fixture's folder,
    // while an empty string that is not null is passed on as the output folder.
    if (!output.isNull())
        env.settings.OutputDir = output;
    // This method is const, which makes cn const as well, while the builder is handed a connection
    // that is not.
    return std::make_unique<WebSiteBuilder>(const_cast<Connection &>(cn), options, env);
}

// Gives empty bytes when the page cannot be opened, so a check that some text is absent also holds
// for a page that was never written.
QByteArray WebSiteTest::sitePage(const QString &file) const
{
    QFile f(outputDir() + QLatin1Char('/') + file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList WebSiteTest::leftovers(const QString &parent)
{
    // Names starting with a dot are listed only with the Hidden flag; System adds special files
    // and links whose target is gone.
    return QDir(parent).entryList({QStringLiteral(".*building*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

bool WebSiteTest::leftoversGone(const QString &parent)
{
    // At most 3000 waits of 10 ms, about 30 seconds, and no wait at all if nothing is there. The
    // folder is read once more afterwards for the final answer.
    for (int i = 0; i < 3000 && !leftovers(parent).isEmpty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return leftovers(parent).isEmpty();
}

// Arms the failure from the page hook, on its first call. The hook owns the shared state, so the
// failure ends when the hook is destroyed. The builder is captured by reference and must stay at
// the same address.
void FailClosesOfPages(WebSiteBuilder &builder, int error)
{
    struct Fault
    {
        std::once_flag armed;
        // Empty until the first page, because the object needs the folder's name when it is
        // constructed.
        std::optional<FileCloseFailure> closes;
    };
    auto fault = std::make_shared<Fault>();
    // The staging folder has a name only once the build has made it.
    builder.setPageHook([&builder, error, fault](const QString &) {
        // Pages may be written by several worker threads. call_once lets one of them arm the
        // failure and makes the others wait until that is done.
        std::call_once(fault->armed, [&] { fault->closes.emplace(builder.siteFolder(), error); });
    });
}

// Folders get a trailing slash and no content, links their target, and special files a fixed mark,
// so two trees can be compared as maps.
QMap<QString, QByteArray> TreeContents(const QString &folder)
{
    QMap<QString, QByteArray> out;
    // Hidden and System bring in dot files, FIFOs and broken links. Linked folders are listed but
    // not entered, as FollowSymlinks is not set.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString rel = QDir(folder).relativeFilePath(info.filePath());
        // Links are tested first because isDir and isFile look through them at the target. Special
        // files are never opened, since reading a FIFO would block.
        if (info.isSymLink())
            out.insert(rel, QStringLiteral("-> %1").arg(info.symLinkTarget()).toUtf8());
        else if (info.isDir())
            out.insert(rel + QLatin1Char('/'), {});
        else if (!info.isFile())
            out.insert(rel, "<special>");
        else {
            QFile f(info.filePath());
            out.insert(rel, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
        }
    }
    return out;
}

QStringList BrokenLinks(const QString &siteFolder)
{
    // The first group takes quoted href and src values, the second the address inside url('...'),
    // so a match fills one of them.
    static const QRegularExpression link(QStringLiteral("(?:href|src)\\s*=\\s*\"([^\"]*)\"|url\\('([^']*)'\\)"));
    QStringList broken;
    const QStringList pages = QDir(siteFolder).entryList({QStringLiteral("*.htm")}, QDir::Files);
    for (const QString &page : pages) {
        QFile f(siteFolder + QLatin1Char('/') + page);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // Latin-1 maps every byte to one character, so decoding cannot fail whatever a page
        // contains.
        const QString text = QString::fromLatin1(f.readAll());
        for (auto m = link.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            // For href="Cps1.htm" the first group is used; for url('images/a.png') it is empty and
            // the second is taken. An empty href leaves both empty and is reported below.
            const QString target = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
            if (target.startsWith(QLatin1String("http://")) || target.startsWith(QLatin1String("https://")))
                continue;
            // Case-exact on this file system, and never leaving the site.
            const QString path = QDir::cleanPath(siteFolder + QLatin1Char('/') + target);
            // The target is taken literally as a file name, so Index.htm#top would be reported
            // unless a file had that very name. Any target containing two dots in a row counts as
            // broken, even if it would resolve.
            if (target.isEmpty() || target.contains(QLatin1String("..")) || target.startsWith(QLatin1Char('/'))
                || !QFileInfo(path).isFile())
                broken << page + QStringLiteral(": ") + target;
        }
    }
    return broken;
}

} // namespace vl::test
