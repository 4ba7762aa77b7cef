#pragma once

namespace vl {

// Thrown where start-up must end the program after telling the user why; Main catches it and returns.
struct ProgramEnd
{
    int exitCode = 1;
};

} // namespace vl
