#pragma once

#include <exception>

namespace vl {

// Tells the user that a save did not happen and why. Editors call it and stay open.
void ReportSaveFailure(const std::exception &error);

} // namespace vl
