// Whose a data folder is, in the assembled program: copies that part ways, markers that cannot be read, a
// catalogue put back from an older copy, folders shared before markers existed.
#include "catalogueplacestest.h"

#include "attachments/docstore.h"
#include "core/datafolderowner.h"
#include "support/diskflushfailure.h"

#include <QTabBar>
#include <QTextDocument>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vl::test {
namespace {

// Whose a data folder is, when the program cannot tell on its own: the user is asked, and nothing of the
// user's (files, markers, settings) changes without the answer; whatever the answer, the catalogue goes on
// writing its pictures and documents where it may.
class FolderOwnershipTest : public CataloguePlacesTest
{
protected:
    static QStringList dataFolders(const QString &folder)
    {
        return {folder + u"/Velloran_Images"_s, folder + u"/Velloran_Docs"_s, folder + u"/Velloran_Labels"_s};
    }
    static QString marker(const QString &folder) { return folder + u'/' + DataFolderOwner::markerName(); }
    static bool namesId(const QString &folder, const QString &id)
    {
        return QFileInfo(marker(folder)).isFile()
            && bytesOf(marker(folder)).contains(QByteArray("\nid=" + id.toUtf8() + '\n'));
    }

    // A document of the composer, stored as the card stores one; its row, or 0 when none was added.
    qint64 addDocument(const QString &composer)
    {
        const qint32 id = Cn->scalar(u"SELECT CpsID FROM Cps WHERE CpsLname = ?"_s, {composer}).toInt();
        QTextDocument text(u"Notes on "_s + composer);
        QString why;
        const std::optional<ImageDocRow> row =
            DocStore(*Cn, DataFolders.Documents).add(id, u"Cps"_s, composer, text, &why);
        return row ? row->ID : 0;
    }
    // The program folder installed and started once, with a picture added; the catalogue's identity.
    QString installWithAPicture(const QString &folder)
    {
        install(folder);
        EXPECT_FALSE(start(folder));
        EXPECT_EQ(addPicture(u"Bach"_s, Qt::red), 1);
        QString id = DataFolderOwner::catalogueId(*Cn, false);
        stop();
        return id;
    }
    // The way out the refusal names: Tools > Settings > Folders, the same pictures folder chosen again, Yes.
    void takeImagesFolderInSettings(const QString &images)
    {
        modals->on(u"frmSettings"_s, [](QDialog &d) {
            d.findChild<QTabBar *>(u"TS"_s)->setCurrentIndex(1); // Folders
            WindowInput::clickButton(d, u"cmdFolder(0)"_s);
            WindowInput::clickButton(d, u"cmdOk"_s);
        });
        ui.answerFolder(images);
        ui.answerMessage(MsgResult::Yes);
        frame->findChild<QAction *>(u"mnuToolsSettings"_s)->trigger();
    }

    static QString refusalEnd()
    {
        return u"\nThis catalogue writes no picture, document or logo into them and deletes no file there. Choose "
               "data folders of its own in Tools > Settings > Folders."_s;
    }
    static QString questionEnd(bool many)
    {
        return u"\n\nYes: this catalogue keeps its files there. Files named by its numbers may be replaced or "
               "deleted, and Tools > Utility > Align files / records lists every other file there as an orphan file, "
               "which its Remove deletes. "
               "No: nothing is written or deleted there.\n\nUse "_s
             + (many ? u"them"_s : u"it"_s) + u" for this catalogue?"_s;
    }
};

// cp -a of a program folder whose documents folder is outside it; the copied catalogue file used as it is,
// or kept elsewhere and used through a link.
class CopiedCatalogueTest : public FolderOwnershipTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(CopiedCatalogueTest, PartsWaysAndLeavesTheOriginalsSharedFolderAlone)
{
    const bool throughLink = GetParam();
    const QString original = root.filePath(u"Velloran"_s);
    const QString shared = root.filePath(u"Shared/Velloran_Docs"_s);
    install(original);
    ASSERT_FALSE(start(original));
    stop();
    ASSERT_TRUE(QDir().mkpath(shared));
    set(original, "Documents", shared);
    ASSERT_FALSE(start(original));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    const QString originalId = DataFolderOwner::catalogueId(*Cn, false);
    ASSERT_EQ(addPicture(u"Bach"_s, Qt::red), 1);
    ASSERT_EQ(addDocument(u"Bach"_s), 1);
    stop();
    const QStringList originals = {original + u"/Velloran_Images"_s, original + u"/Velloran_Labels"_s, shared};
    const auto before = contentsOf(originals);
    ASSERT_FALSE(bytesOf(shared + u"/1"_s).isEmpty());

