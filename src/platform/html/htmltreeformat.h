#pragma once

// What the page reader (vlhtmlread, a process of its own) writes on its standard output, and the caps it
// keeps. Plain C++: the reader links no Qt.
//
// The magic, a version byte, then the tree in document order: an element is kOpen, its tag, a count of
// attributes and each name and value, its children, kClose; a text is kText and its bytes. kEnd follows the
// root's kClose (or stands alone for a page with no root) and is the last byte. Every length and count is
// four bytes, little-endian; every string is UTF-8. Texts inside script and style are left out.

#include <cstddef>
#include <cstdint>

namespace vl {

// Past these a page is refused: deeper nesting only comes from broken or hostile pages, and costs the parser
// time for every tag (it walks its stack of open elements); the node and attribute caps bound the memory of one
// page, which an attribute costs as much as an element.
inline constexpr int kHtmlMaxDepth = 512;
inline constexpr std::ptrdiff_t kHtmlMaxNodes = 500000;
inline constexpr std::ptrdiff_t kHtmlMaxAttributes = 500000;

namespace htmltree {

inline constexpr char kMagic[4] = {'V', 'L', 'H', 'T'};
inline constexpr std::uint8_t kVersion = 1;

inline constexpr std::uint8_t kOpen = 'E';
inline constexpr std::uint8_t kText = 'T';
inline constexpr std::uint8_t kClose = 'C';
inline constexpr std::uint8_t kEnd = 'Z';

// How the reader ends when it writes no tree; a signal (an abort, a crash, its CPU limit) says the same as
// kExitBroken or kExitTooLarge.
inline constexpr int kExitRead = 0;
inline constexpr int kExitTooLarge = 3; // past a cap: depth, nodes, input or memory
inline constexpr int kExitBroken = 4;

// The tree grows with the page by a few bytes a tag or text (real pages: at most twice their size). Far more
// comes only from a page that makes the parser rebuild misnested formatting elements, attributes and all, in
// every later paragraph, or from a reader gone wrong: the reader refuses to write it, the program to read it.
inline constexpr std::size_t kTreeBytesPerPageByte = 16;
inline constexpr std::size_t kAttributeBytesPerPageByte = 8;
inline constexpr std::size_t kTreeSlackBytes = std::size_t(64) << 10;
// Whatever the page, so that a page costs the program a bounded amount of memory.
inline constexpr std::size_t kMaxTreeBytes = std::size_t(24) << 20;

constexpr std::size_t maxTreeBytes(std::size_t pageBytes)
{
    return pageBytes > (kMaxTreeBytes - kTreeSlackBytes) / kTreeBytesPerPageByte
             ? kMaxTreeBytes
             : pageBytes * kTreeBytesPerPageByte + kTreeSlackBytes;
}

// Names and values of every attribute together.
constexpr std::size_t maxAttributeBytes(std::size_t pageBytes)
{
    return pageBytes > (kMaxTreeBytes - kTreeSlackBytes) / kAttributeBytesPerPageByte
             ? kMaxTreeBytes
             : pageBytes * kAttributeBytesPerPageByte + kTreeSlackBytes;
}

// The reader's own wall clock, past the program's (which kills it first): it ends a reader whose program can
// no longer (a parent-death signal ends it sooner when the program dies).
inline constexpr unsigned kReaderWallSeconds = 6;

// Obeyed only by the reader of a test build: "abort", "crash", "hang" or "garbage" after reading the page.
inline constexpr char kTestSwitch[] = "VL_HTMLREAD_TEST";

} // namespace htmltree
} // namespace vl
