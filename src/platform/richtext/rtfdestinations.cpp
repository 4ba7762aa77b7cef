/*
 * Turns the characters and control words of an RTF stream into formatted text at m_cursor. The
 * current group's dest decides where input goes: table entries, list markers and pictures are
 * collected aside, while body text passes through m_bytes and m_run into the document, with a high
 * surrogate waiting in m_high. Bytes and runs gather only while their formatting stays equal, so
 * flushAll empties the stages in a fixed order, surrogate, bytes, run, before a paragraph ends.
 * Paragraph formats and lists are applied when the paragraph closes, and finish() comes last to
 * write what is still pending.
 */
#include "platform/richtext/rtfparser.h"

#include "platform/richtext/codepage.h"
#include "platform/richtext/rtfkeywords.h"
#include "platform/values/twips.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextListFormat>
#include <algorithm>

namespace vl {

namespace {

// Beyond these the input is treated as damaged rather than trusted: they bound memory and layout work.
constexpr int kMaxIndentTwips = 31680; // 22 inches
constexpr int kMaxHalfPoints = 3276;   // 1638 pt, the largest size Windows editors accept
constexpr int kMaxSkip = 16;

int clampTwips(int v)
{
    return std::clamp(v, -kMaxIndentTwips, kMaxIndentTwips);
}

} // namespace

void RtfParser::byte(char c)
{
    State &s = st();
    switch (s.dest) {
    case Dest::Body:
        if (s.chr.hidden)
            return;
        resolveSurrogate();
        // Formatting words do not flush anything: a change is noticed here, when the next byte
        // comes with other properties. Bytes wait together because the code page follows the font,
        // and a double-byte character arrives as two bytes that decode only as a pair.
        if (!m_bytes.isEmpty() && !(m_bytesProps == s.chr))
            flushBytes();
        m_bytesProps = s.chr;
        m_bytes.append(c);
        break;
    case Dest::FontTable:
        if (c == ';')
            endFontEntry();
        else
            m_fontName.append(c);
        break;
    case Dest::ColorTable:
        if (c == ';') {
            // An entry's index is the number of semicolons before it. In {\colortbl;\red255;} the
            // first semicolon ends an entry with no components, stored as an invalid colour at 0,
            // and the red lands at 1, where \cf1 finds it.
            m_colors.append(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
            m_haveLastFormat = false;
            m_red = m_green = m_blue = 0;
            m_colorSet = false;
        }
        break;
    case Dest::Picture:
        pictureByte(c);
        break;
    case Dest::ListMarker:
        m_marker += QLatin1Char(c);
        break;
    case Dest::Drop:
    case Dest::ListNumbering:
        break;
    }
}

int RtfParser::codePageOf(int fontIndex) const
{
    // A negative index means no font was chosen, so the \deff font applies. A font missing from
    // the table gives the document's code page; one that is there gives its own code page first
    // and its charset second.
    const auto it = m_fonts.constFind(fontIndex < 0 ? m_deff : fontIndex);
    if (it == m_fonts.cend())
        return m_ansiCpg;
    return it->codePage > 0 ? it->codePage : CodePage::forCharset(it->charset, m_ansiCpg);
}

void RtfParser::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    const QString text = CodePage(codePageOf(m_bytesProps.font)).decode(m_bytes);
    // Emptied before the loop because put() can end a paragraph, which flushes again; the nested
    // call must find no bytes, or the text would go in twice.
    m_bytes.clear();
    for (QChar ch : text)
        put(ch.unicode(), m_bytesProps);
}

// A character from \u, a control symbol or a special word.
void RtfParser::unicode(char16_t c)
{
    State &s = st();
    if (s.dest == Dest::FontTable) {
        // The name's bytes so far are decoded and moved over first, which keeps them ahead of this
        // character.
        m_fontUnicode += fontNameSoFar() + QChar(c);
        m_fontName.clear();
        return;
    }
    if (s.dest == Dest::ListMarker) {
        m_marker += QChar(c);
        return;
    }
    if (s.dest != Dest::Body || s.chr.hidden)
        return;
    flushBytes();
    if (QChar::isHighSurrogate(c)) {
        resolveSurrogate();
        m_high = c;
        m_highProps = s.chr;
        return;
    }
    if (QChar::isLowSurrogate(c)) {
        if (m_high) {
            put(m_high, m_highProps);
            m_high = 0;
            put(c, s.chr);
        } else {
            put(QChar::ReplacementCharacter, s.chr);
        }
        return;
    }
    resolveSurrogate();
    put(c, s.chr);
}

// Characters a text document gives a meaning of its own, or that are no characters at all.
bool RtfParser::reserved(char16_t c)
{
    return (c >= 0xFDD0 && c <= 0xFDEF) || c == QChar::ObjectReplacementCharacter || c == 0xFFFE || c == 0xFFFF;
}

void RtfParser::resolveSurrogate()
{
    if (m_high) {
        m_high = 0;
        put(QChar::ReplacementCharacter, m_highProps);
    }
}

// Appends one character to the pending run; characters a text document reserves are left out.
void RtfParser::put(char16_t c, const CharProps &props)
{
    if (c == '\r' || c == '\n' || c == QChar::ParagraphSeparator) {
        paragraph();
        return;
    }
    if (c == 0x0B)
        c = QChar::LineSeparator;
    if ((c < 0x20 && c != '\t') || reserved(c))
        return;
    if (!m_run.isEmpty() && !(m_runProps == props))
        emitRun();
    m_runProps = props;
    m_run.append(QChar(c));
    m_atParagraphEnd = false;
}

void RtfParser::flushAll()
{
    resolveSurrogate();
    flushBytes();
    emitRun();
}

void RtfParser::emitRun()
{
    if (m_run.isEmpty())
        return;
    m_cursor.insertText(m_run, charFormat(m_runProps));
    m_run.clear();
}

QTextCharFormat RtfParser::charFormat(const CharProps &p)
{
    // The cached format holds a font name and colours already looked up, so code that changes
    // m_fonts or m_colors must clear m_haveLastFormat.
    if (m_haveLastFormat && p == m_lastProps)
        return m_lastFormat;
    QTextCharFormat f;
    const auto font = m_fonts.constFind(p.font < 0 ? m_deff : p.font);
    if (font != m_fonts.cend() && !font->name.isEmpty())
        f.setFontFamilies(QStringList{font->name});
    f.setFontPointSize(p.halfPoints / 2.0);
    f.setFontWeight(p.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(p.italic);
    f.setFontUnderline(p.underline);
    f.setFontStrikeOut(p.strike);
    // Index 0, an index past the table and an invalid entry all leave the colour unset, so the
    // text shows in the view's own colour.
    if (p.fg > 0 && p.fg < m_colors.size() && m_colors.at(p.fg).isValid())
        f.setForeground(m_colors.at(p.fg));
    if (p.bg > 0 && p.bg < m_colors.size() && m_colors.at(p.bg).isValid())
        f.setBackground(m_colors.at(p.bg));
    if (p.valign != 0)
        f.setVerticalAlignment(p.valign > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
    m_lastProps = p;
    m_lastFormat = f;
    m_haveLastFormat = true;
    return f;
}

QTextBlockFormat RtfParser::blockFormat(const ParaProps &p, bool listItem)
{
    QTextBlockFormat f;
    f.setAlignment(p.align);
    // Document units are pixels at 96 dpi.
    constexpr double perPixel = TwipsPerPixel;
    // A list item's indent and hanging marker come from its list.
    if (!listItem) {
        f.setLeftMargin(p.li / perPixel);
        f.setTextIndent(p.fi / perPixel);
    }
    f.setRightMargin(p.ri / perPixel);
    f.setTopMargin(p.sb / perPixel);
    f.setBottomMargin(p.sa / perPixel);
    return f;
}

void RtfParser::closeBlock(const State &s)
{
    // The properties in force at a paragraph's end govern all of it. joinList comes last for two
    // reasons: it uses up the marker that listOf looks at here, and a block format set after it
    // would take the block out of its list.
    m_cursor.setBlockFormat(blockFormat(s.para, listOf(s.para).has_value()));
    // The length counts the block separator, so 1 is an empty paragraph. With no text to carry a
    // font size, its height comes from the block's character format.
    if (m_cursor.block().length() <= 1)
        m_cursor.setBlockCharFormat(charFormat(s.chr));
    joinList(s.para);
}

void RtfParser::afterGroup(const State &closed)
{
    // st() is the enclosing group by now. Comparing both destinations lets only the outermost
    // picture or numbering group act, not the groups nested inside it.
    if (closed.dest == Dest::Picture && st().dest != Dest::Picture) {
        finishPicture(closed);
    } else if (closed.dest == Dest::ListNumbering && st().dest != Dest::ListNumbering) {
        // The numbering group states the paragraph's list; a group naming no style still makes one.
        st().para.listStyle = closed.para.listStyle != 0 ? closed.para.listStyle : int(QTextListFormat::ListDisc);
        st().para.listStart = closed.para.listStart;
    }
}

void RtfParser::paragraph()
{
    if (st().dest != Dest::Body)
        return;
    flushAll();
    // When inserting into a paragraph, the text after the cursor keeps that paragraph's format.
    const QTextBlockFormat tail = m_cursor.blockFormat();
    const QTextCharFormat tailChar = m_cursor.blockCharFormat();
    closeBlock(st());
    // Read after closeBlock so that it includes the membership of a list; finish() puts it back
    // when it drops the empty block after this one.
    m_closedFormat = m_cursor.blockFormat();
    m_closedCharFormat = m_cursor.blockCharFormat();
    m_cursor.insertBlock(tail, tailChar);
    ++m_paragraphs;
    m_atParagraphEnd = true;
}

void RtfParser::finish()
{
    flushAll();
    if (!m_whole)
        return;
    // In "a\par b\par" the second mark opens a third, empty block. No character has cleared
    // m_atParagraphEnd since, so that block is removed and two paragraphs remain.
    if (m_atParagraphEnd && m_paragraphs > 0) {
        // A final paragraph mark ends the last paragraph rather than opening an empty one.
        m_cursor.deletePreviousChar();
        // Joining may take the format of the dropped block; the paragraph keeps its own.
        m_cursor.setBlockFormat(m_closedFormat);
        m_cursor.setBlockCharFormat(m_closedCharFormat);
        return;
    }
    closeBlock(m_rootClosed ? m_final : st());
}

QString RtfParser::fontNameSoFar() const
{
    if (m_fontName.isEmpty())
        return {};
    const int cpg =
        m_fontEntry.codePage > 0 ? m_fontEntry.codePage : CodePage::forCharset(m_fontEntry.charset, m_ansiCpg);
    return CodePage(cpg).decode(m_fontName);
}

void RtfParser::endFontEntry()
{
    // An entry ends at its semicolon or, lacking one, at the next \f. The number -1 says none is
    // open, so the \f after a semicolon stores nothing twice.
    if (m_fontNumber < 0)
        return;
    Font f = m_fontEntry;
    f.name = m_fontUnicode + fontNameSoFar();
    f.name.removeIf([](QChar c) {
        return c.unicode() < 0x20 || reserved(c.unicode()) || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator;
    });
    f.name = f.name.trimmed();
    m_fonts.insert(m_fontNumber, f);
    m_haveLastFormat = false;
    m_fontNumber = -1;
    m_fontEntry = Font{};
    m_fontName.clear();
    m_fontUnicode.clear();
}

void RtfParser::keyword(std::string_view word, std::optional<int> param)
{
    const auto &table = rtfKeywords();
    const auto it = table.find(word);
    State &s = st();
    // \b and \b1 switch on, \b0 switches off.
    const bool on = !param || *param != 0;
    if (it == table.end()) {
        if (isRtfUnderlineWord(word) && s.dest == Dest::Body)
            s.chr.underline = on;
        return;
    }
    const int n = param.value_or(0);
    switch (it->second.kw) {
    case RtfKeyword::Skip:
        if (inSubGroup())
            skipGroup();
        return;
    case RtfKeyword::Fonttbl:
        // A destination lasts until its group closes, so these words act only when inSubGroup()
        // holds; at document level they would take all the text that follows.
        if (inSubGroup())
            s.dest = Dest::FontTable;
        return;
    case RtfKeyword::Colortbl:
        if (inSubGroup())
            s.dest = Dest::ColorTable;
        return;
    case RtfKeyword::Object:
        if (inSubGroup()) {
            // An object inside one already counted is not counted again.
            if (!s.inObject)
                ++m_result.unkeptObjects;
            s.dest = Dest::Drop;
            s.inObject = true;
        }
        return;
    case RtfKeyword::Pict:
        if (inSubGroup()) {
            s.dest = Dest::Picture;
            m_picture = Picture{};
        }
        return;
    case RtfKeyword::ShapePicture:
        return; // its picture group is read as any other
    case RtfKeyword::ListMarker:
        if (inSubGroup()) {
            s.dest = Dest::ListMarker;
            m_marker.clear();
            // Marker and flag belong to the parser, not to the group, so they outlast the marker's
            // group and a \pard after it, until joinList clears them.
            m_markerSeen = true;
        }
        return;
    case RtfKeyword::Pn:
        if (inSubGroup()) {
            s.dest = Dest::ListNumbering;
            s.para.listStyle = 0;
            s.para.listStart = 1;
        }
        return;
    case RtfKeyword::Result:
        // Brings an object's result text back into the body although the object around it is
        // dropped; other destinations stay as they are.
        if (s.dest == Dest::Drop || s.dest == Dest::Body)
            s.dest = Dest::Body;
        return;
    case RtfKeyword::Ansi:
        m_ansiCpg = 1252;
        return;
    case RtfKeyword::Mac:
        m_ansiCpg = 10000;
        return;
    case RtfKeyword::Pc:
        m_ansiCpg = 437;
        return;
    case RtfKeyword::Pca:
        m_ansiCpg = 850;
        return;
    case RtfKeyword::Ansicpg:
        // The last word wins: \ansi\ansicpg1250 ends at 1250, while \ansicpg0 changes nothing.
        if (n > 0)
            m_ansiCpg = n;
        return;
    case RtfKeyword::Deff:
        m_deff = n;
        return;
    case RtfKeyword::Uc:
        s.uc = std::clamp(n, 0, kMaxSkip);
        return;
    case RtfKeyword::Bin:
        return;
    default:
        break;
    }
    // From here a word's meaning depends on the destination: \f opens an entry in the font table
    // but chooses a font in the body. Each branch returns, so table words never touch body
    // formatting.
    if (s.dest == Dest::FontTable) {
        switch (it->second.kw) {
        case RtfKeyword::Font:
            endFontEntry();
            m_fontNumber = n;
            break;
        case RtfKeyword::Fcharset:
            m_fontEntry.charset = n;
            break;
        case RtfKeyword::Cpg:
            m_fontEntry.codePage = n;
            break;
        case RtfKeyword::U:
            unicode(static_cast<char16_t>(n));
            m_skip = s.uc;
            break;
        default:
            break;
        }
        return;
    }
    if (s.dest == Dest::Picture) {
        pictureWord(it->second, n);
        return;
    }
    if (s.dest == Dest::ListNumbering) {
        numberingWord(it->second, n);
        return;
    }
    if (s.dest == Dest::ColorTable) {
        // A component above 255 would make the QColor invalid, which charFormat takes as no
        // colour; \red300 therefore counts as 255.
        const int v = std::clamp(n, 0, 255);
        switch (it->second.kw) {
        case RtfKeyword::Red:
            m_red = v;
            m_colorSet = true;
            break;
        case RtfKeyword::Green:
            m_green = v;
            m_colorSet = true;
            break;
        case RtfKeyword::Blue:
            m_blue = v;
            m_colorSet = true;
            break;
        default:
            break;
        }
        return;
    }
    switch (it->second.kw) {
    case RtfKeyword::Plain:
        s.chr = CharProps{};
        break;
    case RtfKeyword::Bold:
        s.chr.bold = on;
        break;
    case RtfKeyword::Italic:
        s.chr.italic = on;
        break;
    case RtfKeyword::Underline:
        s.chr.underline = on;
        break;
    case RtfKeyword::UnderlineNone:
        s.chr.underline = false;
        break;
    case RtfKeyword::Strike:
        s.chr.strike = on;
        break;
    case RtfKeyword::Hidden:
        s.chr.hidden = on;
        break;
    case RtfKeyword::Font:
        s.chr.font = n;
        break;
    case RtfKeyword::FontSize:
        if (n > 0)
            s.chr.halfPoints = std::min(n, kMaxHalfPoints);
        break;
    case RtfKeyword::Fg:
        s.chr.fg = n;
        break;
    case RtfKeyword::Bg:
        s.chr.bg = n;
        break;
    case RtfKeyword::Super:
        s.chr.valign = 1;
        break;
    case RtfKeyword::Sub:
        s.chr.valign = -1;
        break;
    case RtfKeyword::NoSuperSub:
        s.chr.valign = 0;
        break;
    case RtfKeyword::Pard:
        s.para = ParaProps{};
        break;
    case RtfKeyword::Ql:
        s.para.align = Qt::AlignLeft;
        break;
    case RtfKeyword::Qc:
        s.para.align = Qt::AlignHCenter;
        break;
    case RtfKeyword::Qr:
        s.para.align = Qt::AlignRight;
        break;
    case RtfKeyword::Qj:
        s.para.align = Qt::AlignJustify;
        break;
    case RtfKeyword::Li:
        s.para.li = clampTwips(n);
        break;
    case RtfKeyword::Ri:
        s.para.ri = clampTwips(n);
        break;
    case RtfKeyword::Fi:
        s.para.fi = clampTwips(n);
        break;
    case RtfKeyword::Sb:
        s.para.sb = std::clamp(n, 0, kMaxIndentTwips);
        break;
    case RtfKeyword::Sa:
        s.para.sa = std::clamp(n, 0, kMaxIndentTwips);
        break;
    case RtfKeyword::Ls:
        // 0 means no list, and listOf reads it so; a negative number is taken the same way.
        s.para.listId = std::max(0, n);
        break;
    case RtfKeyword::Ilvl:
        s.para.listLevel = std::clamp(n, 0, 8);
        break;
    case RtfKeyword::Par:
        paragraph();
        break;
    case RtfKeyword::Line:
        // Going through unicode() flushes waiting bytes first, so the break stays in its place in
        // the text.
        unicode(QChar::LineSeparator);
        break;
    case RtfKeyword::Tab:
    case RtfKeyword::Cell:
        unicode('\t');
        break;
    case RtfKeyword::Char:
        unicode(it->second.ch);
        break;
    case RtfKeyword::U:
        // Signed 16-bit in the file: -4064 is U+F020.
        unicode(static_cast<char16_t>(static_cast<quint16>(n)));
        m_skip = s.uc;
        break;
    default:
        break;
    }
}

} // namespace vl
