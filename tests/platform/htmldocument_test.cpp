/*
 * Checks HtmlDocument by both ways in: parse(), which takes the bytes of a page, and fromTree(),
 * which takes the records the page reader writes. The first tests cover text, lookup by tag and
 * encoding. The later ones cover the limits on depth, nodes, memory and stack, and the stop flag,
 * and build their input with small helpers that write repeated markup or single records. The
 * outcome is read from reading(): a document that is not Read must hold no elements, so a caller
 * never sees half a tree.
 */
#include "platform/html/htmldocument.h"
#include "support/peakmemory.h"
#include "support/qtprinters.h"

#include <QStringList>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

TEST(HtmlDocument, TextIsWhatTheBrowserShows)
{
    // Entities are decoded, and a run of white space, &nbsp; included, becomes one blank. Cells
    // are parted by a blank, but inline markup adds none. Script and style give no text, so "one"
    // and "two" meet as "onetwo"; the tags inside the script's string are not markup.
    const std::pair<const char *, const char *> cases[] = {
        {"<p>Bach &amp; Sons &lt;b&gt; &eacute;t&#233;</p>", "Bach & Sons <b> été"},
        {"<p>  many\n\t blanks  &nbsp; here </p>", "many blanks here"},
        {"<p>one<script>var a = '<p>';</script><style>p{}</style>two</p>", "onetwo"},
        {"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "a b c"},
        {"<p>unclosed <b>bold <i>italic</p> after", "unclosed bold italic after"},
    };
    for (const auto &[html, text] : cases)
        EXPECT_EQ(HtmlDocument::parse(html).text(), QString::fromUtf8(text)) << html;
}

TEST(HtmlDocument, ElementsByTagInDocumentOrderAnyCase)
{
    // Tags in mixed case, attributes without quotes, a table inside a cell and a last div left
    // open.
    const HtmlDocument doc = HtmlDocument::parse("<DIV Class=\"a b\" id=x><Table class=t1><tr><td><A href=1>first</A>"
                                                 "<table class=t2><tr><td><a>inner</a></td></tr></table></td></tr>"
                                                 "</Table></DIV><div class=c>last");
    const QList<const HtmlElement *> divs = doc.elementsByTag(QStringLiteral("DIV"));
    ASSERT_EQ(divs.size(), 2);
    EXPECT_EQ(divs[0]->className(), QStringLiteral("a b"));
    EXPECT_EQ(divs[0]->attribute(QStringLiteral("ID")), QStringLiteral("x"));
    EXPECT_EQ(divs[1]->text(), QStringLiteral("last"));
    const QList<const HtmlElement *> tables = doc.elementsByTag(QStringLiteral("table"));
    ASSERT_EQ(tables.size(), 2);
    EXPECT_EQ(tables[0]->className(), QStringLiteral("t1"));
    // A search from an element covers its whole subtree, so the outer table also gives the link of
    // the inner one.
    const QList<const HtmlElement *> links = tables[0]->elementsByTag(QStringLiteral("a"));
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0]->text(), QStringLiteral("first"));
    EXPECT_EQ(links[0]->attribute(QStringLiteral("href")), QStringLiteral("1"));
    EXPECT_EQ(tables[1]->elementsByTag(QStringLiteral("a")).size(), 1);
    QStringList all;
    for (const HtmlElement *e : tables[0]->elementsByTag(QStringLiteral("*")))
        all.append(e->tag());
    // The table searched from is not in its own list. Each tbody is put in by the parser, though
    // the markup has none, so code that walks from table to tr must expect it between them.
    EXPECT_EQ(all,
              QStringList({u"tbody"_s, u"tr"_s, u"td"_s, u"a"_s, u"table"_s, u"tbody"_s, u"tr"_s, u"td"_s, u"a"_s}));
}

