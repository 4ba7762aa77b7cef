/*
 * Estimates how deep a page nests from its tags alone, in one pass over the bytes and without
 * building a tree. A start tag first closes what it implies, through nearest and popAbove, then
 * goes on a stack of open elements; an end tag cuts the stack back. Only entries marked as counted
 * raise the depth, and the scan returns true the moment that passes the limit. False means only
 * that the scan did not prove the depth.
 */
#include "htmlread/nestingscan.h"

#include <array>
#include <bitset>
#include <gumbo.h>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace vl {

namespace {

using TagSet = std::bitset<GUMBO_TAG_LAST + 1>;

TagSet tags(std::initializer_list<GumboTag> list)
{
    TagSet set;
    for (const GumboTag t : list)
        set.set(t);
    return set;
}

} // namespace

// Only elements that stay open until their own end tag, an enclosing one, or a new cell, row, list item or
// paragraph count, so it finds no more levels than the parsed tree has; the tree is measured again after the
// parse.
bool SurelyNestsPast(std::string_view html, int limit)
{
    // Never put on the stack: void elements hold no children, and the others are left to the
    // parser, so an end tag of theirs finds nothing to close.
    static const TagSet skipped =
        tags({GUMBO_TAG_AREA,   GUMBO_TAG_BASE,     GUMBO_TAG_BR,      GUMBO_TAG_COL,      GUMBO_TAG_EMBED,
              GUMBO_TAG_HR,     GUMBO_TAG_IMG,      GUMBO_TAG_INPUT,   GUMBO_TAG_LINK,     GUMBO_TAG_META,
              GUMBO_TAG_PARAM,  GUMBO_TAG_SOURCE,   GUMBO_TAG_TRACK,   GUMBO_TAG_WBR,      GUMBO_TAG_IMAGE,
              GUMBO_TAG_KEYGEN, GUMBO_TAG_BASEFONT, GUMBO_TAG_BGSOUND, GUMBO_TAG_FRAME,    GUMBO_TAG_HTML,
              GUMBO_TAG_HEAD,   GUMBO_TAG_BODY,     GUMBO_TAG_FORM,    GUMBO_TAG_FRAMESET, GUMBO_TAG_TEMPLATE});
    static const TagSet rawText =
        tags({GUMBO_TAG_SCRIPT, GUMBO_TAG_STYLE, GUMBO_TAG_TEXTAREA, GUMBO_TAG_TITLE, GUMBO_TAG_XMP, GUMBO_TAG_IFRAME,
              GUMBO_TAG_NOEMBED, GUMBO_TAG_NOFRAMES, GUMBO_TAG_NOSCRIPT});
    static const TagSet headings =
        tags({GUMBO_TAG_H1, GUMBO_TAG_H2, GUMBO_TAG_H3, GUMBO_TAG_H4, GUMBO_TAG_H5, GUMBO_TAG_H6});
    static const TagSet closesP =
        tags({GUMBO_TAG_ADDRESS,    GUMBO_TAG_ARTICLE, GUMBO_TAG_ASIDE,  GUMBO_TAG_BLOCKQUOTE, GUMBO_TAG_CENTER,
              GUMBO_TAG_DETAILS,    GUMBO_TAG_DIR,     GUMBO_TAG_DIV,    GUMBO_TAG_DL,         GUMBO_TAG_FIELDSET,
              GUMBO_TAG_FIGCAPTION, GUMBO_TAG_FIGURE,  GUMBO_TAG_FOOTER, GUMBO_TAG_HEADER,     GUMBO_TAG_HGROUP,
              GUMBO_TAG_MAIN,       GUMBO_TAG_MENU,    GUMBO_TAG_NAV,    GUMBO_TAG_OL,         GUMBO_TAG_P,
              GUMBO_TAG_SECTION,    GUMBO_TAG_SUMMARY, GUMBO_TAG_UL,     GUMBO_TAG_PRE,        GUMBO_TAG_LISTING,
              GUMBO_TAG_TABLE})
        | headings;
    // An open p that lies outside one of these survives a block start tag inside it: with p,
    // button open, a div closes nothing.
    static const TagSet pScope = tags({GUMBO_TAG_TABLE, GUMBO_TAG_TD, GUMBO_TAG_TH, GUMBO_TAG_CAPTION, GUMBO_TAG_BUTTON,
                                       GUMBO_TAG_OBJECT, GUMBO_TAG_MARQUEE, GUMBO_TAG_APPLET});
    static const TagSet tableParts = tags(
        {GUMBO_TAG_TD, GUMBO_TAG_TH, GUMBO_TAG_TR, GUMBO_TAG_TBODY, GUMBO_TAG_THEAD, GUMBO_TAG_TFOOT, GUMBO_TAG_TABLE});
    static const TagSet sections = tags({GUMBO_TAG_TBODY, GUMBO_TAG_THEAD, GUMBO_TAG_TFOOT, GUMBO_TAG_TABLE});
    static const TagSet opaque = tags({GUMBO_TAG_SELECT, GUMBO_TAG_SVG, GUMBO_TAG_MATH});
    // Closed by a later start tag without an end tag of their own, or the parser's own business.
    static const TagSet uncounted =
        tags({GUMBO_TAG_P,        GUMBO_TAG_LI,     GUMBO_TAG_DD,      GUMBO_TAG_DT,       GUMBO_TAG_OPTION,
              GUMBO_TAG_OPTGROUP, GUMBO_TAG_TD,     GUMBO_TAG_TH,      GUMBO_TAG_TR,       GUMBO_TAG_TBODY,
              GUMBO_TAG_THEAD,    GUMBO_TAG_TFOOT,  GUMBO_TAG_CAPTION, GUMBO_TAG_COLGROUP, GUMBO_TAG_A,
              GUMBO_TAG_NOBR,     GUMBO_TAG_BUTTON, GUMBO_TAG_SELECT,  GUMBO_TAG_SVG,      GUMBO_TAG_MATH})
        | headings;

    struct Open
    {
        GumboTag tag;
        // Tells popAbove whether this entry raised depth. Uncounted entries sit on the stack too,
        // as they serve as bounds and are closed by later tags.
        bool counted;
    };
    std::vector<Open> open;
    std::array<int, GUMBO_TAG_LAST + 1> openCount{};
    // Holds a tag exactly while its openCount is above zero, so nearest can give up without
    // walking a deep stack for a tag that is not open.
    TagSet someOpen;
    int depth = 0;
    int opaqueOpen = 0; // inside select, svg or math the parser drops or closes most start tags by itself

    // Cuts the stack to its first `keep` entries and takes back what each push added. Passing an
    // element's index closes it too; index + 1 keeps it and closes only what is inside.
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

    const char *const end = html.data() + html.size();
    std::string name;
    for (const char *p = html.data(); p < end; ++p) {
        if (*p != '<' || p + 1 >= end)
            continue;
        if (p[1] == '!' || p[1] == '?') {
            const std::string_view rest(p, size_t(end - p));
            const bool comment = rest.substr(0, 4) == "<!--";
            // The search for a comment's end starts past its opening four characters. An unclosed
            // comment or declaration swallows the rest, and nothing after it is counted.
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
        // Without the quote tracking, a greater-than sign inside an attribute value would end the
        // tag early and the rest of the value would be read as page text.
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

        // An end tag closes its nearest match and all opened since, with no bounds; one without a
        // match changes nothing. With div, b, i open, the end of div takes the depth from 3 to 0.
        if (endTag) {
            // Unknown tags share one number: closing the nearest of them closes at most more than the parser.
            closeNearest(tags({tag}), {});
            continue;
        }
        // Tested ahead of selfClosing, so a slash does not stop these from running on to their end
        // tag. A div written inside a script's string is thus never counted.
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
            // The loop then steps over the less-than sign, so the end tag itself is not handled;
            // its element was never on the stack.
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
            // The nearest list bounds the search: with ul, li, ul, li open, a new li closes only
            // the last one; with ul, li, ul open it closes none.
            closeNearest(tags({GUMBO_TAG_LI}),
                         tags({GUMBO_TAG_UL, GUMBO_TAG_OL, GUMBO_TAG_TABLE, GUMBO_TAG_TD, GUMBO_TAG_TH}));
        } else if (tag == GUMBO_TAG_DD || tag == GUMBO_TAG_DT) {
            closeNearest(tags({GUMBO_TAG_DD, GUMBO_TAG_DT}),
                         tags({GUMBO_TAG_DL, GUMBO_TAG_TABLE, GUMBO_TAG_TD, GUMBO_TAG_TH}));
        } else if (tag == GUMBO_TAG_OPTION || tag == GUMBO_TAG_OPTGROUP) {
            closeNearest(tag == GUMBO_TAG_OPTION ? tags({GUMBO_TAG_OPTION})
                                                 : tags({GUMBO_TAG_OPTION, GUMBO_TAG_OPTGROUP}),
                         tags({GUMBO_TAG_SELECT, GUMBO_TAG_DATALIST}));
        } else if (tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH || tag == GUMBO_TAG_TR) {
            // A new cell or row closes the one before, with all that was left open in it.
            if (const auto at = nearest(tableParts, {})) {
                const GumboTag found = open[*at].tag;
                const bool cell = found == GUMBO_TAG_TD || found == GUMBO_TAG_TH;
                // An open cell goes, and so does a row when a new row starts; anything else found
                // stays and loses only its contents. With table, tr, td, b open, a new td leaves
                // table, tr. So does a new tr at this point, and the next step takes off the old
                // row.
                popAbove(cell || (tag == GUMBO_TAG_TR && found == GUMBO_TAG_TR) ? *at : *at + 1);
                // The bounds include table, so a row of an outer table is not closed from within
                // an inner one.
                if (tag == GUMBO_TAG_TR)
                    closeNearest(tags({GUMBO_TAG_TR}), sections);
            }
        } else if (tag == GUMBO_TAG_TBODY || tag == GUMBO_TAG_THEAD || tag == GUMBO_TAG_TFOOT
                   || tag == GUMBO_TAG_CAPTION || tag == GUMBO_TAG_COLGROUP) {
            if (const auto at = nearest(tags({GUMBO_TAG_TABLE}), {}))
                popAbove(*at + 1);
        } else if (tag == GUMBO_TAG_TABLE) {
            // A table straight inside another closes it.
            const auto at = nearest(tags({GUMBO_TAG_TABLE, GUMBO_TAG_TD, GUMBO_TAG_TH, GUMBO_TAG_CAPTION}), {});
            // A cell or caption nearer than the table means the new table is nested in it, and
            // then nothing closes.
            if (at && open[*at].tag == GUMBO_TAG_TABLE)
                popAbove(*at);
        } else if (tag == GUMBO_TAG_A || tag == GUMBO_TAG_NOBR || tag == GUMBO_TAG_BUTTON || tag == GUMBO_TAG_SELECT) {
            closeNearest(tags({tag}), {});
        } else if (headings[tag]) {
            closeNearest(headings, {});
        }

        // Elements inside select, svg or math still go on the stack, so their end tags find them,
        // but they add no depth.
        const bool counted = opaqueOpen == 0 && !uncounted[tag];
        opaqueOpen += opaque[tag] ? 1 : 0;
        ++openCount[tag];
        someOpen.set(tag);
        open.push_back({tag, counted});
        // The first level past the limit settles it: with a limit of 2, the third nested div
        // returns true and the rest is not read.
        if (counted && ++depth > limit)
            return true;
    }
    return false;
}

} // namespace vl
