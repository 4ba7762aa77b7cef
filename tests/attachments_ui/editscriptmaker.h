#pragma once

#include "editstep.h"

#include <QRandomGenerator64>

class QTextBlock;
class QTextDocument;

namespace vl::test {

// Random edit scripts for the document editor: places near where a view would end a part of the long paragraph
// and at paragraphs' edges, and pastes of text that makes a paragraph just under or over the limit.
class EditScriptMaker
{
public:
    EditScriptMaker(quint64 seed, qsizetype limit) : m_random(seed), m_limit(limit) {}

    // Where a view that shows parts would end the first part of the paragraph that starts at block: after a blank
    // within the last 512 characters before the part's length.
    static int partEnd(const QTextBlock &block);

    int below(int n) { return n <= 0 ? 0 : int(m_random.bounded(n)); }
    // A place: near where a part would end, at a paragraph's edge, or anywhere.
    int place(const QTextDocument &doc);
    QString word();
    EditStep next(const QTextDocument &doc, const EditStep *previous);
    QString pasteText();

private:
    QRandomGenerator64 m_random;
    qsizetype m_limit;
};

} // namespace vl::test
