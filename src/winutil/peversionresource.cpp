/*
 * Finds the version resource in the bytes of a Windows executable and reads single values out of
 * it. versionResource walks the headers, the section table and the three-level resource tree and
 * returns a copy of the raw block. That copy is the input for queryValue and queryText, which
 * follow a backslash-separated path through nested blocks. Reads of numbers go through Reader,
 * which checks bounds, so damaged or truncated input ends in an empty result.
 */
#include "winutil/peversionresource.h"

namespace vl::pe {

namespace {

// Little-endian reads that give nullopt when the bytes are not there. It holds a view, so the data
// must outlive it.
class Reader
{
public:
    explicit Reader(QByteArrayView data) : m_data(data) {}

    bool has(qint64 offset, qint64 length) const
    {
        // Subtracting after the offset check avoids the overflow that offset + length could cause.
        return offset >= 0 && length >= 0 && offset <= m_data.size() && length <= m_data.size() - offset;
    }
    std::optional<quint16> u16(qint64 o) const
    {
        if (!has(o, 2))
            return std::nullopt;
        const auto *p = reinterpret_cast<const uchar *>(m_data.data() + o);
        return quint16(p[0] | (p[1] << 8));
    }
    std::optional<quint32> u32(qint64 o) const
    {
        if (!has(o, 4))
            return std::nullopt;
        const auto *p = reinterpret_cast<const uchar *>(m_data.data() + o);
        return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
    }
    QByteArrayView view() const { return m_data; }

private:
    QByteArrayView m_data;
};

struct Section
{
    quint32 va = 0;
    quint32 virtualSize = 0;
    quint32 rawSize = 0;
    quint32 rawOffset = 0;
};

constexpr quint32 RtVersion = 16;
// These limits bound the loops and the copy, whatever counts and sizes the input claims.
constexpr int MaxSections = 96;
constexpr int MaxEntries = 4096;
constexpr qint64 MaxVersionSize = 1 << 20;

// File offset of length bytes at a relative virtual address, when they lie in one section's file data.
std::optional<qint64> fileOffset(const Reader &r, const QList<Section> &sections, quint32 rva, quint32 length)
{
    for (const Section &s : sections) {
        // Takes the larger size, so an address counts as belonging to the section even when one of
        // the two fields is small; the raw size is tested separately below.
        const quint64 span = std::max(s.virtualSize, s.rawSize);
        if (rva < s.va || quint64(rva) >= quint64(s.va) + span)
            continue;
        // With va 0x1000 and rawOffset 0x400, address 0x1010 gives delta 0x10 and file offset
        // 0x410. The 64-bit delta keeps delta + length from wrapping.
        const quint64 delta = rva - s.va;
        if (delta + length > s.rawSize)
            return std::nullopt;
        const qint64 offset = qint64(s.rawOffset) + qint64(delta);
        if (!r.has(offset, length))
            return std::nullopt;
        return offset;
    }
    return std::nullopt;
}

// The entry of a resource directory with the given id, or its first entry for id 0xFFFFFFFF.
std::optional<quint32> directoryEntry(const Reader &r, qint64 root, qint64 dir, quint32 id)
{
    const auto named = r.u16(dir + 12);
    const auto ids = r.u16(dir + 14);
    if (!named || !ids)
        return std::nullopt;
    // Named entries come first, then numbered ones, in a single array of 8-byte records after the
    // 16-byte header.
    const int count = std::min(int(*named) + int(*ids), MaxEntries);
    for (int i = 0; i < count; ++i) {
        const qint64 e = dir + 16 + qint64(i) * 8;
        const auto name = r.u32(e);
        const auto target = r.u32(e + 4);
        if (!name || !target)
            return std::nullopt;
        // A set high bit means the field points to a name, so such an entry cannot match a numeric
        // id.
        if (id == 0xFFFFFFFFu || (!(*name & 0x80000000u) && *name == id))
            return *target;
    }
    Q_UNUSED(root)
    return std::nullopt;
}

struct Block
{
    qint64 start = 0; // offset of the block
    qint64 end = 0;   // offset after the block
    QString key;
    qint64 valueStart = 0;
    qint64 valueSize = 0;
    qint64 childrenStart = 0;
};

// Rounds up to a multiple of four: 5 becomes 8, 8 stays 8.
qint64 align4(qint64 v)
{
    return (v + 3) & ~qint64(3);
}

// A block is three 16-bit fields (length, value length, type), a zero-terminated UTF-16 key, the
// value, then child blocks. The limit is the end of the enclosing block, so a child cannot reach
// beyond its parent.
std::optional<Block> readBlock(const Reader &r, qint64 o, qint64 limit)
{
    const auto length = r.u16(o);
    const auto valueLength = r.u16(o + 2);
    const auto type = r.u16(o + 4);
    if (!length || !valueLength || !type || *length < 6 || o + *length > limit)
        return std::nullopt;
    Block b;
    b.start = o;
    b.end = o + *length;
    qint64 p = o + 6;
    for (;;) {
        const auto c = r.u16(p);
        if (!c || p + 2 > b.end)
            return std::nullopt;
        p += 2;
        if (*c == 0)
            break;
        b.key += QChar(*c);
    }
    // Padding follows the key: for a block at 0 with key "a", the terminator ends at 10 and the
    // value starts at 12.
    b.valueStart = align4(p);
    // Type 1 is text, whose length counts 16-bit characters; otherwise it counts bytes.
    b.valueSize = *type == 1 ? qint64(*valueLength) * 2 : qint64(*valueLength);
    // Rounding up can step past the end of a block that has no value.
    if (b.valueStart > b.end)
        b.valueStart = b.end;
    // A value that claims more than its block holds is cut to the block.
    b.valueSize = std::min(b.valueSize, b.end - b.valueStart);
    b.childrenStart = std::min(align4(b.valueStart + b.valueSize), b.end);
    return b;
}

// Walks the siblings in order and returns the first whose key matches, ignoring case. An
// unreadable sibling ends the search, since its length is needed to find the next.
std::optional<Block> findChild(const Reader &r, const Block &parent, const QString &key)
{
    qint64 o = parent.childrenStart;
    while (o + 6 <= parent.end) {
        auto child = readBlock(r, o, parent.end);
        if (!child)
            return std::nullopt;
        if (child->key.compare(key, Qt::CaseInsensitive) == 0)
            return child;
        // readBlock refuses lengths below 6, so the offset grows on each round and the loop ends.
        o = align4(child->end);
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> versionResource(QByteArrayView image)
{
    const Reader r(image);
    if (!r.has(0, 0x40) || image.at(0) != 'M' || image.at(1) != 'Z')
        return std::nullopt;
    const auto lfanew = r.u32(0x3C);
    // The 24 bytes are the 4-byte signature and the 20-byte COFF header read next.
    if (!lfanew || !r.has(*lfanew, 24) || image.sliced(*lfanew, 4) != QByteArrayView("PE\0\0", 4))
        return std::nullopt;
    const qint64 coff = qint64(*lfanew) + 4;
    const auto sectionCount = r.u16(coff + 2);
    const auto optSize = r.u16(coff + 16);
    if (!sectionCount || !optSize || *sectionCount > MaxSections)
        return std::nullopt;
    const qint64 opt = coff + 20;
    const auto magic = r.u16(opt);
    if (!magic)
        return std::nullopt;
    qint64 countAt = 0;
    qint64 dirsAt = 0;
    // PE32 and PE32+ differ in the width of some fields, which moves the data directories by 16
    // bytes.
    if (*magic == 0x10b) {
        countAt = opt + 92;
        dirsAt = opt + 96;
    } else if (*magic == 0x20b) {
        countAt = opt + 108;
        dirsAt = opt + 112;
    } else {
        return std::nullopt;
    }
    const auto dirCount = r.u32(countAt);
    // The resource directory is entry 2, and it must lie inside the optional header.
    if (!dirCount || *dirCount < 3 || dirsAt + 3 * 8 > opt + *optSize)
        return std::nullopt;
    const auto rsrcRva = r.u32(dirsAt + 16);
    const auto rsrcSize = r.u32(dirsAt + 20);
    if (!rsrcRva || !rsrcSize || *rsrcRva == 0 || *rsrcSize < 16)
        return std::nullopt;

    QList<Section> sections;
    // The section table follows the optional header directly, with 40 bytes per section.
    const qint64 sectionTable = opt + *optSize;
    for (int i = 0; i < *sectionCount; ++i) {
        const qint64 s = sectionTable + qint64(i) * 40;
        const auto vsize = r.u32(s + 8);
        const auto va = r.u32(s + 12);
        const auto rawSize = r.u32(s + 16);
        const auto rawOffset = r.u32(s + 20);
        if (!vsize || !va || !rawSize || !rawOffset)
            return std::nullopt;
        sections.append({*va, *vsize, *rawSize, *rawOffset});
    }

    const auto root = fileOffset(r, sections, *rsrcRva, 16);
    if (!root)
        return std::nullopt;
    // Type, then name, then language: three levels, each a directory but the last.
    qint64 dir = *root;
    for (int level = 0; level < 3; ++level) {
        // Only the type is matched by id; for name and language the first entry is taken.
        const auto target = directoryEntry(r, *root, dir, level == 0 ? RtVersion : 0xFFFFFFFFu);
        if (!target)
            return std::nullopt;
        const bool isDirectory = (*target & 0x80000000u) != 0;
        // Offsets within the tree count from the resource root, and the high bit is a directory
        // flag, so it is masked out.
        const qint64 next = *root + (*target & 0x7FFFFFFFu);
        if (level < 2) {
            if (!isDirectory || !r.has(next, 16))
                return std::nullopt;
            dir = next;
        } else {
            if (isDirectory)
                return std::nullopt;
            // The leaf gives a relative virtual address, not an offset from the root, so it has to
            // pass through fileOffset.
            const auto dataRva = r.u32(next);
            const auto dataSize = r.u32(next + 4);
            if (!dataRva || !dataSize || *dataSize == 0 || *dataSize > MaxVersionSize)
                return std::nullopt;
            const auto data = fileOffset(r, sections, *dataRva, *dataSize);
            if (!data)
                return std::nullopt;
            return image.sliced(*data, *dataSize).toByteArray();
        }
    }
    return std::nullopt;
}

std::optional<QByteArray> queryValue(QByteArrayView resource, const QString &path)
{
    const Reader r(resource);
    auto block = readBlock(r, 0, resource.size());
    if (!block)
        return std::nullopt;
    // Empty parts are skipped, so a leading backslash makes no difference and "\" alone yields the
    // root block's own value.
    const QStringList keys = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString &key : keys) {
        block = findChild(r, *block, key);
        if (!block)
            return std::nullopt;
    }
    return resource.sliced(block->valueStart, block->valueSize).toByteArray();
}

// A missing value and an empty text look the same to the caller; use queryValue to tell them
// apart.
QString queryText(QByteArrayView resource, const QString &path)
{
    const auto value = queryValue(resource, path);
    if (!value || value->size() < 2)
        return {};
    QString text;
    // Joins byte pairs, low byte first, up to a zero: 41 00 42 00 00 00 gives "AB". An odd last
    // byte is ignored.
    for (qsizetype i = 0; i + 1 < value->size(); i += 2) {
        const auto c = quint16(uchar(value->at(i)) | (uchar(value->at(i + 1)) << 8));
        if (c == 0)
            break;
        text += QChar(c);
    }
    return text;
}

} // namespace vl::pe
