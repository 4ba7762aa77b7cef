#pragma once

#include <gumbo.h>
#include <string>

namespace vl {

// gumbo's tree in the form the program reads (platform/htmltreeformat.h), with the depth and node caps.
class HtmlTreeWriter
{
public:
    // False when the tree passes a cap; `out` then holds no tree.
    static bool write(const GumboOutput &output, std::string &out);
};

} // namespace vl
