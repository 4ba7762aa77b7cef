#pragma once

#include <QClipboard>
#include <QObject>
#include <QPoint>

#include <functional>

class QContextMenuEvent;
class QElapsedTimer;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QMimeData;
class QMouseEvent;

namespace vl {

// Qt's line edit reads the clipboard's (or the selection's) text for its context menu, a paste key and the middle
// button, and that read asks the owner up to three times: a stopped or hung owner keeps the window waiting out
// Qt's timeout each time. While this lives, every line edit (an editable combo box's too) asks once: its context
// menu, built as Qt builds it, offers Paste from the formats the owner lists, and Paste, the paste keys and the
// middle button ask for the text in one of them. A box with typing rules of its own, a menu of its own, or a class
// of the program's keeps Qt's handling.
class LineEditClipboard : public QObject
{
public:
    LineEditClipboard();
    ~LineEditClipboard() override;
    LineEditClipboard(const LineEditClipboard &) = delete;
    LineEditClipboard &operator=(const LineEditClipboard &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool paste(QLineEdit &box, const QKeyEvent &key);
    static bool middleButtonPaste(QLineEdit &box, const QMouseEvent &release);
    static bool showMenu(QLineEdit &box, const QContextMenuEvent &event);
};

// The text the clipboard (or the selection) holds, from one ask of the owner for its formats and, where they
// list text, one for the text: an owner that answers nothing is asked nothing more.
QString ClipboardTextOnce(QClipboard::Mode mode = QClipboard::Clipboard);
// The text of data another program holds (the clipboard's, a drag's), from one ask in the first text format it
// lists; QMimeData::text() asks again in another one where the first brings nothing.
QString TextOnce(const QMimeData &data);
// Whether an ask of another program, begun at `asked`, that brought nothing ran out of the time Qt waits for an
// answer rather than being answered: the program is busy or hung, and asking again would cost that time again.
bool AskRanOutOfTime(const QElapsedTimer &asked);
// How a drag's data was read from the other program. Data that came in empty is asked for once more as the drag
// goes on past where it came in, unless asking ran out of time; never at the drop: a program's drag takes the
// answers to its moves for the drop's, and told that a move was taken, it would take its text away.
struct DragRead
{
    QPoint enteredAt;
    bool ranOut = false;
    bool askedAgain = false;
    // Whether data that brought nothing is asked for again at this point of the drag.
    bool asksAgain(bool nothing, QPoint at) const { return nothing && !ranOut && !askedAgain && at != enteredAt; }
};

// The context menu Qt's line edit shows, built without reading the clipboard: Paste is offered from the formats
// the owner lists and runs `paste`. Null where only Qt can build it (right-to-left input's extras).
QMenu *LineEditMenu(QLineEdit &box, const std::function<void()> &paste);
// The clipboard's (or the selection's) text put in as Qt's paste puts it, over the selection, from one ask of the
// owner.
void PasteInto(QLineEdit &box, QClipboard::Mode mode = QClipboard::Clipboard);
// A pasted text put in over the selection as one step of Undo, apart from the typing before and after it.
void InsertPasted(QLineEdit &box, const QString &text);
// Ends the step of Undo that typing has open, the cursor and selection as they were: what goes in next is a
// step of its own.
void EndUndoStep(QLineEdit &box);
// Whether the key pastes the selection rather than the clipboard, as Qt's line edit reads it on X.
bool PastesSelection(const QKeyEvent &key);

} // namespace vl
