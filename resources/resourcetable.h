#pragma once

#include <cstddef>
#include <cstdint>

namespace vlrntres {

// The three kinds of resource. An id names a resource only within its kind: bitmap 102 and GIF 102 are
// different resources, and asking one kind for an id of another finds nothing.
enum class ResourceKind { Bitmap, Cursor, Custom };

struct ResourceData
{
    const unsigned char *data = nullptr;
    std::size_t size = 0;
    bool found() const { return data != nullptr; }
};

ResourceData findResource(ResourceKind kind, std::int16_t id);

} // namespace vlrntres
