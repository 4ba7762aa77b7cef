#pragma once

#include <QClipboard>
#include <QObject>

#include <functional>

class QContextMenuEvent;
class QKeyEvent;
class QLineEdit;
class QMenu;

namespace vl {

// Qt's line edit reads the clipboard's text for its context menu and for a paste key, and that read asks the
// owner up to three times: a stopped or hung owner keeps the window waiting out Qt's timeout each time. While
// this lives, every line edit (an editable combo box's too) asks once: its context menu, built as Qt builds it,
// offers Paste from the formats the owner lists, and Paste, Ctrl+V and Shift+Insert ask for the text in one of
// them. A box with typing rules of its own, a menu of its own, or a class of the program's keeps Qt's handling,
// and so do the selection's pastes.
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
    static bool showMenu(QLineEdit &box, const QContextMenuEvent &event);
};

// The text the clipboard (or the selection) holds, from one ask of the owner for its formats and, where they
// list text, one for the text: an owner that answers nothing is asked nothing more.
QString ClipboardTextOnce(QClipboard::Mode mode = QClipboard::Clipboard);

// The context menu Qt's line edit shows, built without reading the clipboard: Paste is offered from the formats
// the owner lists and runs `paste`. Null where only Qt can build it (right-to-left input's extras).
QMenu *LineEditMenu(QLineEdit &box, const std::function<void()> &paste);
// The clipboard's text put in as Qt's paste puts it, over the selection, from one ask of the owner.
void PasteInto(QLineEdit &box);

} // namespace vl
