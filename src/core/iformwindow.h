#pragma once

#include <QString>

namespace vl {

class ICardCommandTarget;
class ICardWindow;
class IRtbSaveTarget;
class IWorkWindow;

// A loaded window of the program as launchers and refreshes see it: its name ("frmItem"), its tag (a card
// key, "12#Work" ...) and the few things they do to it.
class IFormWindow
{
public:
    virtual ~IFormWindow() = default;
    virtual QString formName() const = 0;
    virtual QString formTag() const = 0;
    virtual void bringToFront() = 0; // comes forward and turns active without changing the minimised state
    virtual bool isMinimized() const = 0;
    virtual void restoreNormal() = 0;
    virtual void setUpdatesSuspended(bool suspended) = 0;
    virtual ICardWindow *cardWindow() { return nullptr; }
    virtual IWorkWindow *workWindow() { return nullptr; }
    // What the main window's Card, Show and zoom items act on; nullptr for a window that answers none.
    virtual ICardCommandTarget *commandTarget() { return nullptr; }
    // A window that takes back the document editor's text; nullptr for the others.
    virtual IRtbSaveTarget *rtbSaveTarget() { return nullptr; }
};

} // namespace vl
