/*
 * Opens the file properties window on files made for each test and checks which pages and values
 * it shows. A test writes a file into a temporary folder, hands its path to the window through
 * UserFile and registers a script under the window's name. runModal then shows the window and the
 * script does the checking, so each test also confirms that the script ran once; otherwise its
 * checks could be skipped unnoticed.
 */
#include "attachments/ui/frmfileinfo.h"

#include "support/modalscripts.h"
#include "support/programfoldertest.h"
#include "support/widgetfinder.h"
#include "winutil/pefixture.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vl::test {
namespace {

class FileInfoTest : public ProgramFolderTest, protected WidgetFinder
{
protected:
    // The file is closed when f goes out of scope, so the bytes are on disk before the caller uses
    // the path.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QString path = dir.path() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Removes itself with its files when the test object is destroyed.
    QTemporaryDir dir;
};

TEST_F(FileInfoTest, AnAudioFileShowsTheGeneralPageOnlyAndItsBoxesChangeNothing)
{
    // The leading dot makes this a hidden file on Linux. Its 2048 bytes are exactly two units of
    // 1024, hence "2.00KB (2,048 bytes)".
    const QString path = write(QStringLiteral(".Hidden Track.flac"), QByteArray(2048, 'a'));
    // Without write permission the file counts as read-only, which the first attribute box has to
    // show.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    // Read back from the disk and not assumed, so the later comparison holds whatever the file
    // system made of the request.
    const QFileDevice::Permissions before = QFile::permissions(path);
    frmFileInfo w;
    w.UserFile = path;
    ModalScripts scripts;
    scripts.on(QStringLiteral("frmFileInfo"), [&](QDialog &d) {
        EXPECT_EQ(child<QTabWidget>(d, QStringLiteral("tabInfo"))->count(), 1);
        EXPECT_EQ(box(d, QStringLiteral("txtLocation"))->text(), dir.path() + QLatin1Char('/'));
        EXPECT_EQ(box(d, QStringLiteral("txtSize"))->text(), QStringLiteral("2.00KB (2,048 bytes)"));
        EXPECT_EQ(box(d, QStringLiteral("txtCompSize"))->text(), QStringLiteral("File is not compressed"));
        EXPECT_EQ(box(d, QStringLiteral("txtDosName"))->text(), QStringLiteral("Not available"));
        QCheckBox *readOnly = child<QCheckBox>(d, QStringLiteral("chkAttr(0)"));
        EXPECT_TRUE(readOnly->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, QStringLiteral("chkAttr(3)"))->isChecked());
        // A real click would normally clear the box. It has to stay checked, and the permissions
        // compared after the window closes must be the same too.
        QTest::mouseClick(readOnly, Qt::LeftButton);
        EXPECT_TRUE(readOnly->isChecked());
        EXPECT_TRUE(d.windowTitle().startsWith(QStringLiteral(" Properties - ")));
        snapshot(d, u"frmFileInfo-general.png"_s);
    });
    w.runModal();
    EXPECT_EQ(scripts.runs(), 1);
    EXPECT_EQ(QFile::permissions(path), before);
    // Makes the file writable again before the temporary folder is cleaned up.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(FileInfoTest, AProgramFileWithAVersionBlockShowsTheVersionPage)
{
    VersionFields fields;
    // These strings go into a version resource, which peImage wraps into a program file. The
    // company and product names have no box of their own checked here and are looked for in the
    // list.
    fields.strings = {{QStringLiteral("CompanyName"), QStringLiteral("Acme Audio")},
                      {QStringLiteral("FileDescription"), QStringLiteral("Player")},
                      {QStringLiteral("FileVersion"), QStringLiteral("1.2.0.5")},
                      {QStringLiteral("LegalCopyright"), QStringLiteral("(c) Acme")},
                      {QStringLiteral("ProductName"), QStringLiteral("Acme Player")}};
    const QString path = write(QStringLiteral("player.exe"), peImage(versionResourceOf(fields)));
    frmFileInfo w;
    w.UserFile = path;
    ModalScripts scripts;
    scripts.on(QStringLiteral("frmFileInfo"), [&](QDialog &d) {
        auto *tabs = child<QTabWidget>(d, QStringLiteral("tabInfo"));
        // Stops the script if the page is missing, since page 1 is read next. It leaves the script
        // only, not the whole test.
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(1), QStringLiteral("Version"));
        EXPECT_EQ(box(d, QStringLiteral("txtFileVer"))->text(), QStringLiteral("1.2.0.5"));
        EXPECT_EQ(box(d, QStringLiteral("txtDescription"))->text(), QStringLiteral("Player"));
        EXPECT_EQ(box(d, QStringLiteral("txtCopyright"))->text(), QStringLiteral("(c) Acme"));
        auto *list = child<QListWidget>(d, QStringLiteral("lstVerInfo"));
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        EXPECT_TRUE(names.contains(QStringLiteral("Company Name")));
        EXPECT_TRUE(names.contains(QStringLiteral("Product Name")));
        // The file version has its own box and is not repeated in the list.
        EXPECT_FALSE(names.contains(QStringLiteral("File Version")));
        // The first entry is selected from the start, so its value already shows without a click.
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_FALSE(box(d, QStringLiteral("txtVerInfo"))->text().isEmpty());
        // Brings the version page to the front for the picture.
        tabs->setCurrentIndex(1);
        snapshot(d, u"frmFileInfo-version.png"_s);
    });
    w.runModal();
    EXPECT_EQ(scripts.runs(), 1);
}

TEST_F(FileInfoTest, ADamagedProgramFileHasNoVersionPage)
{
    QByteArray image = peImage(versionResourceOf(VersionFields{}));
    // Cutting the image in half keeps the start of a program file but loses its later bytes. The
    // window must still open, with the general page alone.
    image.truncate(image.size() / 2);
    const QString path = write(QStringLiteral("broken.dll"), image);
    frmFileInfo w;
    w.UserFile = path;
    ModalScripts scripts;
    scripts.on(QStringLiteral("frmFileInfo"),
               [&](QDialog &d) { EXPECT_EQ(child<QTabWidget>(d, QStringLiteral("tabInfo"))->count(), 1); });
    w.runModal();
    EXPECT_EQ(scripts.runs(), 1);
}

} // namespace
} // namespace vl::test
