/*
 * Checks that bytes of numbered Windows code pages decode to the right Unicode text, that
 * characters encode back to single bytes, and that charset numbers select a page.
 */
#include "platform/richtext/codepage.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>

using vl::CodePage;

TEST(CodePageTest, DecodesWindowsPages)
{
    EXPECT_EQ(CodePage(1252).decode("caf\xE9 \x80"), u"café €"_qs);
    EXPECT_EQ(CodePage(1250).decode("Dvo\xF8\xE1k"), u"Dvořák"_qs);
    EXPECT_EQ(CodePage(1251).decode("\xC4\xE0"), u"Да"_qs);
    EXPECT_EQ(CodePage(1258).decode("\xF0"), u"đ"_qs);
    // The second pair is 83 58: its trail byte is ASCII X, which must not decode as a letter.
    EXPECT_EQ(CodePage(932).decode("\x83\x65\x83X"), u"テス"_qs);
    EXPECT_TRUE(CodePage(932).isMultiByte());
    EXPECT_FALSE(CodePage(1253).isMultiByte());
}

TEST(CodePageTest, UndefinedAndCutOffBytesBecomeReplacementCharacters)
{
    EXPECT_EQ(CodePage(1252).decode("a\x81z"), u"a\uFFFDz"_qs);
    EXPECT_EQ(CodePage(936).decode("a\xD6"), u"a\uFFFD"_qs);
    // FF starts no pair in 932, so it is replaced alone and 83 65 still decodes.
    EXPECT_EQ(CodePage(932).decode("\xFF\x83\x65"), u"\uFFFDテ"_qs);
}

TEST(CodePageTest, UnknownPagesFallBackTo1252)
{
    const CodePage cp(31337);
    EXPECT_FALSE(cp.isKnown());
    EXPECT_EQ(cp.decode("\xE9"), u"é"_qs);
}

TEST(CodePageTest, EncodesSingleBytePages)
{
    const CodePage cp(1252);
    EXPECT_EQ(cp.encode(u'é'), 0xE9);
    EXPECT_EQ(cp.encode(u'€'), 0x80);
    EXPECT_EQ(cp.encode(u'A'), 'A');
    // -1 lies outside 0 to 255, so it cannot pass for an encoded byte.
    EXPECT_EQ(cp.encode(u'č'), -1);
}

TEST(CodePageTest, CharsetsMapToPages)
{
    EXPECT_EQ(CodePage::forCharset(0, 1250), 1252);
    // Charset 1 takes the caller's page, as the unmapped 99 does below; charset 0 ignores it.
    EXPECT_EQ(CodePage::forCharset(1, 1250), 1250);
    EXPECT_EQ(CodePage::forCharset(238, 1252), 1250);
    EXPECT_EQ(CodePage::forCharset(204, 1252), 1251);
    EXPECT_EQ(CodePage::forCharset(128, 1252), 932);
    EXPECT_EQ(CodePage::forCharset(136, 1252), 950);
    EXPECT_EQ(CodePage::forCharset(99, 1257), 1257);
}
