// The document editor's limit on pastes and drops against Qt's own insertion: each generated clipboard or drag
// goes into the editor's window, opened from the card as the program opens it, and into a plain text box holding
// the same document; the editor takes exactly what makes no paragraph over the limit there. The cases put the
// paragraph that counts at the limit less one, at the limit and one over it.
#include "paragraphlimittest.h"
#include "plaintextreference.h"
#include "textboxinput.h"

#include "attachments/ui/frmrtb.h"
#include "attachments/ui/insertedparagraphs.h"
#include "platform/richtext/richtext.h"
#include "platform/richtext/rtfwriter.h"
#include "support/testnames.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <functional>
#include <string>
#include <tuple>
#include <vector>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;
using namespace vl;
using test::PlainTextReference;
using test::TextBoxInput;

namespace {

// Lowered for the run, so that the paragraphs are quick to edit.
constexpr qsizetype Limit = 3000;
// The document: an opening line, two long paragraphs and a closing line; text goes into the first long one
// (paragraph 1) after its first Head characters.
constexpr int LongFirst = int(Limit) - 40;
constexpr int LongSecond = int(Limit) - 300;
constexpr int Head = 1000;
constexpr int Tail = LongFirst - Head;
constexpr int Selected = 25;

QString words(QChar letter, qsizetype length)
{
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += QString(letter) + u"%1 "_s.arg(i % 10000, 4, 10, QLatin1Char('0'));
    text.truncate(length);
    return text;
}

QString zs(qsizetype n)
{
    return QString(n, QLatin1Char('z'));
}

QByteArray documentFile(qsizetype first = LongFirst)
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(u"Verdana"_s, 8));
    QTextCursor c(&doc);
    c.insertText(u"Opening line."_s);
    c.insertBlock();
    c.insertText(words(u'w', first));
    c.insertBlock();
    c.insertText(words(u'v', LongSecond));
    c.insertBlock();
    c.insertText(u"Closing line."_s);
    return RtfWriter::write(doc);
}

// A position in a paragraph of the document.
int at(const QTextDocument &doc, int paragraph, int offset)
{
    return doc.findBlockByNumber(paragraph).position() + offset;
}

std::unique_ptr<QMimeData> text(const QString &plain)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(plain);
    return data;
}

std::unique_ptr<QMimeData> html(const QString &markup, const QString &plain)
{
    auto data = std::make_unique<QMimeData>();
    data->setHtml(markup);
    data->setText(plain);
    return data;
}

// A word processor's copy of two paragraphs, the first with a line break in it: RTF (which Qt does not read), and
// with or without its HTML, always with plain text, where both breaks are line ends.
std::unique_ptr<QMimeData> rtf(qsizetype beforeBreak, qsizetype afterBreak, qsizetype second, bool withHtml)
{
    QTextDocument source;
    QTextCursor c(&source);
    c.insertText(zs(beforeBreak) + QChar(QChar::LineSeparator) + zs(afterBreak));
    c.insertBlock();
    c.insertText(zs(second));
    auto data = std::make_unique<QMimeData>();
    data->setData(u"text/rtf"_s, RtfWriter::write(source));
    if (withHtml)
        data->setHtml(source.toHtml());
    data->setText(source.toPlainText());
    return data;
}

// What Qt puts in a drag of the selection from start to end.
std::unique_ptr<QMimeData> dragged(const QTextDocument &doc, int start, int end)
{
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    const QTextDocumentFragment fragment(c);
    return html(fragment.toHtml(), fragment.toPlainText());
}

// Where the data goes in: in place of the selection from anchor to position (for a drop, the point under the
// mouse).
struct Insertion
{
    std::unique_ptr<QMimeData> data;
    int anchor = 0;
    int position = 0;
};

struct PasteLimitCase
{
    const char *name;
    bool drop;
    // The data and its place, for a paragraph of `target` characters where it counts.
    std::function<Insertion(const QTextDocument &doc, qsizetype target)> make;
};

Insertion atHead(const QTextDocument &doc, std::unique_ptr<QMimeData> data)
{
    return {std::move(data), at(doc, 1, Head), at(doc, 1, Head)};
}

