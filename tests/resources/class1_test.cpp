// The resource library loaded from a program folder, as the program loads it.

#include "core/class1.h"
#include "core/resliberror.h"
#include "support/programfoldertest.h"

#include <QBitmap>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLibraryInfo>
#include <QMap>
#include <QSet>
#include <memory>

namespace vl::test {
namespace {

// The registration tests look for the values Path and Version under this key.
const QString libraryKey = QStringLiteral("SOFTWARE\\Ardentwell\\Velloran\\VlrntRes");

// Reads a picture from the source tree, to be compared with what the built library returns. A file
// that cannot be read gives an empty array, which then fails the comparison or the size check in
// the calling test.
QByteArray pictureFile(const char *name)
{
    QFile f(QStringLiteral(VL_SOURCE_DIR "/resources/pictures/") + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Puts the low byte first: the bytes 0x96 0x00 give 150. Going through quint8 matters because char
// may be signed, and 0x96 would then spread its sign bit over the high byte. The offset is not
// checked here, so callers assert the size beforehand.
quint16 le16(const QByteArray &b, int at)
{
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

class ResourceLibraryTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // A fatal failure in SetUp() keeps the test body from running, so the tests can use lib
        // without checking it for null.
        ASSERT_TRUE(QFile::exists(libraryFile()))
            << "the build puts " << Class1::fileName() << " in the program folder";
        lib = std::make_unique<Class1>(libraryFile());
    }

    QString libraryFile() const { return programFile(Class1::fileName()); }

    std::unique_ptr<Class1> lib;
};

// A picture resource and the file it was made from.
struct PictureCase
{
    // Unique only within a kind of resource: 102 is the logo both as a bitmap and as a GIF.
    qint16 id;
    const char *file;
    int width, height;
};

class BitmapTest : public ResourceLibraryTest, public ::testing::WithParamInterface<PictureCase>
{};

TEST_P(BitmapTest, IsTheStoredTrueColourPictureAtItsSize)
{
    const PictureCase c = GetParam();
    const QPixmap pixmap = lib->GetDLLResBitmap(c.id);
    EXPECT_EQ(pixmap.size(), QSize(c.width, c.height));

    const QByteArray stored = pictureFile(c.file);
    // A BMP file begins with a 14-byte file header and commonly a 40-byte info header, 54 bytes
    // together, so a larger file has room for pixels. The bit count lies 14 bytes into the info
    // header, at offset 14 + 14 = 28.
    ASSERT_GT(stored.size(), 54);
    EXPECT_EQ(le16(stored, 28), 24) << "stored as a 24-bit bitmap";
    // Qt's own bitmap reader must see the same picture as the library hands out.
    const QImage expected = QImage::fromData(stored, "BMP").convertToFormat(QImage::Format_RGB32);
    // Without this check, two images that both failed to load would compare as equal.
    ASSERT_FALSE(expected.isNull());
    // Both sides are brought to the same format, so the comparison is about the pixels and not
    // about how each image happens to be held.
    EXPECT_EQ(pixmap.toImage().convertToFormat(QImage::Format_RGB32), expected);
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, BitmapTest,
                         ::testing::Values(PictureCase{101, "missing.bmp", 160, 240},
                                           PictureCase{102, "logo.bmp", 150, 150}));

struct CursorCase
{
    qint16 id;
    QPoint hotSpot;
};

class CursorTest : public ResourceLibraryTest, public ::testing::WithParamInterface<CursorCase>
{};

TEST_P(CursorTest, IsMonochromeWithItsHotSpot)
{
    const CursorCase c = GetParam();
    const QCursor cursor = lib->GetDLLResCursor(c.id);
    // BitmapCursor is the shape Qt reports for a cursor made from a picture; a standard shape here
    // would mean that the resource was not used.
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), c.hotSpot);
    const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    // Fatal, because the loops below read 32 by 32 pixels.
    ASSERT_EQ(image.size(), QSize(32, 32));