TEST(HtmlDocument, BytesThatAreNoUtf8ReadAsLatin1)
{
    // F8 cannot stand in UTF-8, so the whole page is taken as Latin-1: F8 is ø and E1 is á. In the
    // next check C5 99 and C3 A1 are sound UTF-8 for ř and á.
    EXPECT_EQ(HtmlDocument::parse("<p>Dvo\xf8r\xe1k</p>").text(), QStringLiteral("Dvo\u00f8r\u00e1k"));
    EXPECT_EQ(HtmlDocument::parse("<p>Dvo\xc5\x99\xc3\xa1k</p>").text(), QStringLiteral("Dvo\u0159\u00e1k"));
    EXPECT_EQ(HtmlDocument::parse({}).text(), QString());
    // The size is given because the text starts with null bytes, where a plain C string would end.
    // They must not stop the paragraph after them from being read.
    EXPECT_TRUE(HtmlDocument::parse(QByteArray("\0\0<p>x", 6)).elementsByTag(QStringLiteral("p")).size() == 1);
}

} // namespace

namespace vl {
namespace {

QByteArray repeated(const char *piece, qsizetype n)
{
    return QByteArray(piece).repeated(n);
}

// A bold left open in a paragraph, with these attributes: the parser builds it again in each later one.
QByteArray reopenedBold(const QByteArray &attributes, int paragraphs)
{
    // The page stays small while the tree grows: a title of 100,000 bytes and 500 paragraphs of 8
    // bytes make about 104,000 bytes, but 500 copies of the title come to 50 million.
    return "<p><b " + attributes + ">x</p>" + repeated("<p>y</p>", paragraphs);
}

// Gives " a0 a1 a2" and so on. The names must differ, as an HTML parser drops an attribute whose
// name the element already has.
QByteArray emptyAttributes(int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += " a" + QByteArray::number(i);
    return out;
}

TEST(HtmlDocument, PagesPastTheCapsAreRefusedWhole)
{
    // html and body are two of the levels.
    const qsizetype divsAtCap = kHtmlMaxDepth - 2;
    // Each row is a page and the reading expected of it. The depth rows stand on both sides of the
    // cap, so moving the limit by one fails a row. The node row has as many breaks as the cap
    // allows nodes, and html, head and body take it past. Pages expected to be Read carry some
    // text, because the loop below asks for it.
    const struct
    {
        const char *what;
        QByteArray html;
        HtmlReading reading;
    } cases[] = {
        {"100,000 levels", repeated("<div>", 100000) + "x", HtmlReading::TooLarge},
        {"at the depth cap", repeated("<div>", divsAtCap) + "x", HtmlReading::Read},
        {"one level past it", repeated("<div>", divsAtCap + 1) + "x", HtmlReading::TooLarge},
        // Only the parser sees these levels: end tags that close nothing, and elements inside svg.
        {"stray end tags", repeated("<span></b>", 100000), HtmlReading::TooLarge},
        {"inside svg", "<svg>" + repeated("<g>", kHtmlMaxDepth) + "</svg>", HtmlReading::TooLarge},
        {"past the node cap", repeated("<br>", kHtmlMaxNodes), HtmlReading::TooLarge},
        // Pages that make the parser copy their attributes over and over; the last is a sloppy page of old.
        {"a 100,000-byte title reopened in 500 paragraphs",
         reopenedBold("title=\"" + QByteArray(100000, 'A') + '"', 500), HtmlReading::TooLarge},
        {"5,000 empty attributes reopened in 500 paragraphs", reopenedBold(emptyAttributes(5000), 500),
         HtmlReading::TooLarge},
        {"a font left open over 2,000 paragraphs",
         "<p><font face=\"Verdana, Arial, Helvetica\" size=\"2\" color=\"#000080\">x</p>"
             + repeated("<p>A paragraph</p>", 2000),
         HtmlReading::Read},
        // Markup on which the parser library asserts and would abort the program.
        {"a select in svg in a table", "<table><svg><select><title><select><td>", HtmlReading::Broken},
        {"a select in math in a table", "<table><math><select><mi><select><td>", HtmlReading::Broken},
        // End tags left out, as HTML allows: the parser closes these, so they nest no deeper.
        {"paragraphs", repeated("<p>x", 5000), HtmlReading::Read},
        {"list items", "<ul>" + repeated("<li>x<span>y", 5000) + "</ul>", HtmlReading::Read},
        {"rows and cells", "<table>" + repeated("<tr><td>a<td><b>b</b><div>c", 5000) + "</table>", HtmlReading::Read},
        {"options", "<select>" + repeated("<option>x", 5000) + "</select>", HtmlReading::Read},
        {"definitions", "<dl>" + repeated("<dt>x<dd>y", 5000) + "</dl>", HtmlReading::Read},
        {"tags in script and comments",
         "<script>" + repeated("<div>", 5000) + "</script><!--" + repeated("<div>", 5000) + "-->x", HtmlReading::Read},
    };
    for (const auto &c : cases) {
        const HtmlDocument doc = HtmlDocument::parse(c.html);
        EXPECT_EQ(doc.reading(), c.reading) << c.what;
        // A refusal leaves no elements at all, not the part read up to the limit.
        if (doc.reading() != HtmlReading::Read)
            EXPECT_TRUE(doc.elementsByTag(QStringLiteral("*")).isEmpty()) << c.what;
        else
            EXPECT_FALSE(doc.text().isEmpty()) << c.what;
    }
}

TEST(HtmlDocument, DeepTreesAreBuiltWalkedAndFreedOnASmallStack)
{
    // A stack that holds no recursion per level: the tree and its walkers keep their own.
    const qsizetype levels = kHtmlMaxDepth - 4;
    // Each pair adds two levels, so the counts below hold only while levels is even. Stopping four
    // short of the cap leaves room for html, body and the paragraphs, which lie side by side in
    // the innermost span.
    const QByteArray html = "<body>" + repeated("<div><span>", levels / 2) + "<p>deep</p>" + "<p>end</p>";
    // Filled by the thread and read after wait(), so it needs no lock. The reading starts as
    // Stopped, so a parse that never ran cannot pass for a good one.
    struct
    {
        HtmlReading reading = HtmlReading::Stopped;
        QString text, innerText;
        qsizetype elements = 0, spans = 0, chain = 0;
    } seen;
    // The document is built, walked, copied and destroyed inside the lambda, so that all of this
    // runs on the small stack. html and seen are taken by reference and outlive the thread, which
    // is waited for.
    QThread *thread = QThread::create([&] {
        const HtmlDocument doc = HtmlDocument::parse(html);
        seen.reading = doc.reading();
        seen.text = doc.text();
        seen.innerText = doc.root().innerText();
        const auto all = doc.elementsByTag(QStringLiteral("*"));
        seen.elements = all.size();
        seen.spans = doc.elementsByTag(QStringLiteral("span")).size();
        // Climbs from the last element, the second paragraph, to the root. An empty list gives a
        // null start and a chain of 0.
        for (const HtmlElement *e = all.isEmpty() ? nullptr : all.last(); e; e = e->parent())
            ++seen.chain;
        const HtmlDocument copy = doc; // NOLINT(performance-unnecessary-copy-initialization): the copy is tested
        EXPECT_EQ(copy.elementsByTag(QStringLiteral("p")).size(), 2);
    });
    // Must be set before start(); a running thread keeps the stack it has.
    thread->setStackSize(128 * 1024);
    thread->start();
    ASSERT_TRUE(thread->wait());
    // Deleted after wait(), since a QThread must not be destroyed while it runs.
    delete thread;
    EXPECT_EQ(seen.reading, HtmlReading::Read);
    EXPECT_EQ(seen.text, QStringLiteral("deep end"));
    // innerText() parts paragraphs with an empty line, where text() puts one blank.
    EXPECT_EQ(seen.innerText, QStringLiteral("deep\r\n\r\nend"));
    EXPECT_EQ(seen.elements, 2 + levels + 2); // head, body, the levels, two paragraphs
    EXPECT_EQ(seen.spans, levels / 2);
    EXPECT_EQ(seen.chain, 2 + levels + 1); // the last paragraph up to html
}

// The page reader's output as the program reads it: a tree, or nothing at all.
QByteArray tree(const QByteArray &records)
{
    // The header is the magic and one version byte. The closing Z is left to the caller, so that a
    // test can leave it out.
    return QByteArray(htmltree::kMagic, sizeof htmltree::kMagic) + char(htmltree::kVersion) + records;
}

QByteArray length(quint32 n)
{
    // Four bytes, lowest first: 258 is 02 01 00 00. Starting from a QByteArray makes each + append
    // a byte instead of adding numbers.
    return QByteArray(1, char(n & 0xff)) + char((n >> 8) & 0xff) + char((n >> 16) & 0xff) + char(n >> 24);
}

// A string is its length and then its bytes, with no null at the end: "link" takes 8 bytes, an
// empty string 4.
QByteArray str(const QByteArray &s)
{
    return length(quint32(s.size())) + s;
}

// Starts an element: E, the tag, the number of attributes, then names and values in turn. The list
// holds both, so the number is half its size, and the list must be even. Without attributes the
// record ends in the four bytes of a zero count, which the memory test below relies on.
QByteArray open(const QByteArray &tag, const QList<QByteArray> &attributes = {})
{
    QByteArray out = 'E' + str(tag) + length(quint32(attributes.size() / 2));
    for (const QByteArray &a : attributes)
        out += str(a);
    return out;
}

// A text has no children and so needs no closing C.
QByteArray text(const QByteArray &t)
{
    return 'T' + str(t);
}

TEST(HtmlDocument, TheReadersOutputReadsAsATreeOrNotAtAll)
{
    // The first C closes the link, so the second text belongs to body; CC closes body and html.
    // "HTML" and "Class" have capitals because names must be found and given in lower case
    // whatever the reader wrote.
    const QByteArray page = open("HTML") + open("body") + open("a", {"href", "/x", "Class", "c"}) + text("link") + "C"
                          + text(" after \xc3\xa9") + "CC";
    const HtmlDocument doc = HtmlDocument::fromTree(tree(page + "Z"));
    ASSERT_EQ(doc.reading(), HtmlReading::Read);
    EXPECT_EQ(doc.root().tag(), QStringLiteral("html"));
    EXPECT_EQ(doc.text(), QStringLiteral("link after \u00e9"));
    const auto links = doc.elementsByTag(QStringLiteral("a"));
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0]->attribute(QStringLiteral("href")), QStringLiteral("/x"));
    EXPECT_EQ(links[0]->className(), QStringLiteral("c"));
    EXPECT_EQ(links[0]->parent()->tag(), QStringLiteral("body"));
    // An end with no root before it is a sound, empty tree, not a broken one.
    EXPECT_EQ(HtmlDocument::fromTree(tree("Z")).reading(), HtmlReading::Read);

