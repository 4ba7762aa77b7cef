#pragma once

namespace vl {

// The enabling of the Card and Show menus from the active child's state, as the menus and their toolbar
// drop-downs open.
class ICardMenuEnabling
{
public:
    virtual ~ICardMenuEnabling() = default;
    virtual void EnableMnuCard() = 0;
    virtual void EnableMnuShow() = 0;
};

} // namespace vl
