#pragma once

#include <gumbo.h>
#include <string>

namespace vl {

// gumbo's tree in the form the program reads (platform/html/htmltreeformat.h), with the caps on depth, nodes,
// attributes and size, the last two measured against the page's `pageBytes`.
class HtmlTreeWriter
{
public:
    // False when the tree passes a cap; `out` then holds no tree.
    static bool write(const GumboOutput &output, std::size_t pageBytes, std::string &out);
};

} // namespace vl