const PasteLimitCase PasteLimitCases[] = {
    {"plain line", false, [](auto &doc, qsizetype t) { return atHead(doc, text(zs(t - LongFirst))); }},
    {"plain line over a selection", false,
     [](auto &doc, qsizetype t) {
         return Insertion{text(zs(t - LongFirst + Selected)), at(doc, 1, Head), at(doc, 1, Head + Selected)};
     }},
    {"plain lines the first of which joins the text before", false,
     [](auto &doc, qsizetype t) { return atHead(doc, text(zs(t - Head) + u"\r\nmiddle\r\nend"_s)); }},
    {"plain lines the last of which joins the text after", false,
     [](auto &doc, qsizetype t) { return atHead(doc, text(u"start\n"_s + zs(t - Tail))); }},
    {"plain line with a line break", false,
     [](auto &doc, qsizetype t) {
         return atHead(doc, text(zs(10) + QChar(QChar::LineSeparator) + zs(t - LongFirst - 11)));
     }},
    {"HTML line break", false,
     [](auto &doc, qsizetype t) {
         const qsizetype after = t - LongFirst - 11;
         return atHead(doc, html(u"<p>"_s + zs(10) + u"<br>"_s + zs(after) + u"</p>"_s, zs(10) + u"\n"_s + zs(after)));
     }},
    {"HTML paragraphs", false,
     [](auto &doc, qsizetype t) {
         return atHead(doc, html(u"<p>"_s + zs(t - Head) + u"</p><p>end</p>"_s, zs(t - Head) + u"\n\nend"_s));
     }},
    // Qt puts a list item that comes after text into a paragraph of its own.
    {"HTML list item after text", false,
     [](auto &doc, qsizetype t) {
         return atHead(doc, html(u"<ul><li>"_s + zs(t - Head) + u"</li><li>end</li></ul>"_s, zs(t - Head)));
     }},
    {"HTML list item as long as the limit", false,
     [](auto &doc, qsizetype t) {
         return atHead(doc, html(u"<ul><li>"_s + zs(t) + u"</li><li>end</li></ul>"_s, zs(t)));
     }},
    {"RTF and plain text", false, [](auto &doc, qsizetype t) { return atHead(doc, rtf(10, 10, t - Tail, false)); }},
    {"RTF with HTML", false, [](auto &doc, qsizetype t) { return atHead(doc, rtf(10, t - Head - 11, 3, true)); }},
    {"Markdown first", false,
     [](auto &doc, qsizetype t) {
         auto data = std::make_unique<QMimeData>();
         data->setData(u"text/markdown"_s, zs(t - LongFirst).toUtf8());
         data->setText(u"short"_s);
         return atHead(doc, std::move(data));
     }},
    {"drag within the paragraph", true,
     [](auto &doc, qsizetype t) {
         return atHead(doc, dragged(doc, at(doc, 1, 100), at(doc, 1, 100 + int(t) - LongFirst)));
     }},
    {"drag from another paragraph", true,
     [](auto &doc, qsizetype t) {
         return atHead(doc, dragged(doc, at(doc, 2, 50), at(doc, 2, 50 + int(t) - LongFirst)));
     }},
    {"drag across two paragraphs", true,
     [](auto &doc, qsizetype t) {
         return atHead(doc, dragged(doc, at(doc, 2, LongSecond + Head - int(t)), at(doc, 3, 4)));
     }},
};

template <typename Case, std::size_t N>
std::vector<const Case *> pointers(const Case (&cases)[N])
{
    std::vector<const Case *> out;
    for (const Case &c : cases)
        out.push_back(&c);
    return out;
}

// The case's name and where its paragraph stands against the limit.
template <typename Case>
std::string boundaryName(const ::testing::TestParamInfo<std::tuple<const Case *, int>> &param)
{
    const int over = std::get<1>(param.param);
    return test::testName(std::get<0>(param.param)->name) + (over < 0 ? "_under" : over == 0 ? "_at" : "_over");
}

class PasteLimit : public test::ParagraphLimitTest,
                   public ::testing::WithParamInterface<std::tuple<const PasteLimitCase *, int>>
{
protected:
    PasteLimit() : ParagraphLimitTest(Limit) {}
    void SetUp() override
    {
        ParagraphLimitTest::SetUp();
        store(documentFile());
    }
};

