#pragma once

#include <QString>
#include <exception>

namespace vl {

// Tells the user that a save did not happen and why. Editors call it and stay open.
void ReportSaveFailure(const std::exception &error);

// Tells the user which items are still there after a delete and why; names holds one name a line.
void ReportDeleteFailure(const QString &names, const std::exception &error);

} // namespace vl
