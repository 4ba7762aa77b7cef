/*
 * Reads RTF bytes in one forward pass and writes formatted text through a QTextCursor, either
 * filling a whole document or inserting at a position. Braces push and pop a State, so formatting
 * set inside a group ends with it, and the destination in that State decides where text bytes go.
 * Body bytes wait until their formatting changes, are decoded with the code page of their font,
 * gather in a run of equal formatting and only then reach the cursor. Paragraph formatting is
 * applied when a paragraph ends, since RTF may change it until then. Damage is recorded, and
 * reading goes on where it can.
 */
#include "platform/rtfreader.h"

#include "platform/codepage.h"
#include "platform/twips.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <string_view>
#include <unordered_map>

namespace vl {

namespace {

// Beyond these the input is treated as damaged rather than trusted: they bound memory and layout work.
constexpr int kMaxDepth = 512;
constexpr int kMaxWordLength = 32;
// Ten digits are enough for 2147483647, and even ten nines fit the 64-bit sum in number().
constexpr int kMaxDigits = 10;
constexpr int kMaxIndentTwips = 31680; // 22 inches
constexpr int kMaxHalfPoints = 3276;   // 1638 pt, the largest size Windows editors accept
constexpr int kMaxSkip = 16;

// Where text bytes go: into the document, nowhere, into a font name, or into the colour list,
// where only the semicolons matter.
enum class Dest { Body, Drop, FontTable, ColorTable };

// Character formatting of a group. The comparison decides whether text can join the pending run
// and whether the cached format still fits, so a new property must be a member here to take part
// in both.
struct CharProps
{
    int font = -1; // -1: the default font
    // Sizes are in half points, so 24 is 12 pt.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    // An index into the colour table; 0 stands for no colour of its own.
    int fg = 0;
    int bg = 0;
    int valign = 0; // 1 super, -1 sub
    bool operator==(const CharProps &) const = default;
};

struct ParaProps
{
    Qt::Alignment align = Qt::AlignLeft;
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0; // twips
};

// Everything a closing brace restores. A new group starts as a copy of its parent.
struct State
{
    CharProps chr;
    ParaProps para;
    int uc = 1;
    Dest dest = Dest::Body;
};

struct Font
{
    QString name;
    int charset = 1;
    // A value above 0 wins over the charset.
    int codePage = 0; // 0: from the charset
};

enum class Kw {
    Fonttbl, Colortbl, Skip, Object, Result, Plain, Bold, Italic, Underline, UnderlineNone, Strike, Hidden,
    Font, FontSize, Fg, Bg, Super, Sub, NoSuperSub, Pard, Ql, Qc, Qr, Qj, Li, Ri, Fi, Sb, Sa, Par, Line,
    Tab, Cell, U, Uc, Char, Ansi, Mac, Pc, Pca, Ansicpg, Deff, Fcharset, Cpg, Red, Green, Blue, Bin,
};

struct KwInfo
{
    Kw kw;
    char16_t ch = 0;
};

const std::unordered_map<std::string_view, KwInfo> &keywords()
{
    static const std::unordered_map<std::string_view, KwInfo> table = [] {
        // A word missing here is passed over, but the text in its group is still read as content.
        // A destination that holds no body text and may come without \* therefore has to be in the
        // Skip list below.
        std::unordered_map<std::string_view, KwInfo> t{
            {"fonttbl", {Kw::Fonttbl}}, {"colortbl", {Kw::Colortbl}}, {"object", {Kw::Object}},
            {"result", {Kw::Result}}, {"fldrslt", {Kw::Result}}, {"plain", {Kw::Plain}}, {"b", {Kw::Bold}},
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
        };
        // Destinations whose content is not body text: skipped whole, nested groups included.
        for (const char *w : {"stylesheet", "info", "listtable", "listoverridetable", "header", "headerl",
                              "headerr", "headerf", "footer", "footerl", "footerr", "footerf", "pict",
                              "pntext", "pn", "listtext", "fldinst", "footnote", "annotation", "revtbl",
                              "filetbl", "rsidtbl", "xmlnstbl", "nonshppict", "shppict", "themedata",
                              "colorschememapping", "latentstyles", "datastore", "generator", "objdata",
                              "falt", "panose", "fname", "template", "docvar", "userprops", "xe", "tc",
                              "txe", "rxe", "atnid", "atnauthor", "bkmkstart", "bkmkend", "pgdsctbl",
                              "mmathPr", "listpicture", "fchars", "lchars", "do", "background"})
            t.emplace(w, KwInfo{Kw::Skip});
        return t;
    }();
    return table;
}

bool isUnderlineWord(std::string_view w)
{
    // \ul, \uld, \uldb, \ulwave ... but not \ulc (underline colour) or \ulnone.
    return w.size() >= 2 && w.substr(0, 2) == "ul" && w != "ulc" && w != "ulnone";
}

// Holds pointers into the input and a reference to the cursor, so both must outlive it. It is
// meant for one run(), since the position and the pending text are not reset.
class Parser
{
public:
    Parser(const QByteArray &input, QTextCursor &cursor, bool wholeDocument)
        : m_p(input.constData() + (input.startsWith("\xEF\xBB\xBF") ? 3 : 0)), m_end(input.constData() + input.size()), m_cursor(cursor),
          m_whole(wholeDocument)
    {
        m_stack.reserve(64);
        // The base state lies under the root group and is never popped, so st() is valid
        // throughout.
        m_stack.push_back(State{});
    }

