#pragma once

#include <string_view>
#include <unordered_map>

namespace vl {

// What a control word does in the reader.
enum class RtfKeyword {
    Fonttbl, Colortbl, Skip, Object, Result, Plain, Bold, Italic, Underline, UnderlineNone, Strike, Hidden,
    Font, FontSize, Fg, Bg, Super, Sub, NoSuperSub, Pard, Ql, Qc, Qr, Qj, Li, Ri, Fi, Sb, Sa, Par, Line,
    Tab, Cell, U, Uc, Char, Ansi, Mac, Pc, Pca, Ansicpg, Deff, Fcharset, Cpg, Red, Green, Blue, Bin,
};

struct RtfKeywordInfo
{
    RtfKeyword kw;
    char16_t ch = 0;
};

// The control words the reader knows; a word not in it is passed over.
const std::unordered_map<std::string_view, RtfKeywordInfo> &rtfKeywords();
// \ul, \uld, \uldb, \ulwave ... but not \ulc (underline colour) or \ulnone.
bool isRtfUnderlineWord(std::string_view w);

} // namespace vl