    // cp -a: the copy takes an identity of its own and its own folders; the shared one stays the original's.
    const QString copy = root.filePath(u"copy"_s);
    copyFolder(original, copy);
    if (throughLink) {
        const QString kept = root.filePath(u"Catalogues/Copy.vlb"_s);
        ASSERT_TRUE(QDir().mkpath(root.filePath(u"Catalogues"_s)));
        ASSERT_TRUE(QFile::rename(copy + u"/Velloran.vlb"_s, kept));
        ASSERT_TRUE(QFile::link(kept, copy + u"/Velloran.vlb"_s));
    }
    ASSERT_FALSE(start(copy));
    EXPECT_EQ(ui.messages(), QStringList{u"These data folders belong to another catalogue, "_s + original
                                         + u"/Velloran.vlb:\n"_s + shared + u"\n"_s + refusalEnd()});
    const QString copyId = DataFolderOwner::catalogueId(*Cn, false);
    EXPECT_NE(copyId, originalId);
    EXPECT_TRUE(namesId(copy + u"/Velloran_Images"_s, copyId));
    EXPECT_TRUE(namesId(copy + u"/Velloran_Labels"_s, copyId));
    ui.clear();
    deleteComposers();
    EXPECT_FALSE(QFileInfo::exists(copy + u"/Velloran_Images/1"_s)) << "the copy's own picture goes";
    EXPECT_EQ(addPicture(u"Haydn"_s, Qt::green), 2);
    EXPECT_EQ(addDocument(u"Haydn"_s), 0) << "the original's folder takes nothing";
    stop();
    EXPECT_EQ(contentsOf(originals), before);