    // One level past the cap, with nothing closed and no Z. The expected answer is TooLarge, not
    // Broken, so the cap must be met before the missing end is.
    QByteArray deep = tree({});
    for (int i = 0; i < kHtmlMaxDepth + 1; ++i)
        deep += open("div");
    // Each broken row spoils one rule of the format. Chopping 20 bytes takes the last 18, from the
    // C that closes the link to Z, and two more, so "link" is cut to "li" while its length still
    // says 4. The huge length and the huge attribute count must be refused against the few bytes
    // that are left.
    const struct
    {
        const char *what;
        QByteArray bytes;
        HtmlReading reading;
    } cases[] = {
        {"nothing", {}, HtmlReading::Broken},
        {"another magic", "VLHX" + QByteArray(1, char(htmltree::kVersion)) + "Z", HtmlReading::Broken},
        {"another version", QByteArray(htmltree::kMagic, 4) + char(htmltree::kVersion + 1) + "Z", HtmlReading::Broken},
        {"no end", tree(page), HtmlReading::Broken},
        {"cut in a string", tree(page + "Z").chopped(20), HtmlReading::Broken},
        {"a string longer than the rest", tree('E' + length(0xffffffffu) + "html"), HtmlReading::Broken},
        {"more attributes than bytes", tree('E' + str("p") + length(0x7fffffff) + "Z"), HtmlReading::Broken},
        {"an element left open", tree(open("html") + open("body") + "CZ"), HtmlReading::Broken},
        {"a close too many", tree(open("html") + "CCZ"), HtmlReading::Broken},
        {"a text outside the root", tree(text("x") + "Z"), HtmlReading::Broken},
        {"a second root", tree(open("html") + "C" + open("html") + "CZ"), HtmlReading::Broken},
        {"bytes after the end", tree(page + "Zx"), HtmlReading::Broken},
        {"an unknown record", tree(open("html") + "XCZ"), HtmlReading::Broken},
        {"past the depth cap", deep, HtmlReading::TooLarge},
    };
    for (const auto &c : cases) {
        const HtmlDocument refused = HtmlDocument::fromTree(c.bytes);
        EXPECT_EQ(refused.reading(), c.reading) << c.what;
        EXPECT_TRUE(refused.elementsByTag(QStringLiteral("*")).isEmpty()) << c.what;
    }
}

