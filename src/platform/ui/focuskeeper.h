#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QTabWidget;

namespace vl {

// A box that does not let the focus go to another control of its window while what it holds is refused: the
// focus comes back to it once the move is done. Another window or program taking the keys, a menu or a popup
// opening, and the window's own closing take the focus as usual.
//
// The control the focus went to still acts. A button acts only when the mouse lets it go, and one that loses
// the focus while held down is let go without acting; so while a button is held the box waits, and takes the
// focus back after the button's click and whatever it did. A box hidden with its page (another tab) lets the
// focus go for real, so that the keys never go to a box that is not shown, unless keepPageOf turns its tabs
// back.
class FocusKeeper : public QObject
{
public:
    // `lets` tells whether the box's text lets the focus go; `left` runs when the focus leaves it for another
    // control with a text that does, `refused` when a move is refused.
    FocusKeeper(QWidget *box, std::function<bool()> lets, std::function<void()> left = {},
                std::function<void()> refused = {});

    // Whether the box holds the focus against a move now: it has it, or takes it back, with a refused text.
    bool keeps() const;
    // While the box keeps the focus, a change of the tabs to another page turns them back to the box's own.
    void keepPageOf(QTabWidget *tabs);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeBack();

    QPointer<QWidget> m_box;
    std::function<bool()> m_lets;
    std::function<void()> m_left;
    std::function<void()> m_refused;
    bool m_pending = false; // the focus is to come back
};

} // namespace vl
