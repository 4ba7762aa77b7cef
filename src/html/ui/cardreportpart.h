#pragma once

#include "card/ui/icardpart.h"

#include <memory>

namespace vl {

// The card's report (MakeReport): prints the panel the card shows.
std::unique_ptr<ICardPart> makeCardReportPart(ICardContext &card);

} // namespace vl
