#pragma once

#include <QTextBlockFormat>

class QTextBlock;
class QTextDocument;

namespace vl {

// Qt lays a paragraph out whole, so one paragraph of megabytes freezes a view for seconds to minutes, while a
// view lays out many short paragraphs a screen at a time. A loaded paragraph longer than PartLength is shown
// as several, cut after a blank where one is near. Each part after the first carries, in its block format, a
// number of its own: a block format goes with the text into fragments, clones and undo, where user data is
// lost. A block continues the one before when it carries a number and the block before carries another one;
// a paragraph break typed inside a part copies the part's number to the new block, so it is a break. The RTF
// writer and the plain text join continuing parts, so what is saved is what was read and edited.
class DisplayParagraphs
{
public:
    static constexpr int PartLength = 4096;
    // Call inside the edit block that filled the document, so that a view lays it out once, in parts. A document
    // that gets parts keeps them in order from then on: after each edit an empty part is folded away, a break
    // typed inside a part shows as a paragraph, a paragraph format set on one part is set on all of them, and a
    // part's end deleted alone takes the character Backspace or Delete would delete in the whole paragraph; a
    // copy that takes a part's end puts the paragraph on the clipboard whole.
    static void split(QTextDocument &doc);
    // The same keeping for a document filled from a copy of one with parts (a fragment, a clone).
    static void keep(QTextDocument &doc);
    static bool continuesPrevious(const QTextBlock &block);
    // The format the paragraph that a block belongs to is saved with (the parts do not show their paragraph's
    // first-line indent and spacing again).
    static QTextBlockFormat paragraphFormat(const QTextBlock &block);
};

} // namespace vl
