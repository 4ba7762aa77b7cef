/*
 * Checks that a picture's row in the Images table and its bitmap file in the images folder change
 * together or not at all. Each call goes through a newly made ImageStore, so what carries over
 * between calls lies in the shared connection and the folder. Several tests let a database write
 * fail on purpose and then compare rows and files with what was there before. The later tests need
 * no rows: they feed written files to the picture reader, and step through an in-memory list of
 * rows.
 */
#include "attachmentstest.h"

#include "attachments/imagestore.h"
#include "platform/files/savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// One flat colour, so a single pixel is enough to tell which picture a file holds.
QImage picture(int w, int h, QColor c)
{
    QImage i(w, h, QImage::Format_ARGB32);
    i.fill(c);
    return i;
}

class ImageStoreTest : public test::AttachmentStoreTest
{
protected:
    ImageStore store() { return ImageStore(cn, folders().images); }
    // A failed addition is recorded with its error text and yields a default row, so the calling
    // test goes on without reading an empty optional.
    ImageDocRow add(const QString &title, QColor c = Qt::red)
    {
        QString error;
        auto row = store().add(cps, u"Cps"_s, title, picture(4, 3, c), &error);
        EXPECT_TRUE(row) << error.toStdString();
        return row.value_or(ImageDocRow{});
    }
    // The numbers come in the order rows() returns them, so a comparison checks both the sorting
    // and the values.
    QList<qint64> orders()
    {
        QList<qint64> out;
        for (const ImageDocRow &r : store().rows(cps, u"Cps"_s))
            out << r.OrderNbr;
        return out;
    }
};

TEST_F(ImageStoreTest, ANewPictureIsA24BitBitmapNamedByItsIdAfterTheOwnersHighestNumber)
{
    const ImageDocRow a = add(u"Portrait"_s);
    EXPECT_EQ(a.OrderNbr, 1);
    QImageReader reader(store().fileOf(a.ID));
    EXPECT_EQ(reader.format(), "bmp");
    const QByteArray bytes = bytesOf(store().fileOf(a.ID));
    // Guards the index below: byte 28 lies 14 bytes into the info header, which itself follows the
    // 14-byte file header. The picture handed in was 32-bit, so 24 shows that it was converted.
    ASSERT_GT(bytes.size(), 30);
    EXPECT_EQ(quint8(bytes[28]), 24) << "bits per pixel";
    EXPECT_EQ(reader.read().pixelColor(0, 0), QColor(Qt::red));

    add(u"Second"_s);
    const ImageDocRow third = add(u"Third"_s);
    EXPECT_EQ(orders(), (QList<qint64>{1, 2, 3}));
    // Removing the second and adding again no longer repeats the number 3.
    ASSERT_TRUE(store().remove(store().rows(cps, u"Cps"_s)[1].ID, nullptr));
    // Two rows are left, numbered 1 and 3. Counting rows would give 3 again; the highest number
    // plus one gives 4.
    EXPECT_EQ(add(u"Fourth"_s).OrderNbr, 4);
    // Removal does not renumber, so the gap at 2 stays.
    EXPECT_EQ(orders(), (QList<qint64>{1, 3, 4}));
    (void)third;
    // Only pictures and no leftovers of the temporary names.
    EXPECT_EQ(filesIn(folders().images).size(), 3);
}

