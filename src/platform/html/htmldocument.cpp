/*
 * Builds a document from the byte tree the page reader returns, and answers questions about its
 * text and elements. HtmlDocument::parse brings the page to UTF-8, runs HtmlReaderProcess and
 * passes the tree to fromTree; there HtmlElement::Node::read takes the records through TreeBytes
 * and charges them to a DocumentBudget. A run that fails yields a fresh document carrying only the
 * reason. Elements lie in one deque and point at each other; innerText, text and elementsByTag all
 * go over them through walk.
 */
#include "platform/html/htmldocument.h"

#include "platform/html/htmlreaderprocess.h"

#include <QUtf8StringView>
#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace vl {

namespace {

// The no-break space counts as blank too, so a run of them shrinks to one space in both text and
// innerText.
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
    // Least significant byte first, put together byte by byte, so neither the host's byte order
    // nor alignment matters: 2C 01 00 00 is 300. With fewer than four bytes left, nothing is
    // consumed.
    bool number(std::uint32_t &out)
    {
        if (m_end - m_p < 4)
            return false;
        const auto *u = reinterpret_cast<const unsigned char *>(m_p);
        out = std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 | std::uint32_t(u[2]) << 16 | std::uint32_t(u[3]) << 24;
        m_p += 4;
        return true;
    }
    // The view points into the tree and is not a copy: it must not outlive the tree's bytes. After
    // a failure the length may already be consumed, so the caller has to give up rather than try
    // again.
    bool bytes(QByteArrayView &out)
    {
        std::uint32_t size = 0;
        if (!number(size) || size > std::uint64_t(m_end - m_p))
            return false;
        out = QByteArrayView(m_p, qsizetype(size));
        m_p += size;
        return true;
    }
    bool header()
    {
        // The extra byte is the version, read below without a check of its own.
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

// What a document takes, counted as it is built, and the caps the reader keeps, checked again: the reader's
// output is no more trusted than the page. Costs are the heap's, about: a string is its UTF-16 and a header,
// a list of children may hold twice its entries.
class DocumentBudget
{
public:
    // The tree itself lives while the document is made.
    DocumentBudget(qsizetype treeBytes, qsizetype pageBytes)
        : m_bytes(treeBytes), m_attributeBytes(pageBytes < 0 ? htmltree::kMaxTreeBytes
                                                             : htmltree::maxAttributeBytes(std::size_t(pageBytes)))
    {}

    // Charges the element, its entry in the parent's list and its attribute pairs. Totals are not
    // rolled back on a refusal, so a false has to end the reading.
    bool takeElement(std::uint32_t attributes)
    {
        m_attributes += attributes;
        return take(qsizetype(sizeof(HtmlElement) + 2 * sizeof(std::pair<const HtmlElement *, QString>))
                    + qsizetype(attributes) * qsizetype(sizeof(QPair<QString, QString>)))
            && ++m_nodes <= kHtmlMaxNodes && m_attributes <= kHtmlMaxAttributes;
    }
    bool takeText(qsizetype utf8Bytes)
    {
        return take(qsizetype(2 * sizeof(std::pair<const HtmlElement *, QString>)) + stringCost(utf8Bytes))
            && ++m_nodes <= kHtmlMaxNodes;
    }
    // Counts raw UTF-8 against a separate allowance, with the name at full length each time,
    // although takeName charges memory for it only once. The comparison comes before the
    // subtraction because the unsigned remainder would wrap.
    bool takeAttribute(qsizetype utf8Bytes)
    {
        if (std::size_t(utf8Bytes) > m_attributeBytes)
            return false;
        m_attributeBytes -= std::size_t(utf8Bytes);
        return true;
    }
    bool takeString(qsizetype utf8Bytes) { return take(stringCost(utf8Bytes)); }
    // A name kept once for the document: its string and its place in the table.
    bool takeName(qsizetype utf8Bytes) { return take(96 + 2 * utf8Bytes); }

private:
    // UTF-16 never needs more units than UTF-8 needs bytes, so two bytes for each is an upper
    // bound: 10 bytes of text cost 32 + 20 = 52.
    static qsizetype stringCost(qsizetype utf8Bytes) { return utf8Bytes == 0 ? 0 : 32 + 2 * utf8Bytes; }
    bool take(qsizetype bytes)
    {
        m_bytes += bytes;
        return m_bytes <= HtmlDocument::kMaxDocumentBytes;
    }

    qsizetype m_bytes;
    std::size_t m_attributeBytes;
    qsizetype m_nodes = 0;
    qsizetype m_attributes = 0;
};

} // namespace

struct HtmlElement::Node
{
    // Tag and attribute names are few on a page: each is made once and shared. The keys point into the tree,
    // which outlives the reading.
    class Names
    {
    public:
        explicit Names(DocumentBudget &budget) : m_budget(budget) {}
        bool tag(QByteArrayView utf8, QString &out) { return find(m_tags, utf8, true, out); }
        bool attribute(QByteArrayView utf8, QString &out) { return find(m_attributes, utf8, false, out); }

