#pragma once

#include <QPlainTextEdit>
#include <QTextEdit>

class QMimeData;

namespace vl {

// Every editable rich or plain text box of the program is one of these two. Qt 6.4 ends the program (a null
// dereference in its text control) when a box is handed data that holds no format at all, which is what the X
// clipboard and selection give while no program owns them (after a login, or once the program that copied has
// quit). Whatever way data comes in (any paste key, a context menu, the middle button, a drop, a call from the
// program), Qt hands it to insertFromMimeData, and so through here: empty data puts in nothing and is not
// offered (Paste disabled, a drop refused); other data goes in as Qt puts it.
class RichTextBox : public QTextEdit
{
public:
    using QTextEdit::QTextEdit;

    // Whether the data holds anything a text box could take: at least one format.
    static bool holdsData(const QMimeData *data);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) final;
    // Only ever with data that holds a format.
    virtual void insertData(const QMimeData &source);
};

class PlainTextBox : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) final;
};

} // namespace vl
