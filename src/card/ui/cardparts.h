#pragma once

#include "card/ui/icardpart.h"

#include <memory>
#include <vector>

namespace vl {

// One part from each installed factory that has something for the card, in the factories' order.
std::vector<std::unique_ptr<ICardPart>> makeCardParts(ICardContext &card);

} // namespace vl
