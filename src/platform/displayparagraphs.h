#pragma once

class QTextBlock;
class QTextDocument;

namespace vl {

// Qt lays a paragraph out whole, so one paragraph of megabytes freezes a view for seconds to minutes, while a
// view lays out many short paragraphs a screen at a time. A loaded paragraph longer than PartLength is shown
// as several, cut after a blank where one is near; each part after the first is marked as continuing the one
// before it, and the RTF writer and the plain text join such parts again, so what is saved is what was read.
// The mark lives in the block's user data, which a paragraph made by typing, pasting or undoing never gets:
// a paragraph break the user makes is always saved as one.
class DisplayParagraphs
{
public:
    static constexpr int PartLength = 4096;
    // Call inside the edit block that filled the document, so that a view lays it out once, in parts.
    static void split(QTextDocument &doc);
    static bool continuesPrevious(const QTextBlock &block);
};

} // namespace vl
