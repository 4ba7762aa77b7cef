#pragma once

#include <cctype>
#include <string>

namespace vl::test {

// A parameter text as a test name: what gtest does not accept becomes "_".
inline std::string testName(std::string s)
{
    for (char &c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return s;
}

} // namespace vl::test