    RtfReadResult run()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\r' || *m_p == '\n'))
            ++m_p;
        while (m_p < m_end) {
            const char c = *m_p++;
            switch (c) {
            case '{': openGroup(); break;
            case '}': closeGroup(); break;
            case '\\': control(); break;
            // Raw line breaks and NULs are not text. Dropped here, they neither use up a fallback
            // unit in m_skip nor clear m_groupStart, so a line break may stand between a brace and
            // its first word.
            case '\r':
            case '\n':
            case '\0': break;
            default: textByte(c); break;
            }
        }
        // Groups left open mean the input was cut off. The text read so far is still written by
        // finish().
        if (m_stack.size() > 1 || m_overflow > 0)
            fault(QStringLiteral("The document ends before it is complete."));
        finish();
        return m_result;
    }

private:
    State &st() { return m_stack.back(); }

    // Keeps the first problem, since later ones are often its consequences. It does not stop the
    // parser; callers go on or return by themselves.
    void fault(const QString &problem)
    {
        if (!m_result.damaged)
            m_result.problem = problem;
        m_result.damaged = true;
    }

    void openGroup()
    {
        m_skip = 0;
        if (m_stack.size() >= kMaxDepth) {
            // Groups past the limit are only counted. Their closing braces then pair with this
            // count and not with stored states, and they share the state of the deepest stored
            // group.
            ++m_overflow;
            return;
        }
        // push_back() copes with an argument that lies in the vector itself, even when the storage
        // has to grow.
        m_stack.push_back(st());
        m_groupStart = true;
    }

    void closeGroup()
    {
        m_skip = 0;
        m_ignorable = false;
        m_groupStart = false;
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        if (m_stack.size() <= 1) {
            fault(QStringLiteral("The document has more closing braces than opening ones."));
            return;
        }
        // An entry written without its closing semicolon ends with its group.
        if (st().dest == Dest::FontTable && (!m_fontName.isEmpty() || !m_fontUnicode.isEmpty()))
            endFontEntry();
        // Size 2 means the root group is closing. After the pop only the default base state is
        // left, so without this copy finish() would lose the alignment and indents of an unmarked
        // last paragraph.
        if (m_stack.size() == 2 && m_rootOpened) {
            // The last paragraph, if not ended by a mark, takes the properties in force at the end.
            m_final = st();
            m_rootClosed = true;
        }
        // Pending bytes and runs are not flushed here. They carry their own CharProps, so text on
        // both sides of a brace still joins when the formatting is the same.
        m_stack.pop_back();
        if (m_stack.size() == 1 && m_rootOpened)
            afterRoot();
    }