    QSet<QRgb> colours;
    // Fully transparent pixels count as 0 whatever colour lies under them. qRgb() gives full
    // opacity, so a half-transparent or grey pixel would add a fourth entry and fail the
    // comparison. All three entries must occur, so a cursor that is entirely black or entirely
    // transparent fails as well.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            colours.insert(qAlpha(image.pixel(x, y)) == 0 ? 0 : image.pixel(x, y));
    EXPECT_EQ(colours, (QSet<QRgb>{0, qRgb(0, 0, 0), qRgb(255, 255, 255)}))
        << "black and white drawn on a transparent ground";
}

INSTANTIATE_TEST_SUITE_P(Cursors, CursorTest,
                         ::testing::Values(CursorCase{101, {0, 0}}, CursorCase{102, {0, 0}}, CursorCase{103, {15, 15}},
                                           CursorCase{104, {15, 14}}, CursorCase{105, {13, 5}}));

TEST_F(ResourceLibraryTest, LinkCursorPointsWithTheFingertip)
{
    const QCursor cursor = lib->GetDLLResCursor(ResCursorLink);
    const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    const QPoint tip = cursor.hotSpot();
    ASSERT_EQ(tip, QPoint(13, 5));
    // The hot spot is drawn, and nothing of the cursor is above it: it is the top of the finger.
    EXPECT_EQ(qAlpha(image.pixel(tip)), 255);
    // With the tip at (13, 5) this covers rows 0 to 4 over the full width, 160 pixels, all of
    // which must be transparent.
    for (int y = 0; y < tip.y(); ++y)
        for (int x = 0; x < 32; ++x)
            EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << "pixel " << x << "," << y << " above the fingertip";
}

class GifTest : public ResourceLibraryTest, public ::testing::WithParamInterface<PictureCase>
{};

TEST_P(GifTest, IsTheStoredGifFileByteForByte)
{
    const PictureCase c = GetParam();
    const QByteArray bytes = lib->GifToFile(c.id, QString());
    EXPECT_TRUE(bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) << bytes.left(6).toStdString();
    // The six-byte signature is followed by the width at offset 6 and the height at offset 8, two
    // bytes each, so ten bytes must be there before le16() may read them.
    ASSERT_GE(bytes.size(), 10);
    EXPECT_EQ(le16(bytes, 6), c.width);
    EXPECT_EQ(le16(bytes, 8), c.height);
    EXPECT_EQ(bytes, pictureFile(c.file));
    // Matching bytes do not show that the picture is usable, so Qt's GIF reader has to decode it
    // to the expected size as well.
    const QImage image = QImage::fromData(bytes, "GIF");
    EXPECT_EQ(image.size(), QSize(c.width, c.height)) << "a complete GIF file that decodes";
}

INSTANTIATE_TEST_SUITE_P(
    Gifs, GifTest,
    ::testing::Values(PictureCase{102, "Logo.gif", 150, 150}, PictureCase{103, "valid-html401.gif", 88, 31},
                      PictureCase{104, "CD.gif", 32, 32}, PictureCase{105, "Cassette.gif", 32, 32},
                      PictureCase{106, "DAT.gif", 32, 18}, PictureCase{107, "DVD.gif", 32, 32},
                      PictureCase{108, "VHS.gif", 32, 32}, PictureCase{109, "Vinyl.gif", 32, 32},
                      PictureCase{110, "PCM.gif", 32, 32}, PictureCase{111, "Minidisc.gif", 32, 32},
                      PictureCase{112, "Support.gif", 32, 32}, PictureCase{113, "Heart.gif", 16, 16},
                      PictureCase{114, "Sacd.gif", 32, 32}, PictureCase{115, "BluRay.gif", 32, 32},
                      PictureCase{116, "HdDvd.gif", 32, 32}));

TEST_F(ResourceLibraryTest, GifDestinationIsNotUsed)
{
    // The folder "out" does not exist beforehand, so the last check shows that not even the folder
    // of the destination is created. A path inside the program folder, a Windows path and no path
    // at all must give the same bytes.
    const QString dest = programFile(QStringLiteral("out/Heart.gif"));
    const QByteArray heart = lib->GifToFile(113, dest);
    EXPECT_EQ(heart, pictureFile("Heart.gif"));
    EXPECT_EQ(heart, lib->GifToFile(113, QStringLiteral("C:\\elsewhere\\x.gif")));
    EXPECT_EQ(heart, lib->GifToFile(113));
    EXPECT_FALSE(QFileInfo::exists(dest));
    EXPECT_FALSE(QFileInfo::exists(programFile(QStringLiteral("out"))));
}

// The values index the names in PrintTo(), so a new kind needs its name at the same position there
// and a case in ask().
enum class Ask { Bitmap, Cursor, Gif };

struct MissingCase
{
    Ask ask;
    qint16 id;
};

// GoogleTest finds this function through the namespace of MissingCase and uses it to show the
// parameter, for example "GIF 117", where it would otherwise print raw bytes.
void PrintTo(const MissingCase &c, std::ostream *os)
{
    static const char *names[] = {"bitmap", "cursor", "GIF"};
    *os << names[int(c.ask)] << ' ' << c.id;
}

class MissingResourceTest : public ResourceLibraryTest, public ::testing::WithParamInterface<MissingCase>
{
protected:
    // The results are dropped on purpose: the calling test is only interested in whether the call
    // throws.
    void ask(const MissingCase &c)
    {
        switch (c.ask) {
        case Ask::Bitmap:
            lib->GetDLLResBitmap(c.id);
            break;
        case Ask::Cursor:
            lib->GetDLLResCursor(c.id);
            break;
        case Ask::Gif:
            lib->GifToFile(c.id);
            break;
        }
    }
};

TEST_P(MissingResourceTest, FailsWithAClearError)
{
    const MissingCase c = GetParam();
    try {
        ask(c);
        // Reached only when nothing was thrown. An exception of another type is not caught below
        // and is reported by GoogleTest as a failure of its own.
        FAIL() << "the call succeeded";
    } catch (const ResLibError &e) {
        EXPECT_EQ(e.code(), VLRNTRES_E_NOT_FOUND);
        // The message must name the id in decimal with its sign, so that -32768 appears as such.
        EXPECT_TRUE(e.message().contains(QString::number(c.id))) << e.message();
    }
    // The library is unharmed and goes on answering.
    EXPECT_EQ(lib->GifToFile(113), pictureFile("Heart.gif"));
}

// Ids belong to their kind: a GIF id asked as a bitmap or a cursor, a bitmap id asked as a GIF, and ids
// held by no kind at all.
INSTANTIATE_TEST_SUITE_P(KindsAreSeparate, MissingResourceTest,
                         ::testing::Values(MissingCase{Ask::Bitmap, 104}, MissingCase{Ask::Bitmap, 103},
                                           MissingCase{Ask::Bitmap, 113}, MissingCase{Ask::Bitmap, 116},
                                           MissingCase{Ask::Cursor, 106}, MissingCase{Ask::Cursor, 113},
                                           MissingCase{Ask::Gif, 101}, MissingCase{Ask::Bitmap, 0},
                                           MissingCase{Ask::Bitmap, 100}, MissingCase{Ask::Cursor, 100},
                                           MissingCase{Ask::Cursor, -1}, MissingCase{Ask::Gif, 117},
                                           MissingCase{Ask::Gif, 32767}, MissingCase{Ask::Gif, -32768}));

TEST_F(ResourceLibraryTest, BitmapErrorNamesTheKind)
{
    try {
        lib->GetDLLResBitmap(104);
        FAIL() << "bitmap 104 was found";
    } catch (const ResLibError &e) {
        // Compares the whole text, where the parameterised test above only looks for the number,
        // so the kind must be named too.
        EXPECT_EQ(e.message(), QStringLiteral("The resource library holds no bitmap 104."));
    }
}

TEST_F(ResourceLibraryTest, ProgramInstanceIsLoadedOnceFromTheProgramFolder)
{
    Class1 &first = ResLib();
    // Equal addresses show that both calls reach one shared object. It is separate from the lib of
    // the fixture, so its cursor and bitmap are checked here as well.
    EXPECT_EQ(&first, &ResLib());
    EXPECT_EQ(first.GetDLLResCursor(ResCursorLink).hotSpot(), QPoint(13, 5));
    EXPECT_EQ(first.GetDLLResBitmap(ResBitmapMissed).size(), QSize(160, 240));
}

class LibraryLoadTest : public ProgramFolderTest
{
protected:
    // Expects the constructor to throw. Failing to load carries code 0, unlike a resource that is
    // not found, and the message must begin with the fixed text followed by the path as it was
    // passed in; whatever reason comes after that is left open.
    void expectRefused(const QString &file)
    {
        try {
            Class1 lib(file);
            FAIL() << "loaded " << file;
        } catch (const ResLibError &e) {
            EXPECT_EQ(e.code(), 0);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Unable to load the resource library ") + file))
                << e.message();
        }
    }
};

TEST_F(LibraryLoadTest, MissingFileIsRefused)
{
    expectRefused(programFile(QStringLiteral("nothing/libvlrntres.so")));
}

TEST_F(LibraryLoadTest, FileThatIsNoLibraryIsRefused)
{
    QDir(programFolder()).mkdir(QStringLiteral("damaged"));
    const QString file = programFile(QStringLiteral("damaged/libvlrntres.so"));
    // The content starts with the four bytes that mark an ELF file, so a look at the marker alone
    // would not turn it away. The literal is split because a hex escape takes in every hex digit
    // that follows, and the E of ELF is one. The length is 1 + 25 = 26 bytes.
    writeFile(QStringLiteral("damaged/libvlrntres.so"), QByteArray("\x7f"
                                                                   "ELF this is not a library",
                                                                   26));
    expectRefused(file);
}

TEST_F(LibraryLoadTest, ForeignLibraryIsRefused)
{
    // Qt's GIF plugin is a real shared library without being the resource library, so the refusal
    // must come from what it lacks and not from a damaged file. An installation may not have it,
    // in which case the test is skipped.
    const QString foreign = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats/libqgif.so");
    if (!QFileInfo::exists(foreign))
        GTEST_SKIP() << "no shared library at hand that is not ours";
    expectRefused(foreign);
}

// A registry store in memory; names compare without regard to case, as in the real store. A scope can be
// made read-only, and single value names can be refused.
class FakeRegistryStore : public IRegistryStore
{
public:
    QSet<RegistryScope> readOnly;
    // Blocks setValue() only; deleting goes by readOnly alone. Unlike the stored names, these must
    // match the spelling of the caller exactly.
    QSet<QString> refusedNames;

