#pragma once

#include "card/ui/icardpart.h"

#include <memory>

namespace vl {

// The works panel as a part of a composer's card; nullptr for the cards of other kinds.
std::unique_ptr<ICardPart> makeWorksCardPart(ICardContext &card);

} // namespace vl
