#include "support/programfoldertest.h"

#include "works/personagefile.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vl;

namespace {

QStringList shown(const QList<PersonageLine> &lines)
{
    QStringList out;
    for (const PersonageLine &l : lines)
        out << (l.heading ? "H:" : "P:") + l.text;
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
        {"CR LF", "Aida\r\nRadames\r\n", {"P:Aida", "P:Radames"}},
        {"LF alone", "Aida\nRadames", {"P:Aida", "P:Radames"}},
        {"CR alone", "Aida\rRadames", {"P:Aida", "P:Radames"}},
        {"blanks and empty lines", "  Aida  \r\n\r\n   \r\nAmneris", {"P:Aida", "P:Amneris"}},
        {"headings", "- Act I\r\nAida\r\n  -Act II", {"H:- Act I", "P:Aida", "H:-Act II"}},
        {"control characters dropped",
         QString("Ai\x01"
                 "da\x1b\r\nR\tx"),
         {"P:Aida", "P:R x"}},
        {"nothing", "", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shown(ParsePersonageText(c.text)), c.lines) << c.what;
}

class PersonageFileTest : public test::ProgramFolderTest
{
protected:
    QString write(const QByteArray &bytes)
    {
        const QString path = programFile("pers.txt");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
};

TEST_F(PersonageFileTest, ReadsUtf8OrWindows1252)
{
    EXPECT_EQ(shown(*ReadPersonageFile(write("Ren\xc3\xa9\r\n"))), QStringList{"P:René"});
    EXPECT_EQ(shown(*ReadPersonageFile(write("Ren\xe9\r\n"))), QStringList{"P:René"});
}

TEST_F(PersonageFileTest, RefusesMissingAndOversizedFiles)
{
    QString error;
    EXPECT_FALSE(ReadPersonageFile(programFile("none.txt"), &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(ReadPersonageFile(write(QByteArray(MaxPersonageFileSize + 1, 'a')), &error));
    EXPECT_TRUE(error.contains("too large"));
    EXPECT_TRUE(ReadPersonageFile(write(QByteArray(MaxPersonageFileSize, 'a'))));
}

} // namespace
