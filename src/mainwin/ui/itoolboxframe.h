#pragma once

namespace vl {

// What the toolbox pane asks of the window it sits in: a close once a long command has ended (a close that
// came while it ran waited for it).
class IToolboxFrame
{
public:
    virtual ~IToolboxFrame() = default;
    // Closes the window as its close box does.
    virtual void requestClose() = 0;
};

} // namespace vl