    // A missing key or name gives nullopt, which keeps it apart from a value that is stored as an
    // empty string.
    std::optional<QString> value(RegistryScope scope, const QString &key, const QString &name) const override
    {
        const auto k = m_keys[scope].constFind(key.toLower());
        if (k == m_keys[scope].constEnd() || !k->contains(name.toLower()))
            return std::nullopt;
        return k->value(name.toLower());
    }
    bool setValue(RegistryScope scope, const QString &key, const QString &name, const QString &value) override
    {
        if (readOnly.contains(scope) || refusedNames.contains(name))
            return false;
        // Creates the key when it does not exist yet; there is no separate step for that.
        m_keys[scope][key.toLower()][name.toLower()] = value;
        return true;
    }
    bool deleteValue(RegistryScope scope, const QString &key, const QString &name) override
    {
        if (readOnly.contains(scope))
            return false;
        auto k = m_keys[scope].find(key.toLower());
        // False also when there was nothing to delete. Removing the last value leaves the key
        // itself in place, so keyExists() still finds it.
        return k != m_keys[scope].end() && k->remove(name.toLower()) > 0;
    }
    bool deleteKey(RegistryScope scope, const QString &key) override
    {
        // A key that does not exist gives false just like a read-only scope, so a caller that
        // treats the two differently has to ask keyExists() or find out in some other way.
        return !readOnly.contains(scope) && m_keys[scope].remove(key.toLower()) > 0;
    }
    bool keyExists(RegistryScope scope, const QString &key) const override
    {
        return m_keys[scope].contains(key.toLower());
    }
    // Keys are held as whole paths without a tree, and no subkeys are reported.
    QStringList subKeys(RegistryScope, const QString &) const override { return {}; }
    QStringList valueNames(RegistryScope scope, const QString &key) const override
    {
        // The names come back in lower case and sorted, since that is how the map holds them.
        return m_keys[scope].value(key.toLower()).keys();
    }

private:
    // Scope, then key, then value name, the last two in lower case. It is mutable so that the
    // const methods can use the operator[] that returns a reference, at the price of adding an
    // empty map for a scope not seen before. The const operator[] returns a copy, and value()
    // would then compare iterators of two different maps.
    mutable QMap<RegistryScope, QMap<QString, QMap<QString, QString>>> m_keys;
};

TEST_F(ResourceLibraryTest, RegistrationRecordsPathAndVersion)
{
    FakeRegistryStore store;
    ASSERT_TRUE(lib->registerServer(store, RegistryScope::CurrentUser));
    // The recorded path is the canonical one, with symbolic links resolved, so the expected path
    // is resolved in the same way.
    EXPECT_EQ(store.value(RegistryScope::CurrentUser, libraryKey, QStringLiteral("Path")),
              QFileInfo(libraryFile()).canonicalFilePath());
    EXPECT_EQ(store.value(RegistryScope::CurrentUser, libraryKey, QStringLiteral("Version")),
              QStringLiteral("1.0.0.0"));
    // Registering for the user must leave the machine scope alone.
    EXPECT_FALSE(store.keyExists(RegistryScope::LocalMachine, libraryKey));

    ASSERT_TRUE(lib->unregisterServer(store, RegistryScope::CurrentUser));
    EXPECT_FALSE(store.keyExists(RegistryScope::CurrentUser, libraryKey));
    EXPECT_TRUE(lib->unregisterServer(store, RegistryScope::CurrentUser)) << "nothing left to remove is no failure";
}

TEST_F(ResourceLibraryTest, RegistrationThatCannotWriteFailsAndLeavesNothing)
{
    FakeRegistryStore store;
    store.readOnly.insert(RegistryScope::LocalMachine);
    EXPECT_FALSE(lib->registerServer(store, RegistryScope::LocalMachine));
    EXPECT_FALSE(store.keyExists(RegistryScope::LocalMachine, libraryKey));

    // Here the scope can be written and only Version is refused. A Path that was already written
    // has to be taken back, so the whole key must be gone afterwards.
    store.refusedNames.insert(QStringLiteral("Version"));
    EXPECT_FALSE(lib->registerServer(store, RegistryScope::CurrentUser));
    EXPECT_FALSE(store.keyExists(RegistryScope::CurrentUser, libraryKey)) << "no path without its version";
}

TEST_F(ResourceLibraryTest, UnregistrationThatCannotWriteFails)
{
    FakeRegistryStore store;
    ASSERT_TRUE(lib->registerServer(store, RegistryScope::LocalMachine));
    // Locked only after registering, so there is something to remove. The call must report the
    // failure, and the recorded path stays.
    store.readOnly.insert(RegistryScope::LocalMachine);
    EXPECT_FALSE(lib->unregisterServer(store, RegistryScope::LocalMachine));
    EXPECT_TRUE(store.value(RegistryScope::LocalMachine, libraryKey, QStringLiteral("Path")).has_value());
}

} // namespace
} // namespace vl::test
