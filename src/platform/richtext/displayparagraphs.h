#pragma once

#include <QTextBlockFormat>

class QTextBlock;
class QTextDocument;

namespace vl {

// Qt lays a paragraph out whole, so one paragraph of megabytes freezes a view for seconds to minutes, while a
// view lays out many short paragraphs a screen at a time. A view that only shows a document shows a paragraph
// longer than PartLength as several, cut after a blank where one is near. Each part after the first carries,
// in its block format, a number of its own: a block format goes with the text into fragments and clones, where
// user data is lost. A block continues the one before when it carries a number and the block before carries
// another one. The RTF writer and the plain text join continuing parts, so what is saved is what was read.
// Documents that are edited are never cut: their paragraphs are whole.
class DisplayParagraphs
{
public:
    static constexpr int PartLength = 4096;
    // Cuts every paragraph longer than PartLength (list items stay whole) when the document holds one longer
    // than whenLongerThan; returns the length of its longest paragraph. Call inside the edit block that filled
    // the document, so that a view lays it out once, in parts. A copy from a text box showing parts puts the
    // paragraphs on the clipboard whole.
    static qsizetype split(QTextDocument &doc, qsizetype whenLongerThan = PartLength);
    static bool continuesPrevious(const QTextBlock &block);
    // The format the paragraph that a block belongs to is saved with (the parts do not show their paragraph's
    // first-line indent and spacing again).
    static QTextBlockFormat paragraphFormat(const QTextBlock &block);
};

} // namespace vl
