/*
 * Checks how text listing personages becomes lines, first from strings in memory and then from
 * files on disk. A helper turns the parsed lines into prefixed strings, so that one list
 * comparison covers both the text and the heading flag. The file tests write their bytes under one
 * name in the program folder, each write replacing the one before.
 */
#include "support/programfoldertest.h"

#include "works/personagefile.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

QStringList shown(const QList<PersonageLine> &lines)
{
    QStringList out;
    for (const PersonageLine &l : lines)
        out << (l.heading ? u"H:"_s : u"P:"_s) + l.text;
    return out;
}

TEST(PersonageTextTest, SplitsAtEveryLineEndTrimsAndMarksHeadings)
{
    struct Case
    {
        const char *what;
        QString text;
        QStringList lines;
    };
    const Case cases[] = {
        {"CR LF", u"Aida\r\nRadames\r\n"_s, {u"P:Aida"_s, u"P:Radames"_s}},
        {"LF alone", u"Aida\nRadames"_s, {u"P:Aida"_s, u"P:Radames"_s}},
        {"CR alone", u"Aida\rRadames"_s, {u"P:Aida"_s, u"P:Radames"_s}},
        {"blanks and empty lines", u"  Aida  \r\n\r\n   \r\nAmneris"_s, {u"P:Aida"_s, u"P:Amneris"_s}},
        {"headings", u"- Act I\r\nAida\r\n  -Act II"_s, {u"H:- Act I"_s, u"P:Aida"_s, u"H:-Act II"_s}},
        {"control characters dropped",
         u"Ai\x01"
         "da\x1b\r\nR\tx"_s,
         {u"P:Aida"_s, u"P:R x"_s}},
        {"nothing", u""_s, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shown(ParsePersonageText(c.text)), c.lines) << c.what;
}

class PersonageFileTest : public test::ProgramFolderTest
{
protected:
    QString write(const QByteArray &bytes)
    {
        QString path = programFile(u"pers.txt"_s);
        // Leaving the function closes the file and so flushes the bytes before the caller reads
        // the path.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
};

TEST_F(PersonageFileTest, ReadsUtf8OrWindows1252)
{
    // C3 A9 is é in UTF-8. A lone E9 before a line end is not valid UTF-8, so it is read as
    // Windows-1252, where it is é too.
    EXPECT_EQ(shown(*ReadPersonageFile(write("Ren\xc3\xa9\r\n"))), QStringList{u"P:René"_s});
    EXPECT_EQ(shown(*ReadPersonageFile(write("Ren\xe9\r\n"))), QStringList{u"P:René"_s});
}

TEST_F(PersonageFileTest, RefusesMissingAndOversizedFiles)
{
    QString error;
    EXPECT_FALSE(ReadPersonageFile(programFile(u"none.txt"_s), &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    // The limit is inclusive: one byte more is refused, exactly the limit is read.
    EXPECT_FALSE(ReadPersonageFile(write(QByteArray(MaxPersonageFileSize + 1, 'a')), &error));
    EXPECT_TRUE(error.contains(u"too large"_s));
    EXPECT_TRUE(ReadPersonageFile(write(QByteArray(MaxPersonageFileSize, 'a'))));
}

} // namespace