TEST_P(PasteLimit, TakesExactlyWhatMakesNoParagraphOverTheLimitInAPlainTextBox)
{
    const PasteLimitCase *c = std::get<0>(GetParam());
    const qsizetype target = Limit + std::get<1>(GetParam());
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);
    bool ran = false;
    modals->on(u"frmRTB"_s, [&](QDialog &dialog) {
        ran = true;
        const TextBoxInput in{&dialog, static_cast<frmRTB &>(dialog).RTB()};
        in.focus();
        QTextDocument &doc = in.doc();
        const QByteArray before = RtfWriter::write(doc);
        Insertion insertion = c->make(doc, target);
        std::unique_ptr<QTextDocument> expected;
        Qt::DropAction dropped = Qt::IgnoreAction;
        if (c->drop) {
            const int dropAt = in.dropPosition(insertion.anchor);
            expected = PlainTextReference::afterInsert(doc, *insertion.data, dropAt, dropAt);
            dropped = in.drop(*insertion.data, insertion.anchor);
        } else {
            expected = PlainTextReference::afterInsert(doc, *insertion.data, insertion.anchor, insertion.position);
            in.select(insertion.anchor, insertion.position);
            QApplication::clipboard()->setMimeData(c->make(doc, target).data.release());
            in.keys(QKeySequence::Paste);
        }
        const qsizetype longest = PlainTextReference::longestParagraph(*expected);
        const QString way = c->drop ? u"drop"_s : u"paste"_s;
        if (longest <= Limit) {
            EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u"; "_s).toStdString();
            if (c->drop) {
                EXPECT_NE(dropped, Qt::IgnoreAction);
            }
            EXPECT_EQ(doc.toRawText(), expected->toRawText())
                << "the " << way.toStdString() << " went in as Qt puts it";
            in.keys(QKeySequence::Undo);
            EXPECT_EQ(RtfWriter::write(doc), before) << "one Undo takes the " << way.toStdString() << " back";
            ui->answerMessage(MsgResult::No);
        } else if (c->drop) {
            // Refused while the drag passes: the program it came from is told no action and keeps its text.
            EXPECT_EQ(dropped, Qt::IgnoreAction);
            EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u"; "_s).toStdString();
            EXPECT_EQ(RtfWriter::write(doc), before) << "the document stays as it was";
        } else {
            ASSERT_EQ(ui->shown().size(), 1);
            const auto &said = ui->shown().first();
            EXPECT_TRUE(said.text.startsWith(u"This "_s + way + u" would make a paragraph of "_s
                                             + QLocale().toString(longest) + u" characters"_s))
                << said.text.toStdString();
            EXPECT_EQ(said.title, u"Paste"_s);
            EXPECT_EQ(RtfWriter::write(doc), before) << "the document stays as it was";
        }
        dialog.close();
    });
    run(*card, CardCommand::Edit_Doc);
    EXPECT_TRUE(ran);
}

INSTANTIATE_TEST_SUITE_P(Clipboards, PasteLimit,
                         ::testing::Combine(::testing::ValuesIn(pointers(PasteLimitCases)),
                                            ::testing::Values(-1, 0, 1)),
                         boundaryName<PasteLimitCase>);

// A drag that moves the box's own selection: Qt takes the selection out before it puts the data in. The
// offscreen platform runs no real drag (a drop there comes from outside the box), so the editor's measure of a
// move is compared with Qt's drop replayed on a plain text box.
struct MoveCase
{
    const char *name;
    qsizetype firstLength;
    // The selection moved (start, end) and where it is dropped, for a paragraph of `target` where it counts.
    std::function<std::tuple<int, int, int>(const QTextDocument &doc, qsizetype target)> make;
};

const MoveCase MoveCases[] = {
    // A word moved within a paragraph just under the limit leaves it as long as it was.
    {"within the paragraph", Limit - 4,
     [](auto &doc, qsizetype) {
         return std::tuple{at(doc, 1, 100), at(doc, 1, 107), at(doc, 1, 2000)};
     }},
    {"from another paragraph", LongFirst,
     [](auto &doc, qsizetype t) {
         return std::tuple{at(doc, 2, 50), at(doc, 2, 50 + int(t) - LongFirst), at(doc, 1, Head)};
     }},
    // What is left of the two paragraphs becomes one.
    {"out of two paragraphs", LongFirst,
     [](auto &doc, qsizetype t) {
         return std::tuple{at(doc, 1, 2000), at(doc, 2, 2000 + LongSecond - int(t)), at(doc, 3, 4)};
     }},
    // Dropped into what is left: the second part of the moved text joins the rest of the first paragraph and
    // what is left of the second.
    {"back into what is left", LongFirst,
     [](auto &doc, qsizetype t) {
         return std::tuple{at(doc, 1, int(t) - LongSecond + Head), at(doc, 2, 100), at(doc, 1, Head)};
     }},
};

class MoveLimit : public ::testing::TestWithParam<std::tuple<const MoveCase *, int>>
{};

TEST_P(MoveLimit, CountsThePlacesTheTextLeavesAndTakes)
{
    const MoveCase *c = std::get<0>(GetParam());
    const qsizetype target = Limit + std::get<1>(GetParam());
    QTextDocument doc;
    RichText::load(documentFile(c->firstLength), doc, std::numeric_limits<qsizetype>::max());
    const auto [start, end, dropAt] = c->make(doc, target);
    const std::unique_ptr<QMimeData> data = dragged(doc, start, end);
    const qsizetype expected =
        PlainTextReference::longestParagraph(*PlainTextReference::afterMove(doc, *data, start, end, dropAt));
    QTextCursor moved(&doc);
    moved.setPosition(start);
    moved.setPosition(end, QTextCursor::KeepAnchor);
    InsertedParagraphs insertion(*data, moved, dropAt, true);
    EXPECT_EQ(insertion.fits(Limit), expected <= Limit) << expected;
    if (expected > Limit) {
        EXPECT_EQ(insertion.longest(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Drags, MoveLimit,
                         ::testing::Combine(::testing::ValuesIn(pointers(MoveCases)), ::testing::Values(-1, 0, 1)),
                         boundaryName<MoveCase>);

} // namespace
