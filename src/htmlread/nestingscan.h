#pragma once

#include <string_view>

namespace vl {

// A quick look at the bytes before the parser's, which is slow on deep pages: true when the page surely
// nests deeper than `limit`.
bool SurelyNestsPast(std::string_view html, int limit);

} // namespace vl
