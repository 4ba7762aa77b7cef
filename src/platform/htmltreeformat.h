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
// time for every tag (it walks its stack of open elements); the node cap bounds the memory of one page.
inline constexpr int kHtmlMaxDepth = 512;
inline constexpr std::ptrdiff_t kHtmlMaxNodes = 500000;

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

// Read by the reader alone, for tests: "abort", "crash", "hang" or "garbage" after reading the page.
inline constexpr char kTestSwitch[] = "VL_HTMLREAD_TEST";

} // namespace htmltree
} // namespace vl