TEST_F(ImageStoreTest, TitlesAreStoredAsTypedWithoutControlCharacters)
{
    // The second case shows three effects: outer blanks go, and the newline and the tab each
    // become one blank.
    const struct
    {
        const char *typed;
        const char *stored;
    } cases[] = {
        {"Verdi's \"Aida\" & Co", "Verdi's \"Aida\" & Co"}, {"  line\none\ttab  ", "line one tab"}, {"x", "x"}};
    for (const auto &c : cases) {
        const ImageDocRow row = add(QString::fromUtf8(c.typed));
        EXPECT_EQ(row.Title, QString::fromUtf8(c.stored));
        // Reads the column itself, because the returned row alone would not prove what was
        // written.
        EXPECT_EQ(cn.scalar(u"SELECT ImageTitle FROM Images WHERE ImageID = ?"_s, {row.ID}).toString(),
                  QString::fromUtf8(c.stored));
    }
    // An overlong title is cut, not refused: 300 characters go in and 250 remain.
    const ImageDocRow longOne = add(QString(300, u'a'));
    EXPECT_EQ(longOne.Title.size(), 250);
    ASSERT_TRUE(store().rename(longOne.ID, u"O'Brien & \"Sons\""_s, nullptr));
    EXPECT_EQ(cn.scalar(u"SELECT ImageTitle FROM Images WHERE ImageID = ?"_s, {longOne.ID}).toString(),
              u"O'Brien & \"Sons\""_s);
}