// What a page or the reader's output can cost the program, whatever the reader writes.
TEST(HtmlDocument, NoPageOrTreeRaisesThePeakMemoryBy100Mb)
{
    QByteArray manyAttributes = tree(open("html"));
    // Takes off the zero attribute count at the end of the html record, so that the real count can
    // be written in its place.
    manyAttributes.chop(4);
    // An attribute named "a" with an empty value takes 5 + 4 = 9 bytes. The 64 bytes kept back
    // hold the header, the html record and the closing CZ, so the stream stays under its size cap
    // and is refused for what it would cost in memory.
    const quint32 count = (htmltree::kMaxTreeBytes - 64) / 9;
    const QByteArray emptyAttribute = str("a") + str({});
    manyAttributes += length(count) + emptyAttribute.repeated(count) + "CZ";
    // Texts up to the size cap, more than the document may take.
    QByteArray manyTexts = tree(open("html"));
    // Each text record takes 1 + 4 + 40 = 45 bytes. The last one may pass the mark by less than
    // that, which still leaves room for CZ below the cap.
    while (manyTexts.size() < qsizetype(htmltree::kMaxTreeBytes) - 64)
        manyTexts += text(QByteArray(40, 'x'));
    manyTexts += "CZ";
    // Held as functions so that the reading happens inside the measurement, not while the table is
    // built. The streams are captured by reference and exist before it starts, so their own bytes
    // are no part of the rise.
    const struct
    {
        const char *what;
        std::function<HtmlReading()> read;
    } cases[] = {
        {"a 100,000-byte title reopened",
         [] { return HtmlDocument::parse(reopenedBold("title=\"" + QByteArray(100000, 'A') + '"', 500)).reading(); }},
        {"empty attributes reopened",
         [] { return HtmlDocument::parse(reopenedBold(emptyAttributes(5000), 500)).reading(); }},
        {"a tree of empty attributes", [&] { return HtmlDocument::fromTree(manyAttributes).reading(); }},
        {"a tree of small texts", [&] { return HtmlDocument::fromTree(manyTexts).reading(); }},
    };
    for (const auto &c : cases) {
        // Starts as Read, which is not the expected answer, so a function that did not run would
        // fail the check.
        HtmlReading reading = HtmlReading::Read;
        const qint64 rise = test::PeakMemory::riseMb([&] { reading = c.read(); });
        // A negative rise means that no measurement could be had, so the test is skipped instead
        // of passing on a meaningless number.
        if (rise < 0)
            GTEST_SKIP() << "the kernel keeps its peak memory mark";
        EXPECT_EQ(reading, HtmlReading::TooLarge) << c.what;
        EXPECT_LT(rise, 100) << c.what;
    }
}

