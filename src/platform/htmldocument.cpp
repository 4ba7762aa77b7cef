#include "platform/htmldocument.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <bitset>
#include <csetjmp>
#include <csignal>
#include <cstdlib>
#include <gumbo.h>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vl {

namespace {

// What gumbo may hold at once for one page: several times what a page within the node cap needs (a few
// hundred bytes a node), while a page that makes gumbo build far more nodes than it has tags is cut short.
constexpr size_t kMaxParserBytes = size_t(256) << 20;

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

bool raised(const std::atomic_bool *stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// Every block gumbo takes goes through here. gumbo's parse is one call that cannot be interrupted, and it
// frees its tree recursively; with all its memory in one list a parse can be abandoned halfway (a stop, or
// more memory than any page needs) and any tree freed with no walk over it.
class ParserMemory
{
public:
    explicit ParserMemory(const std::atomic_bool *stop)
        : m_stop(stop)
    {}
    ~ParserMemory()
    {
        for (Block *b = m_head.next; b != &m_head;) {
            Block *next = b->next;
            std::free(b);
            b = next;
        }
    }
    ParserMemory(const ParserMemory &) = delete;
    ParserMemory &operator=(const ParserMemory &) = delete;

    GumboOptions options()
    {
        GumboOptions o = kGumboDefaultOptions;
        o.allocator = &ParserMemory::allocate;
        o.deallocator = &ParserMemory::deallocate;
        o.userdata = this;
        // Each error gumbo records holds a copy of its stack of open elements: on a deeply nested page that
        // is quadratic in time and memory, and the errors are never read.
        o.max_errors = 0;
        return o;
    }

    // Null when the parse was abandoned; the memory goes with this object either way.
    GumboOutput *parse(const GumboOptions &options, const QByteArray &source)
    {
        guardAborts();
        // Nothing with a destructor lives in the frames between here and the jumps in allocate() and
        // onAbort(); the signal mask is saved because the latter leaves a signal handler.
        if (sigsetjmp(m_abandon, 1) != 0) {
            t_parsing = nullptr;
            return nullptr;
        }
        t_parsing = this;
        GumboOutput *out = gumbo_parse_with_options(&options, source.constData(), size_t(source.size()));
        t_parsing = nullptr;
        return out;
    }

    bool stopped() const { return m_stopped; }
    bool broken() const { return m_broken; }

private:
    struct alignas(alignof(std::max_align_t)) Block
    {
        Block *prev;
        Block *next;
        size_t size;
    };

    static void *allocate(void *userdata, size_t size)
    {
        auto *self = static_cast<ParserMemory *>(userdata);
        if (raised(self->m_stop)) {
            self->m_stopped = true;
            siglongjmp(self->m_abandon, 1);
        }
        void *raw = size <= kMaxParserBytes - self->m_live ? std::malloc(sizeof(Block) + size) : nullptr;
        if (!raw)
            siglongjmp(self->m_abandon, 1);
        auto *b = static_cast<Block *>(raw);
        b->size = size;
        b->prev = &self->m_head;
        b->next = self->m_head.next;
        b->next->prev = b;
        self->m_head.next = b;
        self->m_live += size;
        return b + 1;
    }

    static void deallocate(void *userdata, void *p)
    {
        if (!p)
            return;
        auto *self = static_cast<ParserMemory *>(userdata);
        Block *b = static_cast<Block *>(p) - 1;
        b->prev->next = b->next;
        b->next->prev = b->prev;
        self->m_live -= b->size;
        std::free(b);
    }

    // The library asserts on some misnested markup (a select inside svg inside a table) and abort()s: a page
    // must not end the program, so an abort raised inside a parse on this thread abandons that parse. The C
    // library has released its abort lock before it raises the signal, and writes its message to mmap'd memory.
    static void guardAborts()
    {
        static const bool installed = [] {
            struct sigaction action = {};
            action.sa_handler = &ParserMemory::onAbort;
            sigemptyset(&action.sa_mask);
            sigaction(SIGABRT, &action, &s_previous);
            return true;
        }();
        (void)installed;
    }

    static void onAbort(int signal)
    {
        if (ParserMemory *self = t_parsing) {
            t_parsing = nullptr;
            self->m_broken = true;
            siglongjmp(self->m_abandon, 1);
        }
        // Anywhere else the abort goes on as before: to an earlier handler, or (on return) to its default.
        if (s_previous.sa_handler != SIG_DFL && s_previous.sa_handler != SIG_IGN)
            s_previous.sa_handler(signal);
    }

    static inline thread_local ParserMemory *t_parsing = nullptr;
    static inline struct sigaction s_previous = {};

    const std::atomic_bool *m_stop;
    Block m_head{&m_head, &m_head, 0};
    size_t m_live = 0;
    bool m_stopped = false;
    bool m_broken = false;
    sigjmp_buf m_abandon;
};

using TagSet = std::bitset<GUMBO_TAG_LAST + 1>;

TagSet tags(std::initializer_list<GumboTag> list)
{
    TagSet set;
    for (const GumboTag t : list)
        set.set(t);
    return set;
}

// A quick look at the bytes before the parser's, which is slow on deep pages: true when the page surely
// nests deeper than `limit`. Only elements that stay open until their own end tag, an enclosing one, or a new
// cell, row, list item or paragraph count, so it finds no more levels than the parsed tree has; the tree is
// measured again after the parse.
bool surelyNestsPast(const QByteArray &html, int limit)
{
    static const TagSet skipped = tags({GUMBO_TAG_AREA, GUMBO_TAG_BASE, GUMBO_TAG_BR, GUMBO_TAG_COL, GUMBO_TAG_EMBED,
                                        GUMBO_TAG_HR, GUMBO_TAG_IMG, GUMBO_TAG_INPUT, GUMBO_TAG_LINK, GUMBO_TAG_META,
                                        GUMBO_TAG_PARAM, GUMBO_TAG_SOURCE, GUMBO_TAG_TRACK, GUMBO_TAG_WBR,
                                        GUMBO_TAG_IMAGE, GUMBO_TAG_KEYGEN, GUMBO_TAG_BASEFONT, GUMBO_TAG_BGSOUND,
                                        GUMBO_TAG_FRAME, GUMBO_TAG_HTML, GUMBO_TAG_HEAD, GUMBO_TAG_BODY,
                                        GUMBO_TAG_FORM, GUMBO_TAG_FRAMESET, GUMBO_TAG_TEMPLATE});
    static const TagSet rawText = tags({GUMBO_TAG_SCRIPT, GUMBO_TAG_STYLE, GUMBO_TAG_TEXTAREA, GUMBO_TAG_TITLE,
                                        GUMBO_TAG_XMP, GUMBO_TAG_IFRAME, GUMBO_TAG_NOEMBED, GUMBO_TAG_NOFRAMES,
                                        GUMBO_TAG_NOSCRIPT});
    static const TagSet headings = tags({GUMBO_TAG_H1, GUMBO_TAG_H2, GUMBO_TAG_H3, GUMBO_TAG_H4, GUMBO_TAG_H5,
                                         GUMBO_TAG_H6});
    static const TagSet closesP =
        tags({GUMBO_TAG_ADDRESS, GUMBO_TAG_ARTICLE, GUMBO_TAG_ASIDE, GUMBO_TAG_BLOCKQUOTE, GUMBO_TAG_CENTER,
              GUMBO_TAG_DETAILS, GUMBO_TAG_DIR, GUMBO_TAG_DIV, GUMBO_TAG_DL, GUMBO_TAG_FIELDSET,
              GUMBO_TAG_FIGCAPTION, GUMBO_TAG_FIGURE, GUMBO_TAG_FOOTER, GUMBO_TAG_HEADER, GUMBO_TAG_HGROUP,
              GUMBO_TAG_MAIN, GUMBO_TAG_MENU, GUMBO_TAG_NAV, GUMBO_TAG_OL, GUMBO_TAG_P, GUMBO_TAG_SECTION,
              GUMBO_TAG_SUMMARY, GUMBO_TAG_UL, GUMBO_TAG_PRE, GUMBO_TAG_LISTING, GUMBO_TAG_TABLE})
        | headings;
    static const TagSet pScope = tags({GUMBO_TAG_TABLE, GUMBO_TAG_TD, GUMBO_TAG_TH, GUMBO_TAG_CAPTION,
                                       GUMBO_TAG_BUTTON, GUMBO_TAG_OBJECT, GUMBO_TAG_MARQUEE, GUMBO_TAG_APPLET});
    static const TagSet tableParts = tags({GUMBO_TAG_TD, GUMBO_TAG_TH, GUMBO_TAG_TR, GUMBO_TAG_TBODY,
                                           GUMBO_TAG_THEAD, GUMBO_TAG_TFOOT, GUMBO_TAG_TABLE});
    static const TagSet sections = tags({GUMBO_TAG_TBODY, GUMBO_TAG_THEAD, GUMBO_TAG_TFOOT, GUMBO_TAG_TABLE});
    static const TagSet opaque = tags({GUMBO_TAG_SELECT, GUMBO_TAG_SVG, GUMBO_TAG_MATH});
    // Closed by a later start tag without an end tag of their own, or the parser's own business.
    static const TagSet uncounted =
        tags({GUMBO_TAG_P, GUMBO_TAG_LI, GUMBO_TAG_DD, GUMBO_TAG_DT, GUMBO_TAG_OPTION, GUMBO_TAG_OPTGROUP,
              GUMBO_TAG_TD, GUMBO_TAG_TH, GUMBO_TAG_TR, GUMBO_TAG_TBODY, GUMBO_TAG_THEAD, GUMBO_TAG_TFOOT,
              GUMBO_TAG_CAPTION, GUMBO_TAG_COLGROUP, GUMBO_TAG_A, GUMBO_TAG_NOBR, GUMBO_TAG_BUTTON,
              GUMBO_TAG_SELECT, GUMBO_TAG_SVG, GUMBO_TAG_MATH})
        | headings;

    struct Open
    {
        GumboTag tag;
        bool counted;
    };
    std::vector<Open> open;
    std::array<int, GUMBO_TAG_LAST + 1> openCount{};
    TagSet someOpen;
    int depth = 0;
    int opaqueOpen = 0; // inside select, svg or math the parser drops or closes most start tags by itself

    auto popAbove = [&](size_t keep) {
        while (open.size() > keep) {
            const Open &o = open.back();
            depth -= o.counted ? 1 : 0;
            opaqueOpen -= opaque[o.tag] ? 1 : 0;
            if (--openCount[o.tag] == 0)
                someOpen.reset(o.tag);
            open.pop_back();
        }
    };
    // The nearest open element of `names`, not looking past one of `bounds`.
    auto nearest = [&](const TagSet &names, const TagSet &bounds) -> std::optional<size_t> {
        if ((names & someOpen).none())
            return std::nullopt;
        for (size_t i = open.size(); i-- > 0;) {
            if (names[open[i].tag])
                return i;
            if (bounds[open[i].tag])
                return std::nullopt;
        }
        return std::nullopt;
    };
    auto closeNearest = [&](const TagSet &names, const TagSet &bounds) {
        if (const auto at = nearest(names, bounds))
            popAbove(*at);
    };
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };

    const char *const end = html.constData() + html.size();
    std::string name;
    for (const char *p = html.constData(); p < end; ++p) {
        if (*p != '<' || p + 1 >= end)
            continue;
        if (p[1] == '!' || p[1] == '?') {
            const std::string_view rest(p, size_t(end - p));
            const bool comment = rest.substr(0, 4) == "<!--";
            const size_t close = comment ? rest.find("-->", 4) : rest.find('>');
            if (close == std::string_view::npos)
                break;
            p += close;
            continue;
        }
        const bool endTag = p[1] == '/';
        const char *q = p + (endTag ? 2 : 1);
        if (q >= end || !isLetter(*q))
            continue;
        name.clear();
        for (; q < end && !isSpace(*q) && *q != '/' && *q != '>'; ++q)
            name += (*q >= 'A' && *q <= 'Z') ? char(*q - 'A' + 'a') : *q;
        // The rest of the tag, quoted values kept whole.
        char quote = 0;
        for (; q < end; ++q) {
            if (quote) {
                if (*q == quote)
                    quote = 0;
            } else if (*q == '"' || *q == '\'') {
                quote = *q;
            } else if (*q == '>') {
                break;
            }
        }
        if (q >= end)
            break;
        const bool selfClosing = q[-1] == '/';
        p = q;
        const GumboTag tag = gumbo_tagn_enum(name.data(), unsigned(name.size()));

        if (endTag) {
            // Unknown tags share one number: closing the nearest of them closes at most more than the parser.
            closeNearest(tags({tag}), {});
            continue;
        }
        if (rawText[tag]) {
            // Their text is no markup: on to their end tag.
            const char *s = p + 1;
            for (; s + 2 + name.size() <= end; ++s) {
                if (s[0] != '<' || s[1] != '/')
                    continue;
                bool same = true;
                for (size_t k = 0; k < name.size() && same; ++k)
                    same = char(s[2 + k] | 0x20) == name[k];
                if (same)
                    break;
            }
            p = s;
            continue;
        }
        if (tag == GUMBO_TAG_PLAINTEXT)
            break;
        if (selfClosing || skipped[tag])
            continue;

        // What a start tag closes of the elements whose end tags may be left out.
        if (closesP[tag])
            closeNearest(tags({GUMBO_TAG_P}), pScope);
        if (tag == GUMBO_TAG_LI) {
            closeNearest(tags({GUMBO_TAG_LI}), tags({GUMBO_TAG_UL, GUMBO_TAG_OL, GUMBO_TAG_TABLE, GUMBO_TAG_TD,
                                                     GUMBO_TAG_TH}));
        } else if (tag == GUMBO_TAG_DD || tag == GUMBO_TAG_DT) {
            closeNearest(tags({GUMBO_TAG_DD, GUMBO_TAG_DT}),
                         tags({GUMBO_TAG_DL, GUMBO_TAG_TABLE, GUMBO_TAG_TD, GUMBO_TAG_TH}));
        } else if (tag == GUMBO_TAG_OPTION || tag == GUMBO_TAG_OPTGROUP) {
            closeNearest(tag == GUMBO_TAG_OPTION ? tags({GUMBO_TAG_OPTION}) : tags({GUMBO_TAG_OPTION, GUMBO_TAG_OPTGROUP}),
                         tags({GUMBO_TAG_SELECT, GUMBO_TAG_DATALIST}));
        } else if (tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH || tag == GUMBO_TAG_TR) {
            // A new cell or row closes the one before, with all that was left open in it.
            if (const auto at = nearest(tableParts, {})) {
                const GumboTag found = open[*at].tag;
                const bool cell = found == GUMBO_TAG_TD || found == GUMBO_TAG_TH;
                popAbove(cell || (tag == GUMBO_TAG_TR && found == GUMBO_TAG_TR) ? *at : *at + 1);
                if (tag == GUMBO_TAG_TR)
                    closeNearest(tags({GUMBO_TAG_TR}), sections);
            }
        } else if (tag == GUMBO_TAG_TBODY || tag == GUMBO_TAG_THEAD || tag == GUMBO_TAG_TFOOT ||
                   tag == GUMBO_TAG_CAPTION || tag == GUMBO_TAG_COLGROUP) {
            if (const auto at = nearest(tags({GUMBO_TAG_TABLE}), {}))
                popAbove(*at + 1);
        } else if (tag == GUMBO_TAG_TABLE) {
            // A table straight inside another closes it.
            const auto at = nearest(tags({GUMBO_TAG_TABLE, GUMBO_TAG_TD, GUMBO_TAG_TH, GUMBO_TAG_CAPTION}), {});
            if (at && open[*at].tag == GUMBO_TAG_TABLE)
                popAbove(*at);
        } else if (tag == GUMBO_TAG_A || tag == GUMBO_TAG_NOBR || tag == GUMBO_TAG_BUTTON || tag == GUMBO_TAG_SELECT) {
            closeNearest(tags({tag}), {});
        } else if (headings[tag]) {
            closeNearest(headings, {});
        }

        const bool counted = opaqueOpen == 0 && !uncounted[tag];
        opaqueOpen += opaque[tag] ? 1 : 0;
        ++openCount[tag];
        someOpen.set(tag);
        open.push_back({tag, counted});
        if (counted && ++depth > limit)
            return true;
    }
    return false;
}

} // namespace

