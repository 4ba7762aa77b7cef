#pragma once

#include <exception>

namespace vl {

// Tells the user that the classification tables could not be read, and why.
void ReportClassReadFailure(const std::exception &error);

} // namespace vl
