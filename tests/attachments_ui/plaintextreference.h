#pragma once

#include "textboxinput.h"

#include <QByteArray>
#include <QSize>
#include <QWidget>

#include <memory>

class QMimeData;
class QTextDocument;
class QTextEdit;

namespace vl::test {

// What the document editor's tests measure it against: a plain text box, in a window of its own, holding a
// document whole; and Qt's own insertion of pasted or dropped data into a copy of a document.
class PlainTextReference
{
public:
    PlainTextReference();
    TextBoxInput input() { return {&m_window, m_box}; }
    QTextEdit &box() { return *m_box; }
    // The document as the editor loads it, in a box of the editor's size.
    void load(const QByteArray &rtf, QSize boxSize);

    // The document once a plain QTextEdit put the data in, in place of the selection from anchor to position:
    // a paste, or a drop from elsewhere.
    static std::unique_ptr<QTextDocument> afterInsert(const QTextDocument &doc, const QMimeData &data, int anchor,
                                                      int position);
    // Once Qt's drop moved the box's own selection from start to end to dropAt: the selection taken out, then
    // the data put in where dropAt was.
    static std::unique_ptr<QTextDocument> afterMove(const QTextDocument &doc, const QMimeData &data, int start, int end,
                                                    int dropAt);
    static qsizetype longestParagraph(const QTextDocument &doc);

private:
    QWidget m_window;
    QTextEdit *m_box;
};

} // namespace vl::test
