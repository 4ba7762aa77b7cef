/*
 * Turns a page's bytes into a tree of elements and answers queries on it. The bytes are decoded,
 * handed as UTF-8 to the page reader's process, and the tree that comes back is rebuilt element by
 * element in one deque that the document owns, with children and parents pointing into it. Lookups
 * by tag and both kinds of text share one walk over that tree and differ only in the callbacks
 * they give it. When the reader or the rebuilding fails, the caller gets a document with an empty
 * root and the reason in its reading.
 */
#include "platform/htmldocument.h"

#include "platform/htmlreaderprocess.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace vl {

namespace {

// The no-break space (0xA0) counts as blank too, so it collapses with its neighbours and is
// trimmed at the ends like any other.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == QChar(0xA0);
}

// The page reader's output, front to back; every length is checked against what is left.
class TreeBytes
{
public:
    explicit TreeBytes(const QByteArray &bytes) : m_p(bytes.constData()), m_end(bytes.constData() + bytes.size()) {}

    bool atEnd() const { return m_p == m_end; }
    bool byte(std::uint8_t &out)
    {
        if (m_p == m_end)
            return false;
        out = std::uint8_t(*m_p++);
        return true;
    }
    bool number(std::uint32_t &out)
    {
        if (m_end - m_p < 4)
            return false;
        // Read as unsigned so that a byte of 0x80 or more is not sign-extended before the shifts;
        // the bytes 2C 01 00 00 give 300.
        const auto *u = reinterpret_cast<const unsigned char *>(m_p);
        out = std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 | std::uint32_t(u[2]) << 16 | std::uint32_t(u[3]) << 24;
        m_p += 4;
        return true;
    }
    bool string(QString &out)
    {
        std::uint32_t size = 0;
        // The order matters: number() moves past the length first, so what is left is then the
        // string's bytes alone.
        if (!number(size) || size > std::uint64_t(m_end - m_p))
            return false;
        out = QString::fromUtf8(m_p, qsizetype(size));
        m_p += size;
        return true;
    }
    bool header()
    {
        if (m_end - m_p < qsizetype(sizeof htmltree::kMagic) + 1
            || std::memcmp(m_p, htmltree::kMagic, sizeof htmltree::kMagic) != 0)
            return false;
        m_p += sizeof htmltree::kMagic;
        return std::uint8_t(*m_p++) == htmltree::kVersion;
    }
    // Each attribute takes at least two lengths: a count no output could hold is refused before any room is
    // made for it.
    bool plausibleCount(std::uint32_t count) const { return count <= std::uint64_t(m_end - m_p) / 8; }

private:
    const char *m_p;
    const char *m_end;
};

} // namespace

// Nested in HtmlElement so that it can fill the private members, while TreeBytes stays local to
// this source.
struct HtmlElement::Node
{
    // Reads what follows a kOpen: tag, count, then the pairs. On false the target may be half
    // filled, so the caller has to give up the whole tree.
    static bool element(TreeBytes &in, HtmlElement &target)
    {
        QString tag;
        std::uint32_t count = 0;
        if (!in.string(tag) || !in.number(count) || !in.plausibleCount(count))
            return false;
        target.m_tag = tag.toLower();
        target.m_attributes.reserve(qsizetype(count));
        for (std::uint32_t i = 0; i < count; ++i) {
            QString name, value;
            if (!in.string(name) || !in.string(value))
                return false;
            target.m_attributes.append({std::move(name), std::move(value)});
        }
        return true;
    }