    // The original is as it was and goes on writing there.
    ASSERT_FALSE(start(original));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    EXPECT_EQ(DataFolderOwner::catalogueId(*Cn, false), originalId);
    EXPECT_EQ(addPicture(u"Mozart"_s, Qt::blue), 2);
    EXPECT_EQ(addDocument(u"Mozart"_s), 2);
}

INSTANTIATE_TEST_SUITE_P(Copies, CopiedCatalogueTest, ::testing::Bool(), [](const auto &testInfo) {
    return std::string(testInfo.param ? "through_a_link" : "as_copied");
});

// A marker that cannot be read, answered Yes or No.
struct SpoiledMarker
{
    const char *name;
    void (*spoil)(const QString &marker, const QString &elsewhere);
};

void PrintTo(const SpoiledMarker &c, std::ostream *os)
{
    *os << c.name;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile::remove(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

const SpoiledMarker SpoiledMarkers[] = {
    {"empty", [](const QString &m, const QString &) { writeBytes(m, {}); }},
    {"garbage", [](const QString &m, const QString &) { writeBytes(m, QByteArray("\xff\xfe\x00garbage\n", 11)); }},
    // Unreadable whoever runs the test (a mode of 000 is no bar to root).
    {"unreadable",
     [](const QString &m, const QString &elsewhere) {
         QFile::remove(m);
         ASSERT_TRUE(QFile::link(elsewhere + u"/nowhere"_s, m));
     }},
    {"directory",
     [](const QString &m, const QString &) {
         QFile::remove(m);
         ASSERT_TRUE(QDir().mkdir(m));
     }},
    // Opened plainly, it would hold the start until another program writes into it.
    {"fifo",
     [](const QString &m, const QString &) {
         QFile::remove(m);
         ASSERT_EQ(::mkfifo(QFile::encodeName(m).constData(), 0600), 0);
     }},
};

class SpoiledMarkerTest : public FolderOwnershipTest,
                          public ::testing::WithParamInterface<std::tuple<SpoiledMarker, bool>>
{};

TEST_P(SpoiledMarkerTest, TheFolderIsOfferedAndChangesOnlyOnYes)
{
    const auto &[spoiled, yes] = GetParam();
    const QString folder = root.filePath(u"Velloran"_s);
    const QString images = folder + u"/Velloran_Images"_s;
    const QString id = installWithAPicture(folder);
    spoiled.spoil(marker(images), root.path());
    const auto before = contentsOf(dataFolders(folder));
    const QByteArray settings = bytesOf(folder + u"/vrc.cfg"_s);

    ui.answerMessage(yes ? MsgResult::Yes : MsgResult::No);
    ASSERT_FALSE(start(folder));
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().first(), u"The data folder "_s + images
                                         + u" may belong to another catalogue: its marker .velloran-catalogue cannot "
                                           "be read."_s
                                         + questionEnd(false));
    EXPECT_EQ(ui.unexpected(), 0);
    EXPECT_EQ(bytesOf(folder + u"/vrc.cfg"_s), settings);
    auto after = contentsOf(dataFolders(folder));
    if (yes) {
        EXPECT_EQ(ui.messages().size(), 1) << ui.messages().join(u'\n').toStdString();
        EXPECT_TRUE(namesId(images, id));
        after.remove(marker(images));
        auto others = before;
        others.remove(marker(images));
        EXPECT_EQ(after, others);
    } else {
        EXPECT_EQ(ui.messages().value(1), u"These data folders are not this catalogue's:\n"_s + images
                                              + u" may belong to another catalogue: its marker .velloran-catalogue "
                                                "cannot be read\n"_s
                                              + refusalEnd());
        EXPECT_EQ(after, before);
        ui.clear();
        EXPECT_EQ(addPicture(u"Mozart"_s, Qt::blue), 0);
        EXPECT_TRUE(ui.messages().value(0).contains(u"Tools > Settings > Folders"_s))
            << ui.messages().value(0).toStdString();
        EXPECT_EQ(contentsOf(dataFolders(folder)), before);
        // The way out the message names.
        takeImagesFolderInSettings(images);
        EXPECT_TRUE(namesId(images, id));
    }
    EXPECT_GT(addPicture(u"Haydn"_s, Qt::green), 1);
    EXPECT_GT(addDocument(u"Haydn"_s), 0);
    EXPECT_EQ(bytesOf(images + u"/1"_s), before.value(images + u"/1"_s));
}

INSTANTIATE_TEST_SUITE_P(Markers, SpoiledMarkerTest,
                         ::testing::Combine(::testing::ValuesIn(SpoiledMarkers), ::testing::Bool()),
                         [](const auto &testInfo) {
                             return std::string(std::get<0>(testInfo.param).name)
                                  + (std::get<1>(testInfo.param) ? "_yes" : "_no");
                         });

// A catalogue put back from a copy made before catalogues had an identity: its folders' markers name its
// own file under the identity it had then.
class RestoredCatalogueTest : public FolderOwnershipTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(RestoredCatalogueTest, ItsFoldersAreOfferedToItInOneQuestion)
{
    const bool yes = GetParam();
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ASSERT_FALSE(start(folder));
    ASSERT_EQ(addPicture(u"Bach"_s, Qt::red), 1);
    ASSERT_EQ(addDocument(u"Bach"_s), 1);
    stop();
    {
        Connection old;
        old.open(folder + u"/Velloran.vlb"_s);
        old.exec(u"DROP TABLE CatalogueIdentity"_s);
    }
    const auto before = contentsOf(dataFolders(folder));
    const QByteArray settings = bytesOf(folder + u"/vrc.cfg"_s);

    ui.answerMessage(yes ? MsgResult::Yes : MsgResult::No);
    ASSERT_FALSE(start(folder));
    const QString why = u" is marked for this catalogue file under an identity it no longer has (a catalogue put "
                        "back from an older copy)"_s;
    QString listed;
    for (const QString &f : dataFolders(folder))
        listed += u'\n' + f + why;
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().first(),
              u"These data folders are not marked as this catalogue's:"_s + listed + questionEnd(true));
    EXPECT_EQ(ui.unexpected(), 0);
    EXPECT_EQ(bytesOf(folder + u"/vrc.cfg"_s), settings);
    const QString id = DataFolderOwner::catalogueId(*Cn, false);
    if (yes) {
        EXPECT_EQ(ui.messages().size(), 1) << ui.messages().join(u'\n').toStdString();
        auto after = contentsOf(dataFolders(folder));
        auto others = before;
        for (const QString &f : dataFolders(folder)) {
            EXPECT_TRUE(namesId(f, id)) << f.toStdString();
            after.remove(marker(f));
            others.remove(marker(f));
        }
        EXPECT_EQ(after, others);
        EXPECT_EQ(addPicture(u"Haydn"_s, Qt::green), 2);
        EXPECT_EQ(addDocument(u"Haydn"_s), 2);
    } else {
        EXPECT_EQ(ui.messages().value(1),
                  u"These data folders are not this catalogue's:"_s + listed + u'\n' + refusalEnd());
        EXPECT_EQ(contentsOf(dataFolders(folder)), before);
        EXPECT_EQ(addPicture(u"Haydn"_s, Qt::green), 0);
        EXPECT_EQ(addDocument(u"Haydn"_s), 0);
        EXPECT_EQ(contentsOf(dataFolders(folder)), before);
        takeImagesFolderInSettings(folder + u"/Velloran_Images"_s);
        EXPECT_GT(addPicture(u"Haydn"_s, Qt::green), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, RestoredCatalogueTest, ::testing::Bool(),
                         [](const auto &testInfo) { return std::string(testInfo.param ? "yes" : "no"); });

// A's markers are gone and a second catalogue B is pointed at A's folders: B is asked, and on No it takes
// nothing of A's, not even by deleting its own rows of the same numbers.
TEST_F(FolderOwnershipTest, ASecondCatalogueOnFoldersWithoutMarkersIsAskedAndDeletesNothingOfTheirs)
{
    const QString folder = root.filePath(u"Velloran"_s);
    const QString images = folder + u"/Velloran_Images"_s;
    const QString docs = folder + u"/Velloran_Docs"_s;
    install(folder);
    ASSERT_FALSE(start(folder));
    ASSERT_EQ(addPicture(u"Bach"_s, Qt::red), 1);
    ASSERT_EQ(addDocument(u"Bach"_s), 1);
    stop();
    for (const QString &f : dataFolders(folder))
        QFile::remove(marker(f));
    const QString second = folder + u"/Second.vlb"_s;
    ASSERT_TRUE(QFile::copy(folder + u"/Velloran.empty.vlb"_s, second));
    {
        Connection b;
        b.open(second);
        b.exec(u"INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Haydn', '')"_s);
        const qint64 haydn = b.lastInsertId();
        b.exec(
            u"INSERT INTO Images (ImageID, ImageTitle, RelatedID, RelatedCat, OrderNbr) VALUES (1, 'H', ?, 'Cps', 1)"_s,
            {haydn});
        b.exec(u"INSERT INTO Cards (CardID, CardTitle, RelatedID, RelatedCat, OrderNbr) VALUES (1, 'H', ?, 'Cps', 1)"_s,
               {haydn});
    }
    set(folder, "Database", second);
    const auto before = contentsOf({images, docs});

    ui.answerMessage(MsgResult::No);
    ASSERT_FALSE(start(folder));
    const QString why = u" holds files and no marker .velloran-catalogue naming its catalogue"_s;
    const QString listed = u'\n' + images + why + u'\n' + docs + why;
    EXPECT_EQ(ui.messages(),
              QStringList({u"These data folders are not marked as this catalogue's:"_s + listed + questionEnd(true),
                           u"These data folders are not this catalogue's:"_s + listed + u'\n' + refusalEnd()}));
    EXPECT_EQ(ui.unexpected(), 0);
    EXPECT_EQ(contentsOf({images, docs}), before);
    deleteComposers();
    EXPECT_EQ(contentsOf({images, docs}), before) << "nothing of the first catalogue's is deleted";
    stop();

    // The first catalogue is asked the same, and on Yes writes there again.
    set(folder, "Database", folder + u"/Velloran.vlb"_s);
    ui.answerMessage(MsgResult::Yes);
    ASSERT_FALSE(start(folder));
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().first(),
              u"These data folders are not marked as this catalogue's:"_s + listed + questionEnd(true));
    EXPECT_EQ(contentsOf({images, docs}).size(), before.size() + 2);
    EXPECT_EQ(addPicture(u"Mozart"_s, Qt::blue), 2);
    EXPECT_EQ(addDocument(u"Mozart"_s), 2);
    EXPECT_EQ(bytesOf(images + u"/1"_s), before.value(images + u"/1"_s));
    EXPECT_EQ(bytesOf(docs + u"/1"_s), before.value(docs + u"/1"_s));
}

// A run as root on folders of a person's whose pictures marker is a link to a file of root's: claimed on Yes, the
// new marker is a plain file in the link's place, the link goes as a link, and the file it pointed to stays as it
// was.
TEST_F(FolderOwnershipTest, AMarkerLinkClaimedAsRootLeavesTheFileItNamedAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "not run as root";
    const uid_t user = 12345;
    const gid_t group = 23456;
    const gid_t shadow = 42;
    const QString folder = root.filePath(u"Velloran"_s);
    const QString images = folder + u"/Velloran_Images"_s;
    const QString id = installWithAPicture(folder);
    const QString secret = root.filePath(u"shadow"_s);
    const QByteArray secretName = QFile::encodeName(secret);
    writeBytes(secret, "root:*:20000:0:99999:7:::\n");
    ASSERT_EQ(::chown(secretName.constData(), 0, shadow), 0);
    ASSERT_EQ(::chmod(secretName.constData(), 0640), 0);
    QFile::remove(marker(images));
    ASSERT_TRUE(QFile::link(secret, marker(images)));
    ASSERT_EQ(::chown(QFile::encodeName(images).constData(), user, group), 0);

    ui.answerMessage(MsgResult::Yes);
    ASSERT_FALSE(start(folder));
    ASSERT_EQ(ui.messages().size(), 1) << ui.messages().join(u'\n').toStdString();
    EXPECT_EQ(ui.messages().first(), u"The data folder "_s + images
                                         + u" may belong to another catalogue: its marker .velloran-catalogue cannot "
                                           "be read."_s
                                         + questionEnd(false));
    EXPECT_TRUE(namesId(images, id));
    struct stat st
    {};
    ASSERT_EQ(::lstat(QFile::encodeName(marker(images)).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link went as a link";
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 0044, 0044u) << "a marker others may read: " << std::oct << (st.st_mode & 07777);
    ASSERT_EQ(::stat(secretName.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, shadow);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(bytesOf(secret), QByteArray("root:*:20000:0:99999:7:::\n"));
}

// A pictures folder without a marker whose listing the disk cuts short part-way (EIO, a failing disk or share):
// what it holds is not known, so it is neither claimed nor offered, no marker is written, and a picture added
// says it cannot be read.
TEST_F(FolderOwnershipTest, AFolderWhoseListingFailsPartWayIsNeverClaimed)
{
    const QString folder = root.filePath(u"Velloran"_s);
    const QString images = folder + u"/Velloran_Images"_s;
    install(folder);
    ASSERT_FALSE(start(folder));
    stop();
    QFile::remove(marker(images));
    for (const char *name : {"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg"})
        writeBytes(images + u'/' + QLatin1String(name), "another program's photo");
    const auto before = contentsOf({images});

    {
        FolderListFailure failing(images, EIO, 2);
        ASSERT_FALSE(start(folder));
        EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
        EXPECT_EQ(ui.unexpected(), 0);
        EXPECT_GT(failing.failed(), 0);
        EXPECT_EQ(addPicture(u"Bach"_s, Qt::red), 0);
        ASSERT_FALSE(ui.messages().isEmpty());
        EXPECT_TRUE(ui.messages().first().contains(
            u"The data folder "_s + images + u" cannot be read: Input/output error.\nNothing was written to it."_s))
            << ui.messages().first().toStdString();
    }
    EXPECT_EQ(contentsOf({images}), before);
}

// Markers of one catalogue written by older versions may name it otherwise (a bare file name): the start
// names each owner once, by its full path.
TEST_F(FolderOwnershipTest, OneOwnerIsNamedOneWay)
{
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ASSERT_FALSE(start(folder));
    const QString id = DataFolderOwner::catalogueId(*Cn, false);
    stop();
    writeBytes(marker(folder + u"/Velloran_Labels"_s), "id=" + id.toUtf8() + "\ncatalogue=Velloran.vlb\n");
    ASSERT_TRUE(QFile::copy(folder + u"/Velloran.empty.vlb"_s, folder + u"/Second.vlb"_s));
    set(folder, "Database", folder + u"/Second.vlb"_s);
    ASSERT_FALSE(start(folder));
    QString listed;
    for (const QString &f : dataFolders(folder))
        listed += f + u'\n';
    EXPECT_EQ(ui.messages(), QStringList{u"These data folders belong to another catalogue, "_s + folder
                                         + u"/Velloran.vlb:\n"_s + listed + refusalEnd()});
}

} // namespace
} // namespace vl::test
