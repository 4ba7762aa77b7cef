// Class1: hands out the library's pictures by resource id. It keeps no state; every call is one lookup in
// the resource table and, for pictures, one decode into memory the caller then owns.

#include "vlrntres.h"

#include "dibdecoder.h"
#include "resourcetable.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace vlrntres {

namespace {

// Frees only the pixels; the structure belongs to the caller. Clearing the pointer makes a second
// call harmless, since free() accepts null.
void releasePicture(VlrntResPicture *picture)
{
    if (!picture)
        return;
    std::free(picture->pixels);
    picture->pixels = nullptr;
    picture->width = picture->height = picture->hotSpotX = picture->hotSpotY = 0;
}

void releaseBytes(VlrntResBytes *bytes)
{
    if (!bytes)
        return;
    std::free(bytes->data);
    bytes->data = nullptr;
    bytes->size = 0;
}

// Sets the release function even in an empty result, so a caller can release the picture after a
// failed load too.
void emptyPicture(VlrntResPicture *out)
{
    *out = VlrntResPicture{0, 0, 0, 0, nullptr, &releasePicture};
}

// Copies the pixels into malloc memory, which matches the free() in releasePicture and outlives
// the decoder's buffer. A picture of 32 by 32 takes 4096 bytes. On failure, out keeps its empty
// state.
int handOut(const DecodedPicture &pic, VlrntResPicture *out)
{
    const std::size_t bytes = pic.pixels.size() * sizeof(std::uint32_t);
    auto *pixels = static_cast<std::uint32_t *>(std::malloc(bytes));
    if (!pixels)
        return VLRNTRES_E_OUT_OF_MEMORY;
    std::memcpy(pixels, pic.pixels.data(), bytes);
    *out = VlrntResPicture{pic.width, pic.height, pic.hotSpotX, pic.hotSpotY, pixels, &releasePicture};
    return VLRNTRES_OK;
}

using Decoder = bool (*)(const unsigned char *, std::size_t, DecodedPicture &);

// Shared path of bitmaps and cursors. out is checked and emptied first, so every later error
// leaves a valid empty picture.
int loadPicture(ResourceKind kind, Decoder decode, VlrntResClass1 *self, std::int16_t id, VlrntResPicture *out)
{
    if (!out)
        return VLRNTRES_E_INVALID_ARG;
    emptyPicture(out);
    if (!self)
        return VLRNTRES_E_INVALID_ARG;
    const ResourceData res = findResource(kind, id);
    if (!res.found())
        return VLRNTRES_E_NOT_FOUND;
    // Decoding can allocate; a failed allocation becomes a return code here and does not leave
    // through the function table.
    try {
        DecodedPicture pic;
        if (!decode(res.data, res.size, pic))
            return VLRNTRES_E_BAD_DATA;
        return handOut(pic, out);
    } catch (const std::bad_alloc &) {
        return VLRNTRES_E_OUT_OF_MEMORY;
    }
}

int getDllResBitmap(VlrntResClass1 *self, std::int16_t id, VlrntResPicture *out)
{
    return loadPicture(ResourceKind::Bitmap, &DibDecoder::decodeBitmap, self, id, out);
}

int getDllResCursor(VlrntResClass1 *self, std::int16_t id, VlrntResPicture *out)
{
    return loadPicture(ResourceKind::Cursor, &DibDecoder::decodeCursor, self, id, out);
}

// Hands over a copy of the resource bytes undecoded. Despite the name it writes no file, and the
// destination is ignored.
int gifToFile(VlrntResClass1 *self, std::int16_t id, const char * /*dest*/, VlrntResBytes *out)
{
    if (!out)
        return VLRNTRES_E_INVALID_ARG;
    *out = VlrntResBytes{nullptr, 0, &releaseBytes};
    if (!self)
        return VLRNTRES_E_INVALID_ARG;
    const ResourceData res = findResource(ResourceKind::Custom, id);
    if (!res.found())
        return VLRNTRES_E_NOT_FOUND;
    auto *data = static_cast<std::uint8_t *>(std::malloc(res.size));
    if (!data)
        return VLRNTRES_E_OUT_OF_MEMORY;
    std::memcpy(data, res.data, res.size);
    *out = VlrntResBytes{data, res.size, &releaseBytes};
    return VLRNTRES_OK;
}

// Filled by position, so the order must match the table's declaration. All instances share it.
constexpr VlrntResClass1Vtbl class1Vtbl = {&getDllResBitmap, &getDllResCursor, &gifToFile};

} // namespace

} // namespace vlrntres

// Gives null when memory runs out, as nothrow new does; the instance must go back through
// vlrntres_destroy_class1, which accepts null.
VlrntResClass1 *vlrntres_create_class1(void)
{
    return new (std::nothrow) VlrntResClass1{&vlrntres::class1Vtbl};
}

void vlrntres_destroy_class1(VlrntResClass1 *instance)
{
    delete instance;
}