    // The reader's tree into ours, with the caps again; our own stack, as the page decides the depth.
    static HtmlReading read(std::deque<HtmlElement> &elements, const QByteArray &tree)
    {
        TreeBytes in(tree);
        std::uint8_t kind = 0;
        if (!in.header() || !in.byte(kind))
            return HtmlReading::Broken;
        // A page with no root: the default element already in the deque stays as an empty root,
        // and the page still counts as Read.
        if (kind == htmltree::kEnd)
            return in.atEnd() ? HtmlReading::Read : HtmlReading::Broken;
        if (kind != htmltree::kOpen || !element(in, elements.front()))
            return HtmlReading::Broken;
        // Pointers into the deque stay valid while it grows, as emplace_back moves no existing
        // element; a vector would break both this stack and the links between elements.
        std::vector<HtmlElement *> stack{&elements.front()};
        qsizetype nodes = 1;
        while (!stack.empty()) {
            if (!in.byte(kind))
                return HtmlReading::Broken;
            switch (kind) {
            case htmltree::kOpen: {
                // The stack holds the open ancestors, root included: with 511 open a child is
                // still taken as the 512th level, with 512 open it is refused. Texts count as
                // nodes as well.
                if (qsizetype(stack.size()) >= kHtmlMaxDepth || ++nodes > kHtmlMaxNodes)
                    return HtmlReading::TooLarge;
                HtmlElement &child = elements.emplace_back();
                child.m_parent = stack.back();
                if (!element(in, child))
                    return HtmlReading::Broken;
                stack.back()->m_children.emplace_back(&child, QString());
                stack.push_back(&child);
                break;
            }
            case htmltree::kText: {
                QString text;
                if (++nodes > kHtmlMaxNodes)
                    return HtmlReading::TooLarge;
                if (!in.string(text))
                    return HtmlReading::Broken;
                stack.back()->m_children.emplace_back(nullptr, std::move(text));
                break;
            }
            case htmltree::kClose:
                // Closing the root empties the stack and ends the loop, so no text or element can
                // land outside the root.
                stack.pop_back();
                break;
            default:
                return HtmlReading::Broken;
            }
        }
        return in.byte(kind) && kind == htmltree::kEnd && in.atEnd() ? HtmlReading::Read : HtmlReading::Broken;
    }
};

