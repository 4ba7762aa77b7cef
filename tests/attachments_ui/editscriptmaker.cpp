/*
 * Makes random edit steps for a document as it stands at that moment. next draws an operation by
 * weight and fills in its arguments from place, word or pasteText, while partEnd supplies the spot
 * in a long paragraph that place aims around. The draws share one generator, so a seed repeats its
 * script only while the documents passed in and the order of the draws stay the same.
 */
#include "editscriptmaker.h"

#include "platform/richtext/displayparagraphs.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vl::test {

using Op = EditStep::Op;

// Returns a position in the document, not in the block. In a text of 1000 characters that is
// shorter than a part, with its last blank at index 989, the search starts at 1000 and stops at
// 990, just after the blank.
int EditScriptMaker::partEnd(const QTextBlock &block)
{
    const QString text = block.text();
    const int cut = std::min<int>(DisplayParagraphs::PartLength, int(text.size()));
    for (int i = cut; i > cut - 512 && i > 0; --i) {
        if (text.at(i - 1).isSpace())
            return block.position() + i;
    }
    // No blank in reach: the part ends at its full length, or at the end of a shorter text.
    return block.position() + cut;
}

int EditScriptMaker::place(const QTextDocument &doc)
{
    // characterCount includes the closing paragraph separator, so "abc" counts 4 and its last
    // caret position is 3.
    const int last = doc.characterCount() - 1;
    // The second paragraph is taken as the long one; without it, kinds 0 to 3 fall through to a
    // paragraph's edge.
    const QTextBlock longBlock = doc.findBlockByNumber(1);
    const int kind = below(10);
    // Lands from 3 before to 3 after the part's end.
    if (kind < 4 && longBlock.isValid())
        return std::clamp(partEnd(longBlock) + below(7) - 3, 0, last);
    if (kind < 6) {
        const QTextBlock b = doc.findBlockByNumber(below(doc.blockCount()));
        // A block's length includes its separator, so the minus 1 gives the place after its last
        // character.
        return std::clamp(below(2) ? b.position() : b.position() + b.length() - 1, 0, last);
    }
    return below(last + 1);
}

QString EditScriptMaker::word()
{
    // The blank is one of 27 characters, so a word may contain a blank or be nothing else.
    static const QString letters = u"abcdefghij klmnopqrstuvwxyz"_s;
    QString w;
    for (int i = 0, n = 1 + below(5); i < n; ++i)
        w += letters.at(below(int(letters.size())));
    return w;
}

EditStep EditScriptMaker::next(const QTextDocument &doc, const EditStep *previous)
{
    // After a one-character selection at a part's end comes the key the user pressed on it.
    if (previous && previous->op == Op::PartEnd && below(10) < 7)
        return below(2) ? EditStep{Op::Delete} : EditStep{Op::Type, 0, 0, u"x"_s};
    // The limits below are running totals: a roll of 28 to 32 gives Backspace, which is 5 in 100.
    // Changing one limit shifts the share of its neighbour.
    const int roll = below(100);
    if (roll < 12)
        return {Op::Caret, place(doc)};
    if (roll < 24)
        return {Op::Type, 0, 0, word()};
    if (roll < 28)
        return {Op::Enter};
    if (roll < 33)
        return {Op::Backspace};
    if (roll < 38)
        return {Op::Delete};
    if (roll < 41)
        return {Op::WordBackspace};
    if (roll < 44)
        return {Op::WordDelete};
    if (roll < 48)
        return {Op::ShiftLeft, 1 + below(12)};
    if (roll < 52)
        return {Op::ShiftRight, 1 + below(12)};
    if (roll < 54)
        return {Op::ShiftUp, 1 + below(3)};
    if (roll < 56)
        return {Op::ShiftDown, 1 + below(3)};
    if (roll < 62)
        return {Op::PartEnd, below(2)};
    if (roll < 66)
        return {Op::TripleClick, place(doc)};
    if (roll < 70)
        return {Op::Cut};
    if (roll < 74)
        return {Op::Copy};
    if (roll < 78)
        return {Op::Paste};
    if (roll < 82)
        return {Op::PasteText, 0, 0, pasteText()};
    if (roll < 87) {
        const int from = place(doc);
        const int last = doc.characterCount() - 1;
        // The second place lies from 40 before to 39 after the first, so it may come before it or
        // equal it. The third place travels as digits in the text.
        return {Op::Drop, from, std::clamp(from + below(80) - 40, 0, last), QString::number(place(doc))};
    }
    if (roll < 90)
        return {Op::Bold};
    if (roll < 93)
        return {Op::Align, below(3)};
    if (roll < 97)
        return {Op::Undo};
    return {Op::Redo};
}

// The long line has from m_limit - 600 to m_limit + 599 characters, so the limit has to be at
// least 600.
QString EditScriptMaker::pasteText()
{
    const int kind = below(4);
    if (kind == 0)
        return word();
    if (kind == 1)
        return word() + u"\n"_s + word() + u"\n"_s + word();
    // A long line: with the paragraph around it, under or over the limit.
    return QString(int(m_limit) - 600 + below(1200), QLatin1Char('z'));
}

} // namespace vl::test