    private:
        using Table = std::unordered_map<std::string_view, QString>;
        // Looks up the bytes as they came, before lowering: TD and td take two entries, both
        // holding "td". Only a name not yet known is charged. Tags and attributes need separate
        // tables because only tags are lowered.
        bool find(Table &names, QByteArrayView utf8, bool lower, QString &out)
        {
            const std::string_view key(utf8.data(), size_t(utf8.size()));
            if (const auto known = names.find(key); known != names.end()) {
                out = known->second;
                return true;
            }
            if (!m_budget.takeName(utf8.size()))
                return false;
            out = QString::fromUtf8(utf8);
            if (lower)
                out = std::move(out).toLower();
            names.emplace(key, out);
            return true;
        }

        DocumentBudget &m_budget;
        Table m_tags;
        Table m_attributes;
    };

    static HtmlReading element(TreeBytes &in, HtmlElement &target, Names &names, DocumentBudget &budget)
    {
        QByteArrayView tag;
        std::uint32_t count = 0;
        if (!in.bytes(tag) || !in.number(count) || !in.plausibleCount(count))
            return HtmlReading::Broken;
        if (!budget.takeElement(count) || !names.tag(tag, target.m_tag))
            return HtmlReading::TooLarge;
        // Room is made only now that the count has passed both the bytes left in the tree and the
        // budget; a false count would otherwise set the size of the allocation.
        target.m_attributes.reserve(qsizetype(count));
        for (std::uint32_t i = 0; i < count; ++i) {
            QByteArrayView name, value;
            if (!in.bytes(name) || !in.bytes(value))
                return HtmlReading::Broken;
            QString key;
            if (!budget.takeAttribute(name.size() + value.size()) || !budget.takeString(value.size())
                || !names.attribute(name, key))
                return HtmlReading::TooLarge;
            target.m_attributes.append({std::move(key), QString::fromUtf8(value)});
        }
        return HtmlReading::Read;
    }

