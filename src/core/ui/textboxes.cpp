/*
 * Puts one test for data without formats in front of Qt's own paste and drop handling, for both
 * kinds of text box.
 */
#include "core/ui/textboxes.h"

#include <QMimeData>

namespace vl {

bool RichTextBox::holdsData(const QMimeData *data)
{
    return data && !data->formats().isEmpty();
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return holdsData(source) && QTextEdit::canInsertFromMimeData(source);
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    if (holdsData(source))
        insertData(*source);
}

// The base class is named outright: an unqualified call would come back here through
// insertFromMimeData without end.
void RichTextBox::insertData(const QMimeData &source)
{
    QTextEdit::insertFromMimeData(&source);
}

bool PlainTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return RichTextBox::holdsData(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void PlainTextBox::insertFromMimeData(const QMimeData *source)
{
    if (RichTextBox::holdsData(source))
        QPlainTextEdit::insertFromMimeData(source);
}

} // namespace vl