    // Windows editors may add blanks or NULs after the document; anything else means a stray brace.
    void afterRoot()
    {
        const char *q = m_p;
        while (q < m_end && (*q == ' ' || *q == '\r' || *q == '\n' || *q == '\t' || *q == '\0'))
            ++q;
        if (q == m_end) {
            m_p = m_end;
            return;
        }
        fault(QStringLiteral("The document has more closing braces than opening ones."));
    }

    // Skips the rest of the current group and closes it.
    void skipGroup()
    {
        // Counts nested braces from inside the group, so the brace that brings the count to 0 is
        // the group's own. It goes through closeGroup(), which pops the state as for a group that
        // was read normally.
        int depth = 1;
        while (m_p < m_end) {
            const char c = *m_p++;
            if (c == '{') {
                ++depth;
            } else if (c == '}') {
                if (--depth == 0) {
                    closeGroup();
                    return;
                }
            } else if (c == '\\' && m_p < m_end) {
                if (isLetter(*m_p)) {
                    const char *w = m_p;
                    while (m_p < m_end && isLetter(*m_p))
                        ++m_p;
                    // Binary data may hold bytes that look like braces, so it has to be jumped by
                    // its length even in a skipped group.
                    if (std::string_view(w, static_cast<size_t>(m_p - w)) == "bin") {
                        std::optional<int> n = number();
                        if (m_p < m_end && *m_p == ' ')
                            ++m_p;
                        skipBinary(n.value_or(0));
                    }
                } else {
                    // Steps over the escaped character, so that \{ and \} do not change the depth.
                    ++m_p;
                }
            }
        }
        // End of input inside the group: reported by run().
    }