TEST_F(ImageStoreTest, AFailedAdditionLeavesNoRowAndNoFile)
{
    // Gives the comparison below a row and a file to lose, so a clean-up that deletes too much
    // would show as well.
    add(u"Kept"_s);
    const QStringList filesBefore = filesIn(folders().images);
    failOn(u"INSERT"_s, u"Images"_s);
    QString error;
    EXPECT_FALSE(store().add(cps, u"Cps"_s, u"New"_s, picture(4, 3, Qt::blue), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(count(u"Images"_s), 1);
    // Compares names, not just the count, so a file swapped for another would be noticed.
    EXPECT_EQ(filesIn(folders().images), filesBefore);
}

TEST_F(ImageStoreTest, AMissingImagesFolderStoresNothingAndSaysSo)
{
    plainFileInstead(folders().images);
    QString error;
    EXPECT_FALSE(store().add(cps, u"Cps"_s, u"New"_s, picture(4, 3, Qt::blue), &error));
    EXPECT_TRUE(error.contains(u"missing"_s)) << error.toStdString();
    EXPECT_EQ(count(u"Images"_s), 0);
}

TEST_F(ImageStoreTest, ReplacingKeepsIdAndNumberAndAFailureKeepsTheOldPictureAndTitle)
{
    add(u"First"_s);
    const ImageDocRow b = add(u"Second"_s, Qt::green);
    // The size changes too, from 4 x 3 to 5 x 5, so the new file cannot be the old one with other
    // colours.
    ASSERT_TRUE(store().replace(b.ID, u"Renewed"_s, picture(5, 5, Qt::blue), nullptr));
    auto rows = store().rows(cps, u"Cps"_s);
    EXPECT_EQ(rows[1].ID, b.ID);
    EXPECT_EQ(rows[1].OrderNbr, 2);
    EXPECT_EQ(rows[1].Title, u"Renewed"_s);
    EXPECT_EQ(QImage(store().fileOf(b.ID)).pixelColor(0, 0), QColor(Qt::blue));

    // Taken after the successful replacement: the failing one must bring back these exact bytes,
    // not the first green picture.
    const QByteArray before = bytesOf(store().fileOf(b.ID));
    failOn(u"UPDATE"_s, u"Images"_s);
    QString error;
    EXPECT_FALSE(store().replace(b.ID, u"Lost"_s, picture(2, 2, Qt::yellow), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(bytesOf(store().fileOf(b.ID)), before);
    EXPECT_EQ(store().rows(cps, u"Cps"_s)[1].Title, u"Renewed"_s);
    // Two rows, two files: neither the successful nor the failed replacement leaves an extra one
    // behind.
    EXPECT_EQ(filesIn(folders().images).size(), 2);
}

TEST_F(ImageStoreTest, RemovalDeletesTheFileOnlyAfterTheRow)
{
    const ImageDocRow a = add(u"Gone"_s);
    const ImageDocRow b = add(u"Stays"_s);
    failOn(u"DELETE"_s, u"Images"_s);
    // With the row refused, the file must still be there, or the remaining row would point at
    // nothing.
    EXPECT_FALSE(store().remove(b.ID, nullptr));
    EXPECT_TRUE(QFile::exists(store().fileOf(b.ID)));
    EXPECT_EQ(count(u"Images"_s), 2);
    // failOn left this trigger behind; while it exists the removals below would fail too.
    cn.exec(u"DROP TRIGGER fail_DELETE"_s);

    QFile::remove(store().fileOf(a.ID));
    EXPECT_TRUE(store().remove(a.ID, nullptr)) << "a file already gone is no failure";
    EXPECT_TRUE(store().remove(b.ID, nullptr));
    EXPECT_EQ(count(u"Images"_s), 0);
    EXPECT_TRUE(filesIn(folders().images).isEmpty());
}

TEST_F(ImageStoreTest, SortingWritesAllNumbersOrNone)
{
    const ImageDocRow a = add(u"A"_s), b = add(u"B"_s), c = add(u"C"_s);
    const qint32 other = addComposer(u"Rossini"_s);
    // Written straight into the table with number 7 and another owner, to be smuggled into the
    // list for sorting.
    const qint32 foreign = insert(u"Images"_s, {u"RelatedID"_s, u"RelatedCat"_s, u"OrderNbr"_s}, {other, u"Cps"_s, 7});
    // The numbers follow the list: b gets 1, a gets 2, c gets 3. The foreign row stands fourth and
    // is passed over without making the call fail.
    ASSERT_TRUE(store().sort(cps, u"Cps"_s, {b.ID, a.ID, c.ID, foreign}, nullptr));
    auto rows = store().rows(cps, u"Cps"_s);
    EXPECT_EQ(rows[0].ID, b.ID);
    EXPECT_EQ(rows[1].ID, a.ID);
    EXPECT_EQ(orders(), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(cn.scalar(u"SELECT OrderNbr FROM Images WHERE ImageID = ?"_s, {foreign}).toInt(), 7)
        << "another owner's picture keeps its number";

    // Refuses only the number 2, so c can take 1 before b is refused. Without a rollback c would
    // now share the first place.
    cn.exec(u"CREATE TRIGGER fail_second BEFORE UPDATE ON Images WHEN NEW.OrderNbr = 2 "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    EXPECT_FALSE(store().sort(cps, u"Cps"_s, {c.ID, b.ID, a.ID}, nullptr));
    EXPECT_EQ(store().rows(cps, u"Cps"_s)[0].ID, b.ID) << "the first number written was taken back";
}

TEST_F(ImageStoreTest, PicturesAreReadByContentAndBadFilesAreNamed)
{
    const QString dir = programFile(u"in"_s);
    QDir().mkpath(dir);
    // JPEG data under a .gif name: a reader going by the suffix would pick the wrong format. JPEG
    // may alter colours, so the size is compared.
    picture(6, 4, Qt::red).save(dir + u"/photo.gif"_s, "JPEG");
    EXPECT_EQ(ImageStore::readPicture(dir + u"/photo.gif"_s, nullptr).size(), QSize(6, 4));

    // The explicit length of 6 keeps the zero bytes, at which a plain C string would end.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } bad[] = {
        {"notes.bmp", "just some text"}, {"cut.bmp", QByteArray("BM\x36\x00\x00\x00", 6)}, {"empty.jpg", QByteArray()}};
    for (const auto &b : bad) {
        QFile f(dir + u"/"_s + QString::fromLatin1(b.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b.bytes);
        f.close();
        QString why;
        EXPECT_TRUE(ImageStore::readPicture(f.fileName(), &why).isNull()) << b.name;
        EXPECT_EQ(why, u"The file %1 is not a picture that can be read."_s.arg(QString::fromLatin1(b.name)));
    }
    // At one bit a pixel this picture takes only about 50 MB, so the check has to go by the size
    // at four bytes a pixel: 20000 x 20000 x 4 is 1.6 GB.
    EXPECT_FALSE(ImageStore::checkPicture(QImage(20000, 20000, QImage::Format_Mono)).isEmpty())
        << "a clipboard picture of 1.6 GB once expanded is refused";
    EXPECT_TRUE(ImageStore::checkPicture(picture(10, 10, Qt::red)).isEmpty());
}

// The header of an uncompressed 24-bit bitmap as the program writes it, then the pixel bytes given.
QByteArray bitmap(qint32 width, qint32 height, const QByteArray &pixels)
{
    // 14 bytes of file header and 40 of info header. Fields not set below stay zero, which for the
    // compression field means none.
    QByteArray b(54, '\0');
    // Writes the lowest byte first on any machine, as the format demands.
    const auto put = [&b](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, quint32(54 + pixels.size()));
    put(10, 54);
    put(14, 40);
    put(18, quint32(width));
    // A negative height passes through as its two's complement bits and marks a bitmap stored top
    // row first.
    put(22, quint32(height));
    b[26] = 1;  // planes
    b[28] = 24; // bits a pixel
    return b + pixels;
}

TEST_F(ImageStoreTest, BitmapHeadersClaimingHugeSizesAreRefusedBeforeAnyProductOverflows)
{
    const QString dir = programFile(u"in"_s);
    QDir().mkpath(dir);
    // Two billion squared is 4e18 and still fits a signed 64-bit number, but times four bytes a
    // pixel it is 1.6e19 and does not.
    const struct
    {
        const char *name;
        qint32 width, height;
    } claims[] = {
        {"square.bmp", 2'000'000'000, 2'000'000'000},
        {"top-down.bmp", 2'147'483'647, -2'147'483'647},
        {"wide.bmp", 2'147'483'647, 1},
        {"tall.bmp", 1, 2'147'483'647},
    };
    for (const auto &c : claims) {
        QFile f(dir + u"/"_s + QString::fromLatin1(c.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bitmap(c.width, c.height, QByteArray(64, '\x7f')));
        f.close();
        QString why;
        EXPECT_TRUE(ImageStore::readPicture(f.fileName(), &why).isNull()) << c.name;
        EXPECT_EQ(why, u"The file %1 is not a picture that can be read."_s.arg(QString::fromLatin1(c.name)));
    }
    // A true one of the same form is read: 2 x 2 pixels, rows of 8 bytes, bottom row first.
    QFile f(dir + u"/small.bmp"_s);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two pixels of 3 bytes make 6, filled up to 8 because bitmap rows end at a multiple of four.
    f.write(bitmap(2, 2, QByteArray("\x00\x00\xff\x00\xff\x00\0\0\xff\x00\x00\xff\xff\xff\0\0", 16)));
    f.close();
    const QImage small = ImageStore::readPicture(f.fileName(), nullptr);
    ASSERT_EQ(small.size(), QSize(2, 2));
    // QImage counts y from the top, so y = 1 is the bottom row and comes from the first 8 bytes. A
    // flipped reading would fail here.
    EXPECT_EQ(small.pixelColor(0, 1), QColor(Qt::red));
    EXPECT_EQ(small.pixelColor(1, 0), QColor(Qt::white));
}

TEST(ImageDocRowsTest, RemovingShowsTheNextRowOrTheOneBeforeTheLast)
{
    ImageDocRows rows;
    rows.assign({{1, u"a"_s, 1}, {2, u"b"_s, 2}, {3, u"c"_s, 3}});
    // assign() leaves the first row current, so this step reaches row 2.
    rows.MoveNext();
    rows.removeCurrent();
    EXPECT_EQ(rows.current()->ID, 3);
    // Row 3 is the last one, so the row before it becomes current.
    rows.removeCurrent();
    EXPECT_EQ(rows.current()->ID, 1);
    EXPECT_EQ(rows.AbsolutePosition(), 1);
    rows.removeCurrent();
    // An empty list has no current row and position 0, while positions of rows count from 1.
    EXPECT_EQ(rows.current(), nullptr);
    EXPECT_EQ(rows.AbsolutePosition(), 0);
    rows.append({9, u"z"_s, 1});
    EXPECT_FALSE(rows.MoveNext());
    EXPECT_FALSE(rows.MovePrevious());
    EXPECT_TRUE(rows.find(9));
    EXPECT_FALSE(rows.find(4));
}

} // namespace
