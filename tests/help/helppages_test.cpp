/*
 * Checks the help pages as files, both in the source folder and in the copy the build ships,
 * without opening a window. The pages are found by listing the source folder, so a new page is
 * covered with no change here. A link or topic target goes through resolves(), which reads the
 * page and then looks for the section among the names that anchorsOf() collects. Markup, links and
 * listings are checked on the source pages, context ids on the shipped ones.
 */
#include "core/helpcontexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace vl;

namespace {

const QString sourceFolder = QStringLiteral(VL_SOURCE_DIR "/help");
const QString shippedFolder = QStringLiteral(VL_BIN_DIR "/help");

QStringList pages()
{
    return QDir(sourceFolder).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

// A file that can't be opened gives an empty string, just like an empty file; resolves() takes
// both as a missing page.
QString read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The name has to be the anchor's first attribute and stand in double quotes; an id attribute does
// not make a section here.
QSet<QString> anchorsOf(const QString &html)
{
    QSet<QString> out;
    static const QRegularExpression name(QStringLiteral(R"re(<a\s+name="([^"]+)")re"));
    for (const auto &m : name.globalMatch(html))
        out.insert(m.captured(1));
    return out;
}

// "page.html#section" is there when the page is in the folder and has that section.
::testing::AssertionResult resolves(const QString &folder, const QString &target)
{
    // In "a.html#b" the hash is at 6, so the file is "a.html" and the section "b". Without a hash
    // only the page has to exist.
    const qsizetype hash = target.indexOf(QLatin1Char('#'));
    const QString file = hash < 0 ? target : target.left(hash);
    const QString html = read(folder + QLatin1Char('/') + file);
    if (html.isEmpty())
        return ::testing::AssertionFailure() << "no page " << file.toStdString() << " in " << folder.toStdString();
    if (hash >= 0 && !anchorsOf(html).contains(target.mid(hash + 1)))
        return ::testing::AssertionFailure()
            << file.toStdString() << " has no section " << target.mid(hash + 1).toStdString();
    return ::testing::AssertionSuccess();
}

TEST(HelpPages, AreValidHtml401Strict)
{
    ASSERT_TRUE(QFileInfo(QStringLiteral(VL_ONSGMLS)).isExecutable()) << "onsgmls (package opensp) is missing";
    ASSERT_TRUE(QFileInfo::exists(QStringLiteral(VL_SGML_CATALOG))) << "the catalog of w3c-sgml-lib is missing";
    ASSERT_FALSE(pages().isEmpty());
    for (const QString &page : pages()) {
        SCOPED_TRACE(page.toStdString());
        const QString path = sourceFolder + QLatin1Char('/') + page;
        EXPECT_TRUE(read(path).startsWith(QStringLiteral(
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">")));
        QProcess sgml;
        // The parser is to read the pages as UTF-8 whatever the machine's locale is; the rest of
        // the environment is kept.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SP_CHARSET_FIXED"), QStringLiteral("YES"));
        env.insert(QStringLiteral("SP_ENCODING"), QStringLiteral("utf-8"));
        sgml.setProcessEnvironment(env);
        sgml.start(QStringLiteral(VL_ONSGMLS),
                   {QStringLiteral("-s"), QStringLiteral("-c"), QStringLiteral(VL_SGML_CATALOG), path});
        // False after a failed start as well as after 60 seconds, so the exit code below comes
        // from a process that has ended.
        ASSERT_TRUE(sgml.waitForFinished(60000));
        EXPECT_EQ(sgml.exitCode(), 0);
        EXPECT_EQ(QString::fromUtf8(sgml.readAllStandardError()).toStdString(), "");
    }
}

TEST(HelpPages, EveryContextIdOpensAShippedPageAndSection)
{
    QSet<qint32> seen;
    for (const HelpTopic &t : helpTopics()) {
        SCOPED_TRACE(t.contextId);
        EXPECT_FALSE(seen.contains(t.contextId)) << "one page per context id";
        seen.insert(t.contextId);
        EXPECT_TRUE(resolves(shippedFolder, helpPage(t.contextId)));
    }
    // Zero, a negative number and an id without a topic all fall back to the contents page.
    for (const qint32 none : {0, -1, 99999})
        EXPECT_EQ(helpPage(none), QString::fromLatin1(HelpContentsPage));
    EXPECT_TRUE(resolves(shippedFolder, QString::fromLatin1(HelpContentsPage)));
    EXPECT_TRUE(resolves(shippedFolder, QString::fromLatin1(HelpIndexPage)));
}

TEST(HelpPages, TheBuildShipsEveryPageAsItIs)
{
    const QStringList files =
        QDir(sourceFolder).entryList({QStringLiteral("*.html"), QStringLiteral("*.css")}, QDir::Files);
    for (const QString &f : files) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_EQ(read(shippedFolder + QLatin1Char('/') + f), read(sourceFolder + QLatin1Char('/') + f));
    }
}

TEST(HelpPages, LinksLeadToPagesAndSectionsThatExist)
{
    static const QRegularExpression href(QStringLiteral(R"re(href="([^"]*)")re"));
    for (const QString &page : pages()) {
        SCOPED_TRACE(page.toStdString());
        for (const auto &m : href.globalMatch(read(sourceFolder + QLatin1Char('/') + page))) {
            QString target = m.captured(1);
            if (target.contains(QLatin1Char(':')))
                continue; // web addresses
            // A link within the page names no file: on "a.html" the link "#b" becomes "a.html#b".
            if (target.startsWith(QLatin1Char('#')))
                target.prepend(page);
            EXPECT_TRUE(resolves(sourceFolder, target)) << "link " << m.captured(1).toStdString();
        }
    }
}

TEST(HelpPages, ContentsAndIndexLeadToEveryPage)
{
    for (const char *list : {HelpContentsPage, HelpIndexPage}) {
        const QString html = read(sourceFolder + QLatin1Char('/') + QString::fromLatin1(list));
        for (const QString &page : pages()) {
            if (page == QLatin1String(HelpContentsPage) || page == QLatin1String(HelpIndexPage))
                continue;
            // The closing quote is left out of the search, so a link to a section of the page
            // counts as well.
            EXPECT_TRUE(html.contains(QStringLiteral("href=\"") + page)) << list << " lacks " << page.toStdString();
        }
    }
}

} // namespace