    void skipBinary(int n)
    {
        if (n <= 0)
            return;
        // Compared with the bytes left before moving, so m_p never passes m_end.
        if (n > m_end - m_p) {
            fault(QStringLiteral("The document ends before it is complete."));
            m_p = m_end;
            return;
        }
        m_p += n;
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static int hexValue(char c)
    {
        if (isDigit(c))
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // The root group's own content is never skipped as a whole, even after a misplaced destination word.
    bool inSubGroup() const { return m_stack.size() > (m_rootOpened ? 2u : 1u); }

    // An optional signed decimal number, clamped to the int range.
    std::optional<int> number()
    {
        if (m_p >= m_end)
            return std::nullopt;
        bool negative = false;
        // A minus counts only with a digit after it; otherwise it stays in the input and is read
        // as text.
        if (*m_p == '-' && m_p + 1 < m_end && isDigit(m_p[1])) {
            negative = true;
            ++m_p;
        }
        if (!isDigit(*m_p))
            return std::nullopt;
        qint64 v = 0;
        int digits = 0;
        while (m_p < m_end && isDigit(*m_p)) {
            // Digits past the tenth are consumed but not added, so v cannot overflow. Eleven nines
            // give 9999999999, which is clamped to 2147483647, and the input is marked damaged.
            if (++digits <= kMaxDigits)
                v = v * 10 + (*m_p - '0');
            ++m_p;
        }
        if (digits > kMaxDigits)
            fault(QStringLiteral("The document holds a damaged control word."));
        v = negative ? -v : v;
        return static_cast<int>(std::clamp<qint64>(v, INT_MIN, INT_MAX));
    }

    void control()
    {
        if (m_p >= m_end) {
            fault(QStringLiteral("The document ends before it is complete."));
            return;
        }
        const char c = *m_p;
        if (!isLetter(c)) {
            ++m_p;
            symbol(c);
            return;
        }
        const char *w = m_p;
        while (m_p < m_end && isLetter(*m_p))
            ++m_p;
        auto word = std::string_view(w, static_cast<size_t>(m_p - w));
        if (word.size() > kMaxWordLength) {
            fault(QStringLiteral("The document holds a damaged control word."));
            word = word.substr(0, kMaxWordLength);
        }
        const std::optional<int> param = number();
        // One blank after a control word belongs to the word. In "\b  x" the first blank is
        // dropped and the second is text.
        if (m_p < m_end && *m_p == ' ')
            ++m_p;
        const bool groupStart = m_groupStart;
        m_groupStart = false;
        // Comes before the tests for fallback and ignorable groups: whatever becomes of the word,
        // its raw bytes must be jumped, or they would be read as braces and control words.
        if (word == "bin") {
            skipBinary(param.value_or(0));
            return;
        }
        // A control word counts as one fallback unit, together with its number and the blank after
        // it.
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        if (m_ignorable) {
            // An optional destination this reader does not use: leave it out whole.
            m_ignorable = false;
            // After \* even a word the table knows is left out with its group. In the root group
            // only the mark is dropped, and the word is handled as usual.
            if (inSubGroup()) {
                skipGroup();
                return;
            }
        }
        // Counts only as the first word of a group. From here on the root takes level 2 of the
        // stack, which inSubGroup() and closeGroup() rely on.
        if (word == "rtf" && groupStart)
            m_rootOpened = true;
        keyword(word, param);
    }

    void symbol(char c)
    {
        m_groupStart = false;
        if (c == '\'') {
            int v = 0;
            // Two hex digits make one byte: \'e9 gives 14 * 16 + 9 = 233. With \'4g the 4 is
            // already consumed when the g fails, so the g is read next as text.
            for (int k = 0; k < 2; ++k) {
                const int d = m_p < m_end ? hexValue(*m_p) : -1;
                if (d < 0) {
                    fault(QStringLiteral("The document holds a damaged character code."));
                    return;
                }
                v = v * 16 + d;
                ++m_p;
            }
            // The whole \'hh code is a single fallback unit, so this test waits until both digits
            // are consumed.
            if (m_skip > 0) {
                --m_skip;
                return;
            }
            byte(static_cast<char>(v));
            return;
        }
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        switch (c) {
        case '\\':
        case '{':
        case '}': byte(c); break;
        case '~': unicode(0x00A0); break;
        case '-': unicode(0x00AD); break;
        case '_': unicode(0x2011); break;
        case '*': m_ignorable = true; break;
        case '\r':
        // A backslash at the end of a line acts as \par. With CR LF the backslash takes the CR,
        // and run() drops the LF, so only one paragraph ends.
        case '\n': paragraph(); break;
        default: break;
        }
    }

    void textByte(char c)
    {
        m_groupStart = false;
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        byte(c);
    }

    // A text byte in the current destination.
    void byte(char c)
    {
        State &s = st();
        switch (s.dest) {
        case Dest::Body:
            if (s.chr.hidden)
                return;
            // A high surrogate still waiting has lost its partner once a byte follows. It is
            // settled first to keep the text in order; as unicode() flushes the bytes before it
            // stores one, the two are never pending together.
            resolveSurrogate();
            // Bytes are collected and decoded together because a character can take more than one,
            // as 82 A0 does in Shift-JIS. A change of formatting ends the batch, since a new font
            // may bring another code page.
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
                // Each semicolon adds an entry, even an empty one, to keep the numbers right. In
                // "\colortbl;\red255;" entry 0 is an invalid colour and entry 1 is red, which is
                // what \cf1 asks for.
                m_colors.append(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
                // The cached format may hold a colour looked up in the shorter table.
                m_haveLastFormat = false;
                m_red = m_green = m_blue = 0;
                m_colorSet = false;
            }
            break;
        case Dest::Drop: break;
        }
    }

    int codePageOf(int fontIndex) const
    {
        // A negative index means the default font. A font that is not in the table falls back to
        // the document's code page.
        const auto it = m_fonts.constFind(fontIndex < 0 ? m_deff : fontIndex);
        if (it == m_fonts.cend())
            return m_ansiCpg;
        return it->codePage > 0 ? it->codePage : CodePage::forCharset(it->charset, m_ansiCpg);
    }

    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        const QString text = CodePage(codePageOf(m_bytesProps.font)).decode(m_bytes);
        // Cleared before the loop because put() can end a paragraph, which calls flushAll() and so
        // comes back here; bytes left in place would be decoded twice.
        m_bytes.clear();
        for (QChar ch : text)
            put(ch.unicode(), m_bytesProps);
    }

    // A character from \u, a control symbol or a special word.
    void unicode(char16_t c)
    {
        State &s = st();
        if (s.dest == Dest::FontTable) {
            m_fontUnicode += fontNameSoFar() + QChar(c);
            m_fontName.clear();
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
                // A low half with no high half before it becomes U+FFFD.
                put(QChar::ReplacementCharacter, s.chr);
            }
            return;
        }
        resolveSurrogate();
        put(c, s.chr);
    }