struct HtmlElement::Node
{
    static void fill(HtmlElement &target, const GumboElement &e)
    {
        target.m_tag = tagName(e);
        for (unsigned i = 0; i < e.attributes.length; ++i) {
            const auto *a = static_cast<const GumboAttribute *>(e.attributes.data[i]);
            target.m_attributes.append({utf8(a->name), utf8(a->value)});
        }
    }

    // gumbo's tree into ours, with the caps; our own stack, as the page decides the depth.
    static HtmlReading build(std::deque<HtmlElement> &elements, const GumboNode &root, const std::atomic_bool *stop)
    {
        struct Frame
        {
            const GumboElement *source;
            HtmlElement *target;
            unsigned next;
        };
        fill(elements.front(), root.v.element);
        std::vector<Frame> stack{{&root.v.element, &elements.front(), 0}};
        qsizetype nodes = 1;
        while (!stack.empty()) {
            const Frame frame = stack.back();
            if (frame.next == frame.source->children.length) {
                stack.pop_back();
                continue;
            }
            ++stack.back().next;
            const auto *child = static_cast<const GumboNode *>(frame.source->children.data[frame.next]);
            switch (child->type) {
            case GUMBO_NODE_ELEMENT:
            case GUMBO_NODE_TEMPLATE: {
                if (qsizetype(stack.size()) >= kHtmlMaxDepth || ++nodes > kHtmlMaxNodes)
                    return HtmlReading::TooLarge;
                if (raised(stop))
                    return HtmlReading::Stopped;
                HtmlElement &element = elements.emplace_back();
                element.m_parent = frame.target;
                fill(element, child->v.element);
                frame.target->m_children.emplace_back(&element, QString());
                stack.push_back({&child->v.element, &element, 0});
                break;
            }
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_CDATA:
            case GUMBO_NODE_WHITESPACE:
                if (frame.source->tag == GUMBO_TAG_SCRIPT || frame.source->tag == GUMBO_TAG_STYLE)
                    break;
                if (++nodes > kHtmlMaxNodes)
                    return HtmlReading::TooLarge;
                frame.target->m_children.emplace_back(nullptr, utf8(child->v.text.text));
                break;
            default:
                break;
            }
        }
        return HtmlReading::Read;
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
    static const QStringList separated{QStringLiteral("td"), QStringLiteral("th"), QStringLiteral("tr"),
                                       QStringLiteral("br"), QStringLiteral("p"),  QStringLiteral("div"),
                                       QStringLiteral("li"), QStringLiteral("table")};
    QString raw;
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
        if (blank && !out.isEmpty())
            out += u' ';
        blank = false;
        out += c;
    }
    return out;
}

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
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        text = QString::fromLatin1(bytes);
    const QByteArray source = text.toUtf8();

    HtmlDocument doc;
    auto refuse = [&doc](HtmlReading why) {
        doc = HtmlDocument();
        doc.m_reading = why;
        return doc;
    };
    if (surelyNestsPast(source, kHtmlMaxDepth))
        return refuse(HtmlReading::TooLarge);
    ParserMemory memory(stop);
    const GumboOptions options = memory.options();
    const GumboOutput *output = memory.parse(options, source);
    if (!output)
        return refuse(memory.stopped()  ? HtmlReading::Stopped
                      : memory.broken() ? HtmlReading::Broken
                                        : HtmlReading::TooLarge);
    // gumbo's tree goes with `memory`, never through gumbo_destroy_output, which walks it recursively.
    if (output->root && output->root->type == GUMBO_NODE_ELEMENT) {
        if (const HtmlReading r = HtmlElement::Node::build(*doc.m_elements, *output->root, stop); r != HtmlReading::Read)
            return refuse(r);
    }
    return doc;
}

} // namespace vl
