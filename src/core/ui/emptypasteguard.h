#pragma once

#include <QObject>

namespace vl {

// Qt 6.4 ends the program (a null dereference in its text control) when a text box is asked to paste data
// that holds no format at all, which is what the X clipboard gives while no program owns it (after a login,
// or once the program that copied has quit), and the X selection likewise. A paste from such an empty
// clipboard or selection into any editable rich or plain text box of the program (Ctrl+V, Shift+Insert, the
// middle button, a drop) does nothing instead. Installed once on the application object.
class EmptyPasteGuard : public QObject
{
public:
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

} // namespace vl
