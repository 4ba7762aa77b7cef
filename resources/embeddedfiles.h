#pragma once

#include <cstddef>

namespace vlrntres {

// The picture files of pictures/, compiled into the library by embed.cmake.
struct EmbeddedFile
{
    const char *name;
    const unsigned char *data;
    std::size_t size;
};

extern const EmbeddedFile embeddedFiles[];
extern const std::size_t embeddedFileCount;

} // namespace vlrntres
