/*
 * Turns an RTF control word, given without its backslash or number, into an action code and, where
 * needed, a small value. Words that should act alike share a code: sect, page and row all end a
 * paragraph as par does, and fldrslt and shprslt both count as a result. Words whose whole group
 * is to be left out carry Skip. The underline family is handled apart: only ulnone is in the
 * table, and the others are recognised by a prefix test.
 */
#include "platform/rtfkeywords.h"

namespace vl {

const std::unordered_map<std::string_view, RtfKeywordInfo> &rtfKeywords()
{
    using Kw = RtfKeyword;
    using KwInfo = RtfKeywordInfo;
    // Built on the first call and shared by later ones. The keys are views of string literals,
    // which live as long as the program; a key made from a temporary string would dangle.
    static const std::unordered_map<std::string_view, RtfKeywordInfo> table = [] {
        // The second value depends on the code: for Char it is the character to insert, so emdash
        // gives U+2014, while for Blip and PnStyle it is a number that tells words apart. Left
        // out, it is 0, as for emfblip beside the 1 of pngblip.
        std::unordered_map<std::string_view, KwInfo> t{
            {"fonttbl", {Kw::Fonttbl}}, {"colortbl", {Kw::Colortbl}}, {"object", {Kw::Object}},
            {"result", {Kw::Result}}, {"fldrslt", {Kw::Result}}, {"shp", {Kw::Object}}, {"shprslt", {Kw::Result}},
            {"plain", {Kw::Plain}}, {"b", {Kw::Bold}},
            {"i", {Kw::Italic}}, {"ulnone", {Kw::UnderlineNone}}, {"strike", {Kw::Strike}},
            {"striked", {Kw::Strike}}, {"v", {Kw::Hidden}}, {"f", {Kw::Font}}, {"fs", {Kw::FontSize}},
            {"cf", {Kw::Fg}}, {"cb", {Kw::Bg}}, {"highlight", {Kw::Bg}}, {"super", {Kw::Super}},
            {"sub", {Kw::Sub}}, {"nosupersub", {Kw::NoSuperSub}}, {"pard", {Kw::Pard}}, {"ql", {Kw::Ql}},
            {"qc", {Kw::Qc}}, {"qr", {Kw::Qr}}, {"qj", {Kw::Qj}}, {"li", {Kw::Li}}, {"ri", {Kw::Ri}},
            {"fi", {Kw::Fi}}, {"sb", {Kw::Sb}}, {"sa", {Kw::Sa}}, {"par", {Kw::Par}}, {"sect", {Kw::Par}},
            {"page", {Kw::Par}}, {"row", {Kw::Par}}, {"line", {Kw::Line}}, {"tab", {Kw::Tab}},
            {"cell", {Kw::Cell}}, {"nestcell", {Kw::Cell}}, {"u", {Kw::U}}, {"uc", {Kw::Uc}},
            {"ansi", {Kw::Ansi}}, {"mac", {Kw::Mac}}, {"pc", {Kw::Pc}}, {"pca", {Kw::Pca}},
            {"ansicpg", {Kw::Ansicpg}}, {"deff", {Kw::Deff}}, {"fcharset", {Kw::Fcharset}},
            {"cpg", {Kw::Cpg}}, {"red", {Kw::Red}}, {"green", {Kw::Green}}, {"blue", {Kw::Blue}},
            {"bin", {Kw::Bin}},
            {"emdash", {Kw::Char, 0x2014}}, {"endash", {Kw::Char, 0x2013}}, {"lquote", {Kw::Char, 0x2018}},
            {"rquote", {Kw::Char, 0x2019}}, {"ldblquote", {Kw::Char, 0x201C}},
            {"rdblquote", {Kw::Char, 0x201D}}, {"bullet", {Kw::Char, 0x2022}},
            {"emspace", {Kw::Char, 0x2003}}, {"enspace", {Kw::Char, 0x2002}},
            {"qmspace", {Kw::Char, 0x2005}}, {"zwj", {Kw::Char, 0x200D}}, {"zwnj", {Kw::Char, 0x200C}},
            {"ltrmark", {Kw::Char, 0x200E}}, {"rtlmark", {Kw::Char, 0x200F}},
            {"pict", {Kw::Pict}}, {"pngblip", {Kw::Blip, 1}}, {"jpegblip", {Kw::Blip, 2}},
            {"emfblip", {Kw::Blip}}, {"wmetafile", {Kw::Blip}}, {"dibitmap", {Kw::Blip}}, {"wbitmap", {Kw::Blip}},
            {"macpict", {Kw::Blip}}, {"pmmetafile", {Kw::Blip}}, {"picw", {Kw::PicW}}, {"pich", {Kw::PicH}},
            {"picwgoal", {Kw::PicWGoal}}, {"pichgoal", {Kw::PicHGoal}}, {"picscalex", {Kw::PicScaleX}},
            {"picscaley", {Kw::PicScaleY}}, {"shppict", {Kw::ShapePicture}},
            {"pntext", {Kw::ListMarker}}, {"listtext", {Kw::ListMarker}}, {"pn", {Kw::Pn}},
            {"pnlvlblt", {Kw::PnBullet}}, {"pnlvlbody", {Kw::PnBody}}, {"pnlvl", {Kw::PnBody}},
            {"pndec", {Kw::PnStyle, 1}}, {"pnlcltr", {Kw::PnStyle, 2}}, {"pnucltr", {Kw::PnStyle, 3}},
            {"pnlcrm", {Kw::PnStyle, 4}}, {"pnucrm", {Kw::PnStyle, 5}}, {"pnstart", {Kw::PnStart}},
            {"ls", {Kw::Ls}}, {"ilvl", {Kw::Ilvl}},
        };
        // Destinations whose content is not body text: skipped whole, nested groups included.
        for (const char *w : {"stylesheet", "info", "listtable", "listoverridetable", "header", "headerl",
                              "headerr", "headerf", "footer", "footerl", "footerr", "footerf", "fldinst", "footnote",
                              "annotation", "revtbl", "filetbl", "rsidtbl", "xmlnstbl", "nonshppict", "themedata",
                              "colorschememapping", "latentstyles", "datastore", "generator", "objdata",
                              "falt", "panose", "fname", "template", "docvar", "userprops", "xe", "tc",
                              "txe", "rxe", "atnid", "atnauthor", "bkmkstart", "bkmkend", "pgdsctbl",
                              "mmathPr", "listpicture", "fchars", "lchars", "do", "background"})
            t.emplace(w, KwInfo{Kw::Skip});
        // emplace() does not replace an entry, so a word put in both lists would keep its code
        // from the first.
        return t;
    }();
    return table;
}

bool isRtfUnderlineWord(std::string_view w)
{
    // The bare ul passes with its length of 2, and uldb passes by its prefix. Any other word that
    // starts with ul counts as underline too.
    return w.size() >= 2 && w.substr(0, 2) == "ul" && w != "ulc" && w != "ulnone";
}

} // namespace vl
