/*
 * Walks the RTF bytes once, front to back, and turns braces, control words, symbols and plain
 * bytes into calls on the parser's other parts. run() drives the loop; m_p is the one read
 * position, so whatever a helper consumes is gone for the loop too. m_stack holds a state per open
 * group above a base state, and one-shot flags (m_groupStart, m_ignorable, m_skip) carry context
 * from one token to the next. Faults are recorded and reading goes on, so damaged input still
 * yields what could be read.
 */
#include "platform/richtext/rtfparser.h"

#include <QTextCursor>
#include <algorithm>
#include <climits>

namespace vl {

namespace {

// Beyond these the input is treated as damaged rather than trusted: they bound memory and work.
constexpr int kMaxDepth = 512;
constexpr int kMaxWordLength = 32;
// INT_MAX has ten digits, so any int fits, and ten digits cannot overflow the qint64 that number()
// sums in.
constexpr int kMaxDigits = 10;

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The optional destinations the reader does use: the old list numbering and a shape's picture.
bool readsOptional(std::string_view word)
{
    return word == "pn" || word == "shppict";
}

} // namespace

int RtfParser::hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The parser keeps pointers into input and a reference to the cursor, so both must outlive it. The
// state pushed here lies below all groups and keeps st() valid; closeGroup() refuses to pop it.
RtfParser::RtfParser(const QByteArray &input, QTextCursor &cursor, bool wholeDocument)
    : m_p(input.constData() + (input.startsWith("\xEF\xBB\xBF") ? 3 : 0)), m_end(input.constData() + input.size()),
      m_cursor(cursor), m_whole(wholeDocument)
{
    m_stack.reserve(64);
    m_stack.push_back(State{});
}

RtfReadResult RtfParser::run()
{
    while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\r' || *m_p == '\n'))
        ++m_p;
    while (m_p < m_end) {
        const char c = *m_p++;
        switch (c) {
        case '{':
            openGroup();
            break;
        case '}':
            closeGroup();
            break;
        case '\\':
            control();
            break;
        // Line breaks in the source are layout, not text. They leave m_skip and m_groupStart as
        // they are.
        case '\r':
        case '\n':
        case '\0':
            break;
        default:
            textByte(c);
            break;
        }
    }
    // Open groups are reported, yet finish() still runs, so a truncated text keeps what was read
    // so far.
    if (m_stack.size() > 1 || m_overflow > 0)
        fault(QStringLiteral("The document ends before it is complete."));
    finish();
    return m_result;
}

void RtfParser::fault(const QString &problem)
{
    // The first problem is the one kept; later ones often follow from it.
    if (!m_result.damaged)
        m_result.problem = problem;
    m_result.damaged = true;
}

void RtfParser::openGroup()
{
    // A brace ends the run of fallback characters still to be skipped.
    m_skip = 0;
    // Groups beyond the limit are counted instead of stored and share the innermost stored state.
    // closeGroup() takes them off the count first, so the braces still pair up.
    if (m_stack.size() >= kMaxDepth) {
        ++m_overflow;
        return;
    }
    m_stack.push_back(st());
    m_groupStart = true;
}

void RtfParser::closeGroup()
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
    if (m_stack.size() == 2 && m_rootOpened) {
        // The last paragraph, if not ended by a mark, takes the properties in force at the end.
        m_final = st();
        m_rootClosed = true;
    }
    // A copy, because afterGroup() needs the closed state when st() is already the enclosing
    // group's.
    const State closed = m_stack.back();
    m_stack.pop_back();
    afterGroup(closed);
    if (m_stack.size() == 1 && m_rootOpened)
        afterRoot();
}

void RtfParser::afterRoot()
{
    const char *q = m_p;
    while (q < m_end && (*q == ' ' || *q == '\r' || *q == '\n' || *q == '\t' || *q == '\0'))
        ++q;
    // Moving to the end stops the loop in run(). With anything else behind the root the position
    // stays, and that content is still read after the fault.
    if (q == m_end) {
        m_p = m_end;
        return;
    }
    fault(QStringLiteral("The document has more closing braces than opening ones."));
}

