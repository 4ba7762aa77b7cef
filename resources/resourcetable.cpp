/*
 * Finds the bytes of an embedded picture by kind and id, in two steps: the table gives the file
 * name for the pair, and the name is then looked up among the embedded files. The result points
 * into the embedded data itself, so nothing is copied and the caller has nothing to free.
 */
#include "resourcetable.h"

#include "embeddedfiles.h"

#include <cstring>

namespace vlrntres {

namespace {

// The file name is the link to the embedded files and has to match theirs exactly, upper and lower
// case included.
struct Entry
{
    ResourceKind kind;
    std::int16_t id;
    const char *file;
};

constexpr Entry table[] = {
    {ResourceKind::Bitmap, 101, "missing.bmp"},
    {ResourceKind::Bitmap, 102, "logo.bmp"},
    {ResourceKind::Cursor, 101, "open-hand.cur"},
    {ResourceKind::Cursor, 102, "closed-hand.cur"},
    {ResourceKind::Cursor, 103, "split-left-right.cur"},
    {ResourceKind::Cursor, 104, "split-up-down.cur"},
    {ResourceKind::Cursor, 105, "link.cur"},
    {ResourceKind::Custom, 102, "Logo.gif"},
    {ResourceKind::Custom, 103, "valid-html401.gif"},
    {ResourceKind::Custom, 104, "CD.gif"},
    {ResourceKind::Custom, 105, "Cassette.gif"},
    {ResourceKind::Custom, 106, "DAT.gif"},
    {ResourceKind::Custom, 107, "DVD.gif"},
    {ResourceKind::Custom, 108, "VHS.gif"},
    {ResourceKind::Custom, 109, "Vinyl.gif"},
    {ResourceKind::Custom, 110, "PCM.gif"},
    {ResourceKind::Custom, 111, "Minidisc.gif"},
    {ResourceKind::Custom, 112, "Support.gif"},
    {ResourceKind::Custom, 113, "Heart.gif"},
    {ResourceKind::Custom, 114, "Sacd.gif"},
    {ResourceKind::Custom, 115, "BluRay.gif"},
    {ResourceKind::Custom, 116, "HdDvd.gif"},
};

} // namespace

ResourceData findResource(ResourceKind kind, std::int16_t id)
{
    for (const Entry &e : table) {
        if (e.kind != kind || e.id != id)
            continue;
        for (std::size_t i = 0; i < embeddedFileCount; ++i) {
            if (std::strcmp(embeddedFiles[i].name, e.file) == 0)
                return {embeddedFiles[i].data, embeddedFiles[i].size};
        }
        // A listed resource whose file is not embedded ends the search with null data, the same
        // answer as for an unknown id, so found() is false in both cases.
        return {};
    }
    return {};
}

} // namespace vlrntres