    // The reader's tree into ours, with the caps again; our own stack, as the page decides the depth.
    static HtmlReading read(std::deque<HtmlElement> &elements, const QByteArray &tree, qsizetype pageBytes,
                            const std::atomic_bool *stop)
    {
        // The tree may be only as large as a page of this size allows; a negative pageBytes means
        // the size is not known, and the general cap holds.
        if (tree.size()
            > qsizetype(pageBytes < 0 ? htmltree::kMaxTreeBytes : htmltree::maxTreeBytes(std::size_t(pageBytes))))
            return HtmlReading::TooLarge;
        DocumentBudget budget(tree.size(), pageBytes);
        Names names(budget);
        TreeBytes in(tree);
        std::uint8_t kind = 0;
        if (!in.header() || !in.byte(kind))
            return HtmlReading::Broken;
        // An end straight after the header is a tree without elements: the first element stays as
        // it was made.
        if (kind == htmltree::kEnd)
            return in.atEnd() ? HtmlReading::Read : HtmlReading::Broken;
        if (kind != htmltree::kOpen)
            return HtmlReading::Broken;
        if (const HtmlReading r = element(in, elements.front(), names, budget); r != HtmlReading::Read)
            return r;
        std::vector<HtmlElement *> stack{&elements.front()};
        // A stop is looked at every so many records: each is a few hundred nanoseconds.
        constexpr unsigned kStopEvery = 4096;
        for (unsigned records = 1; !stack.empty(); ++records) {
            // The flag guards no other data, so a relaxed load is enough. Counting from 1 puts the
            // first look at record 4096.
            if (records % kStopEvery == 0 && stop && stop->load(std::memory_order_relaxed))
                return HtmlReading::Stopped;
            if (!in.byte(kind))
                return HtmlReading::Broken;
            switch (kind) {
            case htmltree::kOpen: {
                // The stack includes the root, so the check before the push keeps the depth at
                // kHtmlMaxDepth at most.
                if (qsizetype(stack.size()) >= kHtmlMaxDepth)
                    return HtmlReading::TooLarge;
                // A deque leaves its elements in place when it grows at the end. The stack,
                // m_parent and the children lists hold plain pointers to them, which a vector
                // would break as it grew.
                HtmlElement &child = elements.emplace_back();
                child.m_parent = stack.back();
                if (const HtmlReading r = element(in, child, names, budget); r != HtmlReading::Read)
                    return r;
                stack.back()->m_children.emplace_back(&child, QString());
                stack.push_back(&child);
                break;
            }
            case htmltree::kText: {
                QByteArrayView text;
                if (!in.bytes(text))
                    return HtmlReading::Broken;
                if (!budget.takeText(text.size()))
                    return HtmlReading::TooLarge;
                // A null element marks the entry as text; walk tells the two kinds apart by this.
                stack.back()->m_children.emplace_back(nullptr, QString::fromUtf8(text));
                break;
            }
            case htmltree::kClose:
                // Closing the root empties the stack and ends the loop, so a close never meets an
                // empty stack.
                stack.pop_back();
                break;
            default:
                return HtmlReading::Broken;
            }
        }
        // After the root only the end mark may follow, with nothing behind it; trailing bytes make
        // the whole tree Broken.
        return in.byte(kind) && kind == htmltree::kEnd && in.atEnd() ? HtmlReading::Read : HtmlReading::Broken;
    }
};

// Names keep the case they came in, hence the comparison without case. The first of several equal
// names wins, and a missing one gives an empty string.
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
    // Each br adds a break of its own, and close passes over it so that it is not counted twice.
    void open(const QString &tag)
    {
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
    // Takes the larger number instead of adding, so that neighbouring edges share their break:
    // between <p>a</p><p>b</p> the close and the open both ask for 2, and the result is a, two
    // line ends, b.
    void boundary(const QString &tag)
    {
        if (tag == u"p")
            m_breaks = std::max(m_breaks, 2);
        else if (tag == u"div" || tag == u"tr" || tag == u"li")
            m_breaks = std::max(m_breaks, 1);
        else if (tag == u"td" || tag == u"th")
            m_blank = true;
    }
    // Runs only before a visible character, so breaks and blanks at the end are never written, and
    // those at the start are dropped while the output is empty. Breaks win over a blank.
    void flush()
    {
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

// Visits everything below this element in page order, without calling open or close for the
// element itself. The stack is its own, so a deep page cannot exhaust the call stack.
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
        // The position moves on before the child is pushed: the push may move the frames, so no
        // reference to one is held across it.
        const size_t index = stack.back().next++;
        if (index == element->m_children.size()) {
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
    // The text is made once and kept, which relies on the children staying as they were read.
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
    // Called at both the open and the close, so spaces pile up in raw: <td>a</td><td>b</td> gives
    // " a  b ", and the loop below makes it "a b". Other tags add nothing: a<b>b</b> stays "ab".
    const auto apart = [&](const HtmlElement &e) {
        if (separated.contains(e.m_tag))
            raw += u' ';
    };
    walk(apart, apart, [&](const QString &t) { raw += t; });

    QString out;
    out.reserve(raw.size());
    bool blank = false;
    for (const QChar c : std::as_const(raw)) {
        if (isBlank(c)) {
            blank = true;
            continue;
        }
        // A blank is written only once a visible character follows, which trims both ends.
        if (blank && !out.isEmpty())
            out += u' ';
        blank = false;
        out += c;
    }
    return out;
}

// The result is in page order, without this element itself; "*" takes every tag. Its pointers are
// good only as long as the document's elements are.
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
    // Valid UTF-8 goes to the reader as it is, its byte order mark left out as a decoder would.
    QByteArray utf8;
    if (QUtf8StringView(bytes).isValidUtf8())
        utf8 = bytes.startsWith("\xef\xbb\xbf") ? bytes.sliced(3) : bytes;
    else
        utf8 = QString::fromLatin1(bytes).toUtf8();
    QByteArray tree;
    if (const HtmlReading r = HtmlReaderProcess::run(utf8, stop, tree); r != HtmlReading::Read) {
        HtmlDocument refused;
        refused.m_reading = r;
        return refused;
    }
    // The size is that of the bytes the reader was given, after conversion, since the caps are
    // worked out from it.
    return fromTree(tree, stop, utf8.size());
}

HtmlDocument HtmlDocument::fromTree(const QByteArray &tree, const std::atomic_bool *stop, qsizetype pageBytes)
{
    HtmlDocument doc;
    if (const HtmlReading r = HtmlElement::Node::read(*doc.m_elements, tree, pageBytes, stop); r != HtmlReading::Read) {
        // Drops the half-built tree, so that a caller never finds part of a page beside a failure.
        doc = HtmlDocument();
        doc.m_reading = r;
    }
    return doc;
}

} // namespace vl