    // Characters a text document gives a meaning of its own, or that are no characters at all.
    static bool reserved(char16_t c)
    {
        return (c >= 0xFDD0 && c <= 0xFDEF) || c == QChar::ObjectReplacementCharacter || c == 0xFFFE || c == 0xFFFF;
    }

    void resolveSurrogate()
    {
        if (m_high) {
            m_high = 0;
            put(QChar::ReplacementCharacter, m_highProps);
        }
    }

    // Appends one character to the pending run; characters a text document reserves are left out.
    void put(char16_t c, const CharProps &props)
    {
        // Decoded text can hold paragraph breaks too. They go through paragraph() so that the
        // block gets its RTF formatting.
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
        // Set only for a character that is kept, so dropped control characters after the last \par
        // do not count as a new paragraph.
        m_atParagraphEnd = false;
    }

    void flushAll()
    {
        resolveSurrogate();
        flushBytes();
        // Has to come last, since the two steps before it add to the run.
        emitRun();
    }

    void emitRun()
    {
        if (m_run.isEmpty())
            return;
        m_cursor.insertText(m_run, charFormat(m_runProps));
        m_run.clear();
    }

    QTextCharFormat charFormat(const CharProps &p)
    {
        // Reuses the last format while the properties are equal. Equal properties can still mean
        // another font or colour once a table grows, so the code that adds entries clears
        // m_haveLastFormat.
        if (m_haveLastFormat && p == m_lastProps)
            return m_lastFormat;
        QTextCharFormat f;
        const auto font = m_fonts.constFind(p.font < 0 ? m_deff : p.font);
        // Without a known name the family stays unset, and the document's own default font
        // applies.
        if (font != m_fonts.cend() && !font->name.isEmpty())
            f.setFontFamilies(QStringList{font->name});
        f.setFontPointSize(p.halfPoints / 2.0);
        f.setFontWeight(p.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(p.italic);
        f.setFontUnderline(p.underline);
        f.setFontStrikeOut(p.strike);
        // Index 0, an index outside the table and an entry without a colour all leave the text
        // colour unset.
        if (p.fg > 0 && p.fg < m_colors.size() && m_colors.at(p.fg).isValid())
            f.setForeground(m_colors.at(p.fg));
        if (p.bg > 0 && p.bg < m_colors.size() && m_colors.at(p.bg).isValid())
            f.setBackground(m_colors.at(p.bg));
        if (p.valign != 0)
            f.setVerticalAlignment(p.valign > 0 ? QTextCharFormat::AlignSuperScript
                                                : QTextCharFormat::AlignSubScript);
        m_lastProps = p;
        m_lastFormat = f;
        m_haveLastFormat = true;
        return f;
    }

    static QTextBlockFormat blockFormat(const ParaProps &p)
    {
        QTextBlockFormat f;
        f.setAlignment(p.align);
        // Document units are pixels at 96 dpi.
        constexpr double perPixel = TwipsPerPixel;
        // An inch is 1440 twips and 96 pixels, so an indent of 720 becomes 48.
        f.setLeftMargin(p.li / perPixel);
        f.setRightMargin(p.ri / perPixel);
        f.setTextIndent(p.fi / perPixel);
        f.setTopMargin(p.sb / perPixel);
        f.setBottomMargin(p.sa / perPixel);
        return f;
    }

    void closeBlock(const State &s)
    {
        m_cursor.setBlockFormat(blockFormat(s.para));
        // The length includes the paragraph separator, so 1 is an empty paragraph. It has no text
        // to carry the font, and its height would not follow the size set in the RTF.
        if (m_cursor.block().length() <= 1)
            m_cursor.setBlockCharFormat(charFormat(s.chr));
    }

    void paragraph()
    {
        if (st().dest != Dest::Body)
            return;
        // Pending text belongs to the paragraph being closed, so it must be in the document before
        // the block is formatted and split.
        flushAll();
        // When inserting into a paragraph, the text after the cursor keeps that paragraph's format.
        const QTextBlockFormat tail = m_cursor.blockFormat();
        const QTextCharFormat tailChar = m_cursor.blockCharFormat();
        closeBlock(st());
        // Kept for finish(), which may have to put this format back after joining the last two
        // blocks.
        m_closedFormat = m_cursor.blockFormat();
        m_closedCharFormat = m_cursor.blockCharFormat();
        m_cursor.insertBlock(tail, tailChar);
        ++m_paragraphs;
        m_atParagraphEnd = true;
    }

    void finish()
    {
        flushAll();
        // An insertion leaves its last, unmarked paragraph with the block format of the place it
        // went into; only the character formats come from the RTF.
        if (!m_whole)
            return;
        // "a\par b\par" and "a\par b" both give two paragraphs: in the first, the empty third
        // block is joined back to the second.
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

    QString fontNameSoFar() const
    {
        if (m_fontName.isEmpty())
            return {};
        // Decoded only when needed, so a charset given after \f but before the name is already
        // known.
        const int cpg = m_fontEntry.codePage > 0 ? m_fontEntry.codePage
                                                 : CodePage::forCharset(m_fontEntry.charset, m_ansiCpg);
        return CodePage(cpg).decode(m_fontName);
    }

    void endFontEntry()
    {
        // A semicolon, the next \f and a closing brace can each end an entry. The number is set
        // back to -1 below, so a second end of the same entry stores nothing.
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
        // A stored font can change what a font number in the cached format stands for.
        m_haveLastFormat = false;
        m_fontNumber = -1;
        m_fontEntry = Font{};
        m_fontName.clear();
        m_fontUnicode.clear();
    }

    static int clampTwips(int v) { return std::clamp(v, -kMaxIndentTwips, kMaxIndentTwips); }

    void keyword(std::string_view word, std::optional<int> param)
    {
        const auto &table = keywords();
        const auto it = table.find(word);
        // This reference points into m_stack, and skipGroup() pops that element, so nothing may
        // use s after the call.
        State &s = st();
        // A switch without a number is on: \b and \b1 set bold, \b0 clears it.
        const bool on = !param || *param != 0;
        if (it == table.end()) {
            if (isUnderlineWord(word) && s.dest == Dest::Body)
                s.chr.underline = on;
            return;
        }
        const int n = param.value_or(0);
        // These words work in whatever destination is current, so they come before the font and
        // colour table branches, which return early.
        switch (it->second.kw) {
        case Kw::Skip:
            if (inSubGroup())
                skipGroup();
            return;
        case Kw::Fonttbl:
            if (inSubGroup())
                s.dest = Dest::FontTable;
            return;
        case Kw::Colortbl:
            if (inSubGroup())
                s.dest = Dest::ColorTable;
            return;
        case Kw::Object:
            if (inSubGroup())
                s.dest = Dest::Drop;
            return;
        case Kw::Result:
            // Inside a font or colour table the word has no effect, so table content cannot spill
            // into the document.
            if (s.dest == Dest::Drop || s.dest == Dest::Body)
                s.dest = Dest::Body;
            return;
        case Kw::Ansi: m_ansiCpg = 1252; return;
        case Kw::Mac: m_ansiCpg = 10000; return;
        case Kw::Pc: m_ansiCpg = 437; return;
        case Kw::Pca: m_ansiCpg = 850; return;
        case Kw::Ansicpg:
            if (n > 0)
                m_ansiCpg = n;
            return;
        case Kw::Deff: m_deff = n; return;
        case Kw::Uc: s.uc = std::clamp(n, 0, kMaxSkip); return;
        case Kw::Bin: return;
        default: break;
        }
        if (s.dest == Dest::FontTable) {
            switch (it->second.kw) {
            case Kw::Font:
                // Ends an entry that lacks its semicolon before the next number replaces it.
                endFontEntry();
                m_fontNumber = n;
                break;
            case Kw::Fcharset: m_fontEntry.charset = n; break;
            case Kw::Cpg: m_fontEntry.codePage = n; break;
            case Kw::U: unicode(static_cast<char16_t>(n)); m_skip = s.uc; break;
            default: break;
            }
            return;
        }
        if (s.dest == Dest::ColorTable) {
            // QColor turns invalid when a component lies outside 0 to 255.
            const int v = std::clamp(n, 0, 255);
            switch (it->second.kw) {
            case Kw::Red: m_red = v; m_colorSet = true; break;
            case Kw::Green: m_green = v; m_colorSet = true; break;
            case Kw::Blue: m_blue = v; m_colorSet = true; break;
            default: break;
            }
            return;
        }
        // Reached for Drop as well as Body. The formatting is still tracked there, so a result
        // group inherits it, while paragraph() and unicode() check the destination themselves.
        switch (it->second.kw) {
        // Back to the defaults: 12 pt, the default font and visible text. Paragraph properties
        // stay as they are.
        case Kw::Plain: s.chr = CharProps{}; break;
        case Kw::Bold: s.chr.bold = on; break;
        case Kw::Italic: s.chr.italic = on; break;
        case Kw::Underline: s.chr.underline = on; break;
        case Kw::UnderlineNone: s.chr.underline = false; break;
        case Kw::Strike: s.chr.strike = on; break;
        case Kw::Hidden: s.chr.hidden = on; break;
        case Kw::Font: s.chr.font = n; break;
        case Kw::FontSize:
            // A missing, zero or negative size keeps the one in force.
            if (n > 0)
                s.chr.halfPoints = std::min(n, kMaxHalfPoints);
            break;
        case Kw::Fg: s.chr.fg = n; break;
        case Kw::Bg: s.chr.bg = n; break;
        case Kw::Super: s.chr.valign = 1; break;
        case Kw::Sub: s.chr.valign = -1; break;
        case Kw::NoSuperSub: s.chr.valign = 0; break;
        case Kw::Pard: s.para = ParaProps{}; break;
        case Kw::Ql: s.para.align = Qt::AlignLeft; break;
        case Kw::Qc: s.para.align = Qt::AlignHCenter; break;
        case Kw::Qr: s.para.align = Qt::AlignRight; break;
        case Kw::Qj: s.para.align = Qt::AlignJustify; break;
        // Indents may be negative, as in a hanging first line; the spacing above and below a
        // paragraph may not.
        case Kw::Li: s.para.li = clampTwips(n); break;
        case Kw::Ri: s.para.ri = clampTwips(n); break;
        case Kw::Fi: s.para.fi = clampTwips(n); break;
        case Kw::Sb: s.para.sb = std::clamp(n, 0, kMaxIndentTwips); break;
        case Kw::Sa: s.para.sa = std::clamp(n, 0, kMaxIndentTwips); break;
        case Kw::Par: paragraph(); break;
        case Kw::Line: unicode(QChar::LineSeparator); break;
        case Kw::Tab:
        // Cells end in a tab and rows in a paragraph, so a table arrives as lines of tab-separated
        // text.
        case Kw::Cell: unicode('\t'); break;
        case Kw::Char: unicode(it->second.ch); break;
        case Kw::U:
            // Signed 16-bit in the file: -4064 is U+F020.
            unicode(static_cast<char16_t>(static_cast<quint16>(n)));
            m_skip = s.uc;
            break;
        default: break;
        }
    }

    const char *m_p;
    const char *m_end;
    QTextCursor &m_cursor;
    bool m_whole;
    RtfReadResult m_result;

    std::vector<State> m_stack;
    int m_overflow = 0;
    bool m_groupStart = false;
    bool m_ignorable = false;
    bool m_rootOpened = false;
    bool m_rootClosed = false;
    State m_final;
    int m_skip = 0;

    int m_ansiCpg = 1252;
    int m_deff = 0;
    QHash<int, Font> m_fonts;
    int m_fontNumber = -1;
    Font m_fontEntry;
    QByteArray m_fontName;
    QString m_fontUnicode;
    QList<QColor> m_colors;
    bool m_colorSet = false;
    int m_red = 0, m_green = 0, m_blue = 0;

    // Text passes through three stages: undecoded bytes here, a lone high surrogate in m_high, and
    // decoded characters in m_run. Each has its own copy of the formatting, as the current State
    // may have changed by the time it is flushed.
    QByteArray m_bytes;
    CharProps m_bytesProps;
    char16_t m_high = 0;
    CharProps m_highProps;
    QString m_run;
    CharProps m_runProps;
    CharProps m_lastProps;
    QTextCharFormat m_lastFormat;
    bool m_haveLastFormat = false;
    int m_paragraphs = 0;
    QTextBlockFormat m_closedFormat;
    QTextCharFormat m_closedCharFormat;
    bool m_atParagraphEnd = false;
};

} // namespace

// Looks only at the first five characters after a byte order mark and blanks, so it says nothing
// about whether the rest is sound. Empty input gives false.
bool RtfReader::isRtf(const QByteArray &bytes)
{
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}

RtfReadResult RtfReader::read(const QByteArray &rtf, QTextDocument &doc)
{
    const bool undo = doc.isUndoRedoEnabled();
    // Keeps the load out of the undo history; the caller's setting is put back afterwards.
    doc.setUndoRedoEnabled(false);
    doc.clear();
    QTextCursor cursor(&doc);
    Parser parser(rtf, cursor, true);
    RtfReadResult r = parser.run();
    doc.setUndoRedoEnabled(undo);
    // Checked after parsing, so input without the RTF header still leaves its text in the document
    // but is reported as damaged. A problem the parser has already found is kept.
    if (!isRtf(rtf) && !r.damaged) {
        r.damaged = true;
        r.problem = QStringLiteral("The document is not in RTF.");
    }
    return r;
}

RtfReadResult RtfReader::insert(const QByteArray &rtf, QTextCursor &cursor)
{
    // Groups all the parser's edits, including those of finish(), so that a single undo takes back
    // the whole insertion.
    cursor.beginEditBlock();
    Parser parser(rtf, cursor, false);
    RtfReadResult r = parser.run();
    cursor.endEditBlock();
    if (!isRtf(rtf) && !r.damaged) {
        r.damaged = true;
        r.problem = QStringLiteral("The document is not in RTF.");
    }
    return r;
}

} // namespace vl
