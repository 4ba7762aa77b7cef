#pragma once

namespace vl {

// The enabling of the Card and Show menus from the active child's state, as the menus and their toolbar
// drop-downs open.
class ICardMenuEnabling
{
public:
    virtual ~ICardMenuEnabling() = default;
    virtual void EnableMnuCard() = 0;
    // A Card sub-menu about to show: enables the family only where it shows alone (a toolbar drop-down), not
    // under the open Card menu or as a card's popup, whose opening has already done it.
    virtual void EnableMnuCardSubmenu() = 0;
    virtual void EnableMnuShow() = 0;
};

} // namespace vl
