#pragma once

namespace vl {

class cProgressBar;

// What the toolbox pane asks of the window it sits in: the shared progress bar and a close once a long
// command has ended.
class IToolboxFrame
{
public:
    virtual ~IToolboxFrame() = default;
    virtual cProgressBar *MainProgressBar() const = 0;
    virtual void setProgressHolderVisible(bool visible) = 0;
    // Closes the window as its close box does.
    virtual void requestClose() = 0;
};

} // namespace vl