TEST(HtmlDocument, AStopEndsTheReadingOfATree)
{
    QByteArray big = tree(open("html"));
    for (int i = 0; i < 20000; ++i)
        big += open("p") + text("x") + "C";
    big += "CZ";
    // Set before the reading starts, so the outcome does not hang on timing. The same bytes read
    // whole once the flag is cleared, which shows that the flag alone ended the first reading.
    std::atomic_bool stop{true};
    EXPECT_EQ(HtmlDocument::fromTree(big, &stop).reading(), HtmlReading::Stopped);
    stop = false;
    EXPECT_EQ(HtmlDocument::fromTree(big, &stop).elementsByTag(QStringLiteral("p")).size(), 20000);
}

TEST(HtmlDocument, AStoppedParseReadsNothing)
{
    // As with a tree, a stopped page leaves no elements and no text. The flag is looked at afresh
    // in each call, so clearing it is enough to parse again.
    std::atomic_bool stop{true};
    const HtmlDocument doc = HtmlDocument::parse("<p>words</p>", &stop);
    EXPECT_EQ(doc.reading(), HtmlReading::Stopped);
    EXPECT_TRUE(doc.elementsByTag(QStringLiteral("*")).isEmpty());
    EXPECT_EQ(doc.text(), QString());
    stop = false;
    EXPECT_EQ(HtmlDocument::parse("<p>words</p>", &stop).text(), QStringLiteral("words"));
}

} // namespace
} // namespace vl
