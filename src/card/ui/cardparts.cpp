#include "card/ui/cardparts.h"

#include <exception>

namespace vl {

namespace {
std::vector<CardPartFactory> &factories()
{
    static std::vector<CardPartFactory> all;
    return all;
}
} // namespace

void addCardPartFactory(CardPartFactory factory)
{
    if (factory)
        factories().push_back(std::move(factory));
}

void clearCardPartFactories()
{
    factories().clear();
}

std::vector<std::unique_ptr<ICardPart>> makeCardParts(ICardContext &card)
{
    std::vector<std::unique_ptr<ICardPart>> parts;
    for (const CardPartFactory &make : factories()) {
        try {
            if (auto part = make(card))
                parts.push_back(std::move(part));
        } catch (const std::exception &) {
            // A part that cannot be made leaves its panel empty; the card opens without it.
        }
    }
    return parts;
}

} // namespace vl
