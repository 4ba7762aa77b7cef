#include "attachmentstest.h"

#include "attachments/docstore.h"
#include "attachments/imagestore.h"
#include "core/catalogueschema.h"
#include "platform/database/connection.h"

#include <QImage>
#include <QTextDocument>

#include <functional>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// Pictures and documents are files named by their row's number: a data folder that two catalogues share
// must never let one catalogue's file take the place of the other's.
struct SharedFolderCase
{
    const char *name;
    QString ItemFolders::*folder;
    const char *table;
    const char *idColumn;
};

void PrintTo(const SharedFolderCase &c, std::ostream *os)
{
    *os << c.name;
}

class SharedDataFolderTest : public test::AttachmentStoreTest, public ::testing::WithParamInterface<SharedFolderCase>
{
protected:
    QString folder() const { return folders().*GetParam().folder; }
    QString file(qint64 id) const { return folder() + u'/' + QString::number(id); }
    std::optional<ImageDocRow> add(QString *error)
    {
        if (GetParam().folder == &ItemFolders::images) {
            QImage picture(4, 3, QImage::Format_RGB32);
            picture.fill(Qt::blue);
            return ImageStore(cn, folder()).add(cps, u"Cps"_s, u"New"_s, picture, error);
        }
        QTextDocument text(u"New"_s);
        return DocStore(cn, folder()).add(cps, u"Cps"_s, u"New"_s, text, error);
    }
    bool remove(qint64 id)
    {
        QString error;
        if (GetParam().folder == &ItemFolders::images)
            return ImageStore(cn, folder()).remove(id, &error);
        return DocStore(cn, folder()).remove(id, &error);
    }
    qint64 rows()
    {
        return cn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(GetParam().table))).toLongLong();
    }
    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void ownedByAnother()
    {
        writeFile(folder() + u'/' + DataFolderOwner::markerName(), "id=other\ncatalogue=/x/Other.vlb\n");
    }
};

TEST_P(SharedDataFolderTest, AFolderAnotherCatalogueOwnsTakesNothingAndLosesNothing)
{
    ownedByAnother();
    writeFile(file(1), "the other catalogue's file");
    // A row this catalogue had before the folder was claimed: its removal leaves the other's file.
    cn.exec(QStringLiteral("INSERT INTO %1 (%2, RelatedID, RelatedCat, OrderNbr) VALUES (1, ?, 'Cps', 1)")
                .arg(QLatin1String(GetParam().table), QLatin1String(GetParam().idColumn)),
            {cps});

    QString error;
    EXPECT_FALSE(add(&error));
    EXPECT_TRUE(error.contains(u"belongs to another catalogue (/x/Other.vlb)"_s)) << error.toStdString();
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(remove(1));
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(bytesOf(file(1)), "the other catalogue's file");
    EXPECT_EQ(filesIn(folder()), QStringList{u"1"_s});
}

TEST_P(SharedDataFolderTest, ANewFileNeverTakesThePlaceOfOneThatIsThere)
{
    // The folder is this catalogue's, yet a file of the next row's number is there (two files of one catalogue
    // sharing its folders, or a file left behind).
    ASSERT_TRUE(DataFolderOwner::claim(cn, folder(), nullptr));
    writeFile(file(1), "a file of that name");
    QString error;
    EXPECT_FALSE(add(&error));
    EXPECT_TRUE(error.contains(u"is there already and was not replaced"_s)) << error.toStdString();
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(bytesOf(file(1)), "a file of that name");
    EXPECT_EQ(filesIn(folder()), QStringList{u"1"_s});
}

TEST_P(SharedDataFolderTest, TheFirstWriteClaimsTheFolderAndASecondCatalogueIsRefused)
{
    QString error;
    const auto first = add(&error);
    ASSERT_TRUE(first) << error.toStdString();
    const QByteArray kept = bytesOf(file(first->ID));

    // A second catalogue with the same data folder, as the old recipe left them: its row 1 would be the
    // first catalogue's file 1.
    const QString second = programFile(u"Second.vlb"_s);
    CatalogueSchema::createCatalogue(second, programFile(u"WKeys.dat"_s));
    Connection other;
    other.open(second);
    const std::optional<ImageDocRow> refused =
        GetParam().folder == &ItemFolders::images
            ? ImageStore(other, folder()).add(cps, u"Cps"_s, u"Theirs"_s, QImage(2, 2, QImage::Format_RGB32), &error)
            : DocStore(other, folder()).add(cps, u"Cps"_s, u"Theirs"_s, QTextDocument(), &error);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(error.contains(u"belongs to another catalogue"_s)) << error.toStdString();
    EXPECT_EQ(bytesOf(file(first->ID)), kept);

    // The owner goes on writing there.
    EXPECT_TRUE(add(&error)) << error.toStdString();
}

// What a kill leaves of adds (a file held for a row whose commit never came or whose rename never came, one that never
// got a number) blocks no later add: the next add of that number takes its place, and the start names the file of a
// committed row and removes the others. Another catalogue's files and a link stay.
TEST_P(SharedDataFolderTest, WhatAKilledAddLeftIsSettled)
{
    ASSERT_TRUE(DataFolderOwner::claim(cn, folder(), nullptr));
    QString error;
    ASSERT_TRUE(add(&error)) << error.toStdString();
    // Held for number 2, whose row a kill rolled back: the next add takes number 2 all the same.
    writeFile(DataFolderOwner::heldName(cn, file(2)), "killed before its commit");
    const auto second = add(&error);
    ASSERT_TRUE(second) << error.toStdString();
    EXPECT_EQ(second->ID, 2);
    EXPECT_EQ(filesIn(folder()), (QStringList{u"1"_s, u"2"_s}));

    // Row 3 committed and its file still held; number 4 held without a row; an add that never got a number.
    cn.exec(QStringLiteral("INSERT INTO %1 (%2, RelatedID, RelatedCat, OrderNbr) VALUES (3, ?, 'Cps', 3)")
                .arg(QLatin1String(GetParam().table), QLatin1String(GetParam().idColumn)),
            {cps});
    writeFile(DataFolderOwner::heldName(cn, file(3)), "committed, not yet renamed");
    writeFile(DataFolderOwner::heldName(cn, file(4)), "killed before its commit");
    writeFile(DataFolderOwner::newFileIn(cn, folder()), "killed while written");
    const QString othersHeld = file(5) + u".0123456789abcdef0123456789abcdef.adding"_s;
    writeFile(othersHeld, "another catalogue's");
    const QString link = DataFolderOwner::heldName(cn, file(6));
    ASSERT_TRUE(QFile::link(file(1), link));

    DataFolderOwner::settleHeldFiles(cn, folder(), QLatin1String(GetParam().table), QLatin1String(GetParam().idColumn));
    EXPECT_EQ(bytesOf(file(3)), "committed, not yet renamed");
    QStringList expected{u"1"_s, u"2"_s, u"3"_s, QFileInfo(othersHeld).fileName(), QFileInfo(link).fileName()};
    expected.sort();
    QStringList now = filesIn(folder());
    now.sort();
    EXPECT_EQ(now, expected);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(othersHeld), "another catalogue's");
}

INSTANTIATE_TEST_SUITE_P(Stores, SharedDataFolderTest,
                         ::testing::Values(SharedFolderCase{"pictures", &ItemFolders::images, "Images", "ImageID"},
                                           SharedFolderCase{"documents", &ItemFolders::documents, "Cards", "CardID"}),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

} // namespace