// Ignores case; when a name occurs twice the first one wins, and an absent name gives a null
// string.
QString HtmlElement::attribute(const QString &name) const
{
    for (const auto &[key, value] : m_attributes) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

namespace {

// Collects the pieces of innerText; breaks and blanks wait until the next visible character.
class InnerTextWriter
{
public:
    void text(const QString &s)
    {
        for (const QChar c : s) {
            if (isBlank(c)) {
                m_blank = true;
                continue;
            }
            flush();
            m_out += c;
        }
    }
    void open(const QString &tag)
    {
        // Each BR adds a line end, while block boundaries only raise the count to a minimum.
        // Between two paragraphs, close and open both ask for 2 and the result is 2, one empty
        // line; a BR just before a DIV closes leaves 1.
        if (tag == u"br")
            ++m_breaks;
        else
            boundary(tag);
    }
    void close(const QString &tag)
    {
        if (tag != u"br")
            boundary(tag);
    }
    QString result() { return std::move(m_out); }

private:
    void boundary(const QString &tag)
    {
        if (tag == u"p")
            m_breaks = std::max(m_breaks, 2);
        else if (tag == u"div" || tag == u"tr" || tag == u"li")
            m_breaks = std::max(m_breaks, 1);
        else if (tag == u"td" || tag == u"th")
            m_blank = true;
    }
    void flush()
    {
        // Breaks and blanks before the first visible character are dropped here; those after the
        // last are never written, as no flush follows. A pending break swallows a pending blank,
        // which keeps blanks off the ends of lines.
        if (!m_out.isEmpty()) {
            if (m_breaks > 0) {
                for (int i = 0; i < m_breaks; ++i)
                    m_out += QStringLiteral("\r\n");
            } else if (m_blank) {
                m_out += u' ';
            }
        }
        m_breaks = 0;
        m_blank = false;
    }

    QString m_out;
    int m_breaks = 0;
    bool m_blank = false;
};

} // namespace

template <class Open, class Close, class Text>
void HtmlElement::walk(Open open, Close close, Text text) const
{
    struct Frame
    {
        const HtmlElement *element;
        size_t next;
    };
    std::vector<Frame> stack{{this, 0}};
    while (!stack.empty()) {
        const HtmlElement *element = stack.back().element;
        // Advanced before anything is pushed: the push may reallocate the stack, and on return the
        // parent resumes at its next child.
        const size_t index = stack.back().next++;
        if (index == element->m_children.size()) {
            // The element the walk starts from is neither opened nor closed, which is why
            // elementsByTag leaves it out.
            if (stack.size() > 1)
                close(*element);
            stack.pop_back();
            continue;
        }
        const auto &[child, childText] = element->m_children[index];
        if (!child) {
            text(childText);
            continue;
        }
        open(*child);
        stack.push_back({child, 0});
    }
}

QString HtmlElement::innerText() const
{
    // The optional tells a text that came out empty from one not yet computed. The first call
    // writes the member although the method is const, so threads sharing an element must not make
    // that call at the same time.
    if (m_innerText)
        return *m_innerText;
    InnerTextWriter writer;
    walk([&](const HtmlElement &e) { writer.open(e.m_tag); }, [&](const HtmlElement &e) { writer.close(e.m_tag); },
         [&](const QString &t) { writer.text(t); });
    m_innerText = writer.result();
    return *m_innerText;
}

QString HtmlElement::text() const
{
    // Cells, rows and blocks stand apart from their neighbours as they do on screen.
    static const QStringList separated{QStringLiteral("td"), QStringLiteral("th"),   QStringLiteral("tr"),
                                       QStringLiteral("br"), QStringLiteral("p"),    QStringLiteral("div"),
                                       QStringLiteral("li"), QStringLiteral("table")};
    QString raw;
    const auto apart = [&](const HtmlElement &e) {
        if (separated.contains(e.m_tag))
            raw += u' ';
    };
    // Padding goes on both sides of a separated element: two cells holding 1 and 2 give "1 2",
    // while a bold "a" followed by "b" stays "ab".
    walk(apart, apart, [&](const QString &t) { raw += t; });

    QString out;
    out.reserve(raw.size());
    bool blank = false;
    for (const QChar c : std::as_const(raw)) {
        if (isBlank(c)) {
            blank = true;
            continue;
        }
        if (blank && !out.isEmpty())
            out += u' ';
        blank = false;
        out += c;
    }
    return out;
}

// The pointers lead into the document's own elements, so they last only as long as a document that
// holds them.
QList<const HtmlElement *> HtmlElement::elementsByTag(const QString &tag) const
{
    const QString lowerTag = tag.toLower();
    const bool all = lowerTag == u"*";
    QList<const HtmlElement *> out;
    walk(
        [&](const HtmlElement &e) {
            if (all || e.m_tag == lowerTag)
                out.append(&e);
        },
        [](const HtmlElement &) {}, [](const QString &) {});
    return out;
}

HtmlDocument HtmlDocument::parse(const QByteArray &bytes, const std::atomic_bool *stop)
{
    // Stateless makes a sequence cut off at the end of the page count as an error instead of being
    // kept for a next piece.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // One invalid sequence switches the whole page to ISO-8859-1; the two encodings are not mixed.
    if (decoder.hasError())
        text = QString::fromLatin1(bytes);
    QByteArray tree;
    if (const HtmlReading r = HtmlReaderProcess::run(text.toUtf8(), stop, tree); r != HtmlReading::Read) {
        HtmlDocument refused;
        refused.m_reading = r;
        return refused;
    }
    return fromTree(tree);
}

HtmlDocument HtmlDocument::fromTree(const QByteArray &tree)
{
    HtmlDocument doc;
    if (const HtmlReading r = HtmlElement::Node::read(*doc.m_elements, tree); r != HtmlReading::Read) {
        // Drops the half-built tree for a fresh document whose root is empty; the reading is set
        // afterwards, as the assignment would overwrite it.
        doc = HtmlDocument();
        doc.m_reading = r;
    }
    return doc;
}

} // namespace vl
