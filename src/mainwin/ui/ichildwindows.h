#pragma once

namespace vl {

class IFormWindow;

// What the main window's parts ask of the frame about its child windows.
class IChildWindows
{
public:
    virtual ~IChildWindows() = default;
    // The child the Card, Show, Tools and Window menus act on; nullptr when there is none.
    virtual IFormWindow *activeChild() const = 0;
    // Closes every child window and every other window of the program.
    virtual void closeAllWindows() = 0;
};

} // namespace vl
