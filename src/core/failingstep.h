#pragma once

#include <exception>
#include <utility>

namespace vl {

// Runs one step of a load, layout or refresh that goes on past a failure: a step that throws is skipped and
// the next one runs. Only for steps whose failure leaves nothing half done that a later step relies on.
template <typename Step>
void skipFailingStep(Step &&step)
{
    try {
        std::forward<Step>(step)();
    } catch (const std::exception &) {
    }
}

} // namespace vl
