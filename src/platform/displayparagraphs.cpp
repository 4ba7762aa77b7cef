#include "platform/displayparagraphs.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace vl {

namespace {

class ContinuationMark : public QTextBlockUserData
{};

// How far back from a part's end a blank is looked for, so that a part ends at a word where it can.
constexpr int BlankReach = 512;

int cutAt(const QString &text, int from)
{
    int cut = from + DisplayParagraphs::PartLength;
    for (int i = cut; i > cut - BlankReach; --i) {
        if (text.at(i - 1).isSpace())
            return i;
    }
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return cut;
}

} // namespace

void DisplayParagraphs::split(QTextDocument &doc)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // A list item's parts would each be items of their own.
        if (block.length() <= PartLength + 1 || block.textList())
            continue;
        const QString text = block.text();
        QTextCursor cursor(&doc);
        const int start = block.position();
        // Each break put in moves the text after it on by one position.
        for (int from = 0, breaks = 0; text.size() - from > PartLength; ++breaks) {
            from = cutAt(text, from);
            cursor.setPosition(start + from + breaks);
            cursor.insertBlock(cursor.blockFormat(), cursor.charFormat());
            cursor.block().setUserData(new ContinuationMark);
        }
        block = cursor.block();
    }
}

bool DisplayParagraphs::continuesPrevious(const QTextBlock &block)
{
    return dynamic_cast<const ContinuationMark *>(block.userData()) != nullptr;
}

} // namespace vl
