#pragma once

#include <string_view>
#include <unordered_map>

namespace vl {

// What a control word does in the reader.
enum class RtfKeyword {
    Fonttbl,
    Colortbl,
    Skip,
    Object,
    Result,
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Hidden,
    Font,
    FontSize,
    Fg,
    Bg,
    Super,
    Sub,
    NoSuperSub,
    Pard,
    Ql,
    Qc,
    Qr,
    Qj,
    Li,
    Ri,
    Fi,
    Sb,
    Sa,
    Par,
    Line,
    Tab,
    Cell,
    U,
    Uc,
    Char,
    Ansi,
    Mac,
    Pc,
    Pca,
    Ansicpg,
    Deff,
    Fcharset,
    Cpg,
    Red,
    Green,
    Blue,
    Bin,
    // Pictures: the group, its kind (ch: 1 PNG, 2 JPEG, 0 another kind), its sizes; a shape's picture group.
    Pict,
    Blip,
    PicW,
    PicH,
    PicWGoal,
    PicHGoal,
    PicScaleX,
    PicScaleY,
    ShapePicture,
    // Lists: the shown marker's group, the old numbering group and its words (ch: the list style), the new
    // list reference and level.
    ListMarker,
    Pn,
    PnBullet,
    PnBody,
    PnStyle,
    PnStart,
    Ls,
    Ilvl,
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
