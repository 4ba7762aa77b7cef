#include "platform/values/relocatablemembers.h"

#include <QColor>
#include <QString>
#include <gtest/gtest.h>
#include <map>

namespace {

struct MovesByBytes
{
    int id = 0;
    QString text;
    QColor color;
};

struct HoldsAMap
{
    int id = 0;
    std::map<int, int> byId; // its nodes point back at the map's own bytes
};

// The guard beside each relocatable type: it must see every member, and a member that does not move by its
// bytes must make it false.
TEST(RelocatableMembers, SeesEveryMemberAndRejectsOneThatIsNotRelocatable)
{
    static_assert(vl::relocation::memberCount<MovesByBytes>() == 3);
    static_assert(vl::hasRelocatableMembers<MovesByBytes>);
    static_assert(!vl::hasRelocatableMembers<HoldsAMap>);
    SUCCEED();
}

} // namespace