// Skips the rest of the current group and closes it.
void RtfParser::skipGroup()
{
    int depth = 1;
    while (m_p < m_end) {
        const char c = *m_p++;
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0) {
                // Closing through closeGroup() pops the state and clears the flags just as for a
                // group that was read.
                closeGroup();
                return;
            }
        } else if (c == '\\' && m_p < m_end) {
            if (isLetter(*m_p)) {
                const char *w = m_p;
                while (m_p < m_end && isLetter(*m_p))
                    ++m_p;
                // Binary data may contain braces and backslashes, so it is passed by its length;
                // counting braces in it would end the group at the wrong place.
                if (std::string_view(w, static_cast<size_t>(m_p - w)) == "bin") {
                    std::optional<int> n = number();
                    if (m_p < m_end && *m_p == ' ')
                        ++m_p;
                    skipBinary(n.value_or(0));
                }
            } else {
                ++m_p;
            }
        }
    }
    // End of input inside the group: reported by run().
}

void RtfParser::skipBinary(int n)
{
    if (n <= 0)
        return;
    // Compared with the bytes left before moving, so m_p cannot pass m_end. pictureBinary() tells
    // from the distance moved whether the data was complete.
    if (n > m_end - m_p) {
        fault(QStringLiteral("The document ends before it is complete."));
        m_p = m_end;
        return;
    }
    m_p += n;
}

std::optional<int> RtfParser::number()
{
    if (m_p >= m_end)
        return std::nullopt;
    bool negative = false;
    // A minus counts as a sign just before a digit: "\fi-360" gives -360, while in "\b-x" the
    // minus stays unread as text.
    if (*m_p == '-' && m_p + 1 < m_end && isDigit(m_p[1])) {
        negative = true;
        ++m_p;
    }
    if (!isDigit(*m_p))
        return std::nullopt;
    qint64 v = 0;
    int digits = 0;
    while (m_p < m_end && isDigit(*m_p)) {
        // Digits past the tenth are consumed but not added, so they do not turn up as text.
        // 9999999999 is clamped to 2147483647.
        if (++digits <= kMaxDigits)
            v = v * 10 + (*m_p - '0');
        ++m_p;
    }
    if (digits > kMaxDigits)
        fault(QStringLiteral("The document holds a damaged control word."));
    v = negative ? -v : v;
    return static_cast<int>(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

void RtfParser::control()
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
    // One blank ends a control word and belongs to it; a second one is text.
    if (m_p < m_end && *m_p == ' ')
        ++m_p;
    const bool groupStart = m_groupStart;
    m_groupStart = false;
    // Handled before skipping and optional destinations, since the raw bytes must be passed in
    // either case or they would be read as markup.
    if (word == "bin") {
        if (st().dest == Dest::Picture)
            pictureBinary(param.value_or(0));
        else
            skipBinary(param.value_or(0));
        return;
    }
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    if (m_ignorable) {
        // An optional destination this reader does not use: leave it out whole.
        m_ignorable = false;
        // "{\*\generator ...}" is left out up to its brace, while "{\*\pn ...}" goes on to
        // keyword(). Directly in the root group the word is read normally, or the whole document
        // would be lost.
        if (inSubGroup() && !readsOptional(word)) {
            skipGroup();
            return;
        }
    }
    if (word == "rtf" && groupStart)
        m_rootOpened = true;
    keyword(word, param);
}

void RtfParser::symbol(char c)
{
    m_groupStart = false;
    if (c == '\'') {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            // "\'e9" gives 14 * 16 + 9 = 233. A character that is no hex digit stays unread and is
            // handled as the next token.
            const int d = m_p < m_end ? hexValue(*m_p) : -1;
            if (d < 0) {
                fault(QStringLiteral("The document holds a damaged character code."));
                return;
            }
            v = v * 16 + d;
            ++m_p;
        }
        // Tested after both digits are consumed, so that a skipped code counts as one character
        // and leaves no digits behind.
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
    case '}':
        byte(c);
        break;
    case '~':
        // These symbols name fixed characters, so they bypass byte() and do not depend on a font's
        // code page.
        unicode(0x00A0);
        break;
    case '-':
        unicode(0x00AD);
        break;
    case '_':
        unicode(0x2011);
        break;
    case '*':
        m_ignorable = true;
        break;
    case '\r':
    case '\n':
        paragraph();
        break;
    default:
        break;
    }
}

void RtfParser::textByte(char c)
{
    m_groupStart = false;
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    byte(c);
}

} // namespace vl
