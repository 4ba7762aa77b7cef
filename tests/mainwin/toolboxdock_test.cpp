#include "mainwin/toolboxdock.h"

#include <gtest/gtest.h>

using namespace vl;

namespace {

struct DropCase
{
    bool fromDocked;
    int dropLeft;
    int mainLeft;
    qint16 expected;
};

class ToolboxDrop : public ::testing::TestWithParam<DropCase>
{};

// A main window 9000 wide (inner 8880) and a floating window 3000 wide.
TEST_P(ToolboxDrop, DecidesBetweenTheEdgesAndFloating)
{
    const DropCase c = GetParam();
    EXPECT_EQ(ToolboxDropPosition(c.fromDocked, c.dropLeft, c.mainLeft, 9000, 8880, 3000), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolboxDrop,
                         ::testing::Values(DropCase{true, 99, 0, -1}, DropCase{true, 100, 0, 0},
                                           DropCase{false, 50, 0, -1}, DropCase{true, 5750, 0, 1},
                                           DropCase{false, 5750, 0, 0}, DropCase{true, 5700, 0, 0},
                                           DropCase{false, 5781, 0, 1}, DropCase{true, 3000, 0, 0},
                                           // A main window on a second screen: measured from its own edge.
                                           DropCase{true, 20050, 20000, -1}, DropCase{true, 25750, 20000, 1},
                                           DropCase{true, 23000, 20000, 0}));

} // namespace
