#include "platform/htmldocument.h"

#include <QStringDecoder>
#include <algorithm>
#include <gumbo.h>

namespace vl {

namespace {

QString utf8(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

QString tagName(const GumboElement &e)
{
    if (e.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromLatin1(gumbo_normalized_tagname(e.tag));
    GumboStringPiece piece = e.original_tag;
    gumbo_tag_from_original_text(&piece);
    return QString::fromUtf8(piece.data, qsizetype(piece.length)).toLower();
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == QChar(0xA0);
}

} // namespace

struct HtmlElement::Node
{
    static void fill(HtmlElement &target, const GumboNode &node)
    {
        const GumboElement &e = node.v.element;
        target.m_tag = tagName(e);
        for (unsigned i = 0; i < e.attributes.length; ++i) {
            const auto *a = static_cast<const GumboAttribute *>(e.attributes.data[i]);
            target.m_attributes.append({utf8(a->name), utf8(a->value)});
        }
        const bool hidden = e.tag == GUMBO_TAG_SCRIPT || e.tag == GUMBO_TAG_STYLE;
        for (unsigned i = 0; i < e.children.length; ++i) {
            const auto *child = static_cast<const GumboNode *>(e.children.data[i]);
            switch (child->type) {
            case GUMBO_NODE_ELEMENT:
            case GUMBO_NODE_TEMPLATE: {
                auto element = std::make_unique<HtmlElement>();
                element->m_parent = &target;
                fill(*element, *child);
                target.m_children.emplace_back(std::move(element), QString());
                break;
            }
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_CDATA:
            case GUMBO_NODE_WHITESPACE:
                if (!hidden)
                    target.m_children.emplace_back(nullptr, utf8(child->v.text.text));
                break;
            default:
                break;
            }
        }
    }
};

QString HtmlElement::attribute(const QString &name) const
{
    for (const auto &[key, value] : m_attributes) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

void HtmlElement::appendText(QString &out) const
{
    // Cells, rows and blocks stand apart from their neighbours as they do on screen.
    static const QStringList separated{QStringLiteral("td"), QStringLiteral("th"), QStringLiteral("tr"),
                                       QStringLiteral("br"), QStringLiteral("p"),  QStringLiteral("div"),
                                       QStringLiteral("li"), QStringLiteral("table")};
    for (const auto &[element, text] : m_children) {
        if (!element) {
            out += text;
            continue;
        }
        const bool apart = separated.contains(element->m_tag);
        if (apart)
            out += u' ';
        element->appendText(out);
        if (apart)
            out += u' ';
    }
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

QString HtmlElement::innerText() const
{
    if (m_innerText)
        return *m_innerText;
    // Pages nest deeply enough to matter, so the walk keeps its own stack.
    InnerTextWriter writer;
    struct Frame
    {
        const HtmlElement *element;
        size_t next;
    };
    std::vector<Frame> stack{{this, 0}};
    while (!stack.empty()) {
        const HtmlElement *element = stack.back().element;
        const size_t index = stack.back().next++;
        if (index == element->m_children.size()) {
            if (stack.size() > 1)
                writer.close(element->m_tag);
            stack.pop_back();
            continue;
        }
        const auto &[child, text] = element->m_children[index];
        if (!child) {
            writer.text(text);
            continue;
        }
        writer.open(child->m_tag);
        stack.push_back({child.get(), 0});
    }
    m_innerText = writer.result();
    return *m_innerText;
}

QString HtmlElement::text() const
{
    QString raw;
    appendText(raw);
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

void HtmlElement::collect(const QString &lowerTag, QList<const HtmlElement *> &out) const
{
    for (const auto &child : m_children) {
        if (!child.first)
            continue;
        if (lowerTag == u"*" || child.first->m_tag == lowerTag)
            out.append(child.first.get());
        child.first->collect(lowerTag, out);
    }
}

QList<const HtmlElement *> HtmlElement::elementsByTag(const QString &tag) const
{
    QList<const HtmlElement *> out;
    collect(tag.toLower(), out);
    return out;
}

HtmlDocument HtmlDocument::parse(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        text = QString::fromLatin1(bytes);
    const QByteArray source = text.toUtf8();

    HtmlDocument doc;
    GumboOutput *output = gumbo_parse_with_options(&kGumboDefaultOptions, source.constData(), size_t(source.size()));
    if (output) {
        if (output->root && output->root->type == GUMBO_NODE_ELEMENT)
            HtmlElement::Node::fill(*doc.m_root, *output->root);
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
    return doc;
}

} // namespace vl
