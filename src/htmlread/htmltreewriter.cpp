/*
 * Flattens a parsed gumbo tree into one byte string, in document order. After a magic and a
 * version byte, putElement writes an element's open mark, name and attributes, its children
 * follow, then a close mark; one end mark finishes the stream. HtmlTreeWriter::write walks the
 * tree with its own stack, and one TreeBudget shared by the whole walk stops it at the first cap
 * passed. On false the string may be left partly written.
 */
#include "htmlread/htmltreewriter.h"

#include "platform/html/htmltreeformat.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace vl {

namespace {

// Four bytes, lowest first, whatever the machine's own byte order: 300 is written as 2c 01 00 00.
void put32(std::string &out, std::size_t n)
{
    const auto v = std::uint32_t(n);
    const char bytes[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
    out.append(bytes, 4);
}

void putString(std::string &out, std::string_view s)
{
    put32(out, s.size());
    out.append(s);
}

void putString(std::string &out, const char *s)
{
    putString(out, s ? std::string_view(s) : std::string_view());
}

std::string tagName(const GumboElement &e)
{
    if (e.tag != GUMBO_TAG_UNKNOWN)
        return gumbo_normalized_tagname(e.tag);
    // A copy, since gumbo cuts the piece down to the bare name in place; the node keeps its full
    // tag text.
    GumboStringPiece piece = e.original_tag;
    gumbo_tag_from_original_text(&piece);
    // In the case of the page: the program lowers it.
    return std::string(piece.data ? piece.data : "", piece.length);
}

// What the tree may still take, measured before anything is added.
class TreeBudget
{
public:
    explicit TreeBudget(std::size_t pageBytes)
        : m_treeBytes(htmltree::maxTreeBytes(pageBytes)), m_attributeBytes(htmltree::maxAttributeBytes(pageBytes))
    {}

    bool takeNode() { return ++m_nodes <= kHtmlMaxNodes; }
    bool takeAttributes(const GumboElement &e)
    {
        m_attributes += e.attributes.length;
        if (m_attributes > kHtmlMaxAttributes)
            return false;
        for (unsigned i = 0; i < e.attributes.length; ++i) {
            const auto *a = static_cast<const GumboAttribute *>(e.attributes.data[i]);
            const std::size_t bytes = std::strlen(a->name) + std::strlen(a->value);
            // Compared before the subtraction: the remainder is unsigned and would wrap round to a
            // huge allowance.
            if (bytes > m_attributeBytes)
                return false;
            m_attributeBytes -= bytes;
        }
        return true;
    }
    // Looks at all bytes so far, header included, after they were appended, so the output can
    // overshoot by one element or text before the walk stops.
    bool fits(const std::string &out) const { return out.size() <= m_treeBytes; }

private:
    std::size_t m_treeBytes;
    std::size_t m_attributeBytes;
    std::ptrdiff_t m_nodes = 0;
    std::ptrdiff_t m_attributes = 0;
};

bool putElement(std::string &out, const GumboElement &e, TreeBudget &budget)
{
    // Charged first, so an element with too many attributes is turned down before any of them is
    // copied.
    if (!budget.takeNode() || !budget.takeAttributes(e))
        return false;
    out += char(htmltree::kOpen);
    putString(out, tagName(e));
    put32(out, e.attributes.length);
    for (unsigned i = 0; i < e.attributes.length; ++i) {
        const auto *a = static_cast<const GumboAttribute *>(e.attributes.data[i]);
        putString(out, a->name);
        putString(out, a->value);
    }
    return budget.fits(out);
}

} // namespace

bool HtmlTreeWriter::write(const GumboOutput &output, std::size_t pageBytes, std::string &out)
{
    out.assign(htmltree::kMagic, sizeof htmltree::kMagic);
    out += char(htmltree::kVersion);
    const GumboNode *root = output.root;
    if (!root || root->type != GUMBO_NODE_ELEMENT) {
        out += char(htmltree::kEnd);
        return true;
    }
    // Our own stack: the page decides the depth.
    struct Frame
    {
        const GumboElement *element;
        unsigned next;
    };
    TreeBudget budget(pageBytes);
    if (!putElement(out, root->v.element, budget))
        return false;
    std::vector<Frame> stack{{&root->v.element, 0}};
    while (!stack.empty()) {
        // A copy, because the push below may move the vector's storage; the advance therefore goes
        // through stack.back().
        const Frame frame = stack.back();
        if (frame.next == frame.element->children.length) {
            out += char(htmltree::kClose);
            stack.pop_back();
            continue;
        }
        ++stack.back().next;
        const auto *child = static_cast<const GumboNode *>(frame.element->children.data[frame.next]);
        switch (child->type) {
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            // The stack's size is the parent's depth, root at 1: with a cap of 3, a grandchild of
            // the root still fits and its child is refused.
            if (int(stack.size()) >= kHtmlMaxDepth || !putElement(out, child->v.element, budget))
                return false;
            stack.push_back({&child->v.element, 0});
            break;
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE:
            // Leaves only the switch: the element stays in the stream without its text, which
            // costs no node.
            if (frame.element->tag == GUMBO_TAG_SCRIPT || frame.element->tag == GUMBO_TAG_STYLE)
                break;
            if (!budget.takeNode())
                return false;
            out += char(htmltree::kText);
            putString(out, child->v.text.text);
            if (!budget.fits(out))
                return false;
            break;
        default:
            break;
        }
    }
    out += char(htmltree::kEnd);
    return budget.fits(out);
}

} // namespace vl
