/*
 * Drives the label editor through its window and checks what ends up in the Labels table and in
 * the logo files. A test registers its clicks with onModal, then calls AggiungiItem or
 * ModificaItem, which runs the window; a new label gives its id or 0, an edit gives true or false.
 * The later tests make a step of the save fail and compare the folders before and after, since row
 * and logo must change together or not at all. They share editWithNewLogo, whose save callback
 * lets a fault be in force around the Save click.
 */
#include "editortest.h"

#include "core/globals.h"
#include "items/cmit.h"
#include "core/itemkind.h"
#include "support/diskflushfailure.h"
#include "support/folderprints.h"
#include "support/windowinput.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMimeData>

#include <cerrno>
#include <cstring>
#include <optional>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

class LabelEditorTest : public test::EditorTest
{
protected:
    // One plain colour throughout, so the tests tell their pictures apart by size: a stored logo
    // of 30 x 20 is the one editWithNewLogo pasted.
    QImage picture(int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(QColor(200, 30, 30));
        return img;
    }
    // A folder outside the data folders, with a file of the user's in it.
    QString outside()
    {
        QString folder = programFile(u"outside"_s);
        QDir().mkpath(folder);
        QFile f(folder + u"/letter.txt"_s);
        // Written once and then left alone: prints() comes through here for each comparison, and a
        // rewrite between two of them could look like a change made by the editor.
        if (!f.exists() && f.open(QIODevice::WriteOnly))
            f.write("the user's own");
        return folder;
    }
    // Maps each path to a description of what is there. The user's folder is included so that a
    // save reaching beyond the data folders shows up as a difference.
    QMap<QString, QString> prints()
    {
        return test::FolderPrints({folders().images, folders().documents, folders().labels, outside()});
    }
    // Edit, a pasted logo, the name changed and Save, all through the editor's window; `save`, when given,
    // clicks Save itself (with what it wants around the click). Whether the editor saved.
    using SaveClick = std::function<void(const std::function<void()> &click)>;
    bool editWithNewLogo(qint32 id, const QString &name, const SaveClick &save = {})
    {
        // Registered before ModificaItem, which does not return until the window is closed. The
        // captured references therefore outlive the handler's run.
        onModal(u"frmNewLabel"_s, [&](QDialog &d) {
            QApplication::clipboard()->setImage(picture(30, 20));
            test::WindowInput::clickButton(d, u"cmdArr(1)"_s);
            test::WindowInput::typeInto(d, u"txtArr(0)"_s, name);
            // Bound to the open window, so a callback can set up a fault, click, and read the
            // fault's count before the fault goes out of scope.
            const auto click = [&d] { test::WindowInput::clickButton(d, u"cmdArr(3)"_s); };
            if (save)
                save(click);
            else
                click();
        });
        return CMIT(cn, folders()).ModificaItem(ItemKind::Label, id, {});
    }
    QString labelName(qint32 id)
    {
        return cn.scalar(u"SELECT LabelName FROM Labels WHERE LabelID = ?"_s, {id}).toString();
    }
};

} // namespace

TEST_F(LabelEditorTest, ANewLabelWithAPastedLogo)
{
    onModal(u"frmNewLabel"_s, [this](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u" Add new label"_s);
        QApplication::clipboard()->setText(u"just text"_s);
        click(d, u"cmdArr(1)"_s);
        EXPECT_TRUE(child<QLabel>(d, u"imgLabel"_s)->pixmap().isNull()) << "text on the clipboard pastes nothing";
        EXPECT_FALSE(button(d, u"cmdArr(3)"_s)->isEnabled());
        QApplication::clipboard()->setImage(picture(160, 40));
        click(d, u"cmdArr(1)"_s);
        // At 15 twips a pixel, 160 x 40 pixels are 2400 x 600 twips. Halved to 1200 x 300 they
        // come back as 80 x 20 pixels.
        QLabel *preview = child<QLabel>(d, u"imgLabel"_s);
        EXPECT_EQ(preview->size(), QSize(80, 20)) << "2400 x 600 twips show at 1200 x 300";
        EXPECT_FALSE(button(d, u"cmdArr(3)"_s)->isEnabled()) << "no name yet";
        // The blanks around the name are there to be trimmed: the row is expected to hold it
        // without them.
        type(d, u"txtArr(0)"_s, u" Deutsche Grammophon "_s);
        type(d, u"txtArr(1)"_s, u"www.dg.com"_s);
        EXPECT_TRUE(button(d, u"cmdArr(3)"_s)->isEnabled());
        snapshot(d, u"frmNewLabel.png"_s);
        click(d, u"cmdArr(3)"_s);
    });
    const qint32 id = CMIT(cn, folders()).AggiungiItem(ItemKind::Label, false);
    ASSERT_GT(id, 0);
    EXPECT_EQ(cn.scalar(u"SELECT LabelName FROM Labels WHERE LabelID = ?"_s, {id}).toString(),
              u"Deutsche Grammophon"_s);
    QImageReader logo(logoFile(id));
    EXPECT_EQ(logo.format(), "bmp");
    // The halving is for the preview alone; the file keeps the full size of the pasted picture.
    EXPECT_EQ(logo.size(), QSize(160, 40));
}

TEST_F(LabelEditorTest, AnImportedJpegIsStoredAsBitmapAndDuplicatesAreRefused)
{
    insert(u"Labels"_s, {u"LabelName"_s}, {u"Decca"_s});
    const QString jpeg = programFile(u"logo.jpg"_s);
    ASSERT_TRUE(picture(30, 30).save(jpeg, "JPG"));
    // The answer to the file dialog has to be waiting before button 0 asks for it.
    ui->answerFiles({jpeg});
    onModal(u"frmNewLabel"_s, [this](QDialog &d) {
        click(d, u"cmdArr(0)"_s);
        EXPECT_FALSE(child<QLabel>(d, u"imgLabel"_s)->pixmap().isNull());
        // Differs from the stored Decca in case alone, which still counts as a duplicate. The
        // refusal leaves the window open with its picture, so a new name is enough to save.
        type(d, u"txtArr(0)"_s, u"DECCA"_s);
        click(d, u"cmdArr(3)"_s);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(ui->messages(), QStringList{u"DECCA is already in archive!"_s});
        type(d, u"txtArr(0)"_s, u"Erato"_s);
        click(d, u"cmdArr(3)"_s);
    });
    const qint32 id = CMIT(cn, folders()).AggiungiItem(ItemKind::Label, false);
    ASSERT_GT(id, 0);
    EXPECT_EQ(QImageReader(logoFile(id)).format(), "bmp");
    ASSERT_FALSE(ui->fileRequests().isEmpty());
    EXPECT_EQ(ui->fileRequests().first().title, u"Add label image"_s);
}

TEST_F(LabelEditorTest, EditingKeepsAnUntouchedLogoAndCancelGivesNoId)
{
    const qint32 id = insert(u"Labels"_s, {u"LabelName"_s, u"LabelUrl"_s}, {u"Archiv"_s, u"archiv.de"_s});
    ASSERT_TRUE(picture(20, 20).save(logoFile(id), "BMP"));
    // Raw bytes are compared, not pictures: a logo decoded and written again could look the same
    // and still be another file.
    const QByteArray before = [&] {
        QFile f(logoFile(id));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    onModal(u"frmNewLabel"_s, [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u" Edit label"_s);
        // Save stays off until something has been changed; the new address typed below is what
        // turns it on.
        EXPECT_FALSE(button(d, u"cmdArr(3)"_s)->isEnabled());
        EXPECT_FALSE(child<QLabel>(d, u"imgLabel"_s)->pixmap().isNull());
        type(d, u"txtArr(1)"_s, u"www.archiv.de"_s);
        click(d, u"cmdArr(3)"_s);
    });
    EXPECT_TRUE(CMIT(cn, folders()).ModificaItem(ItemKind::Label, id, {}));
    EXPECT_EQ(cn.scalar(u"SELECT LabelUrl FROM Labels WHERE LabelID = ?"_s, {id}).toString(), u"www.archiv.de"_s);
    QFile f(logoFile(id));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);

    onModal(u"frmNewLabel"_s, [](QDialog &d) {
        type(d, u"txtArr(0)"_s, u"Archiv Produktion"_s);
        // Button 2 cancels: the typed name is dropped and ModificaItem gives false.
        click(d, u"cmdArr(2)"_s);
    });
    EXPECT_FALSE(CMIT(cn, folders()).ModificaItem(ItemKind::Label, id, {}));
    EXPECT_EQ(cn.scalar(u"SELECT LabelName FROM Labels WHERE LabelID = ?"_s, {id}).toString(), u"Archiv"_s);
}

TEST_F(LabelEditorTest, ALogoThatCannotBeWrittenIsReportedAndNothingStored)
{
    // The labels folder is set to the path of an ordinary file, so no logo can be created beneath
    // it.
    DataFolders.Labels = programFile(u"not-a-folder"_s);
    touch(DataFolders.Labels);
    onModal(u"frmNewLabel"_s, [this](QDialog &d) {
        QApplication::clipboard()->setImage(picture(10, 10));
        click(d, u"cmdArr(1)"_s);
        type(d, u"txtArr(0)"_s, u"Hyperion"_s);
        click(d, u"cmdArr(3)"_s);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(ui->messages().size(), 1);
        // The refused save left the window open, and AggiungiItem would go on waiting without
        // this. Closed like that, it gives 0.
        d.close();
    });
    EXPECT_EQ(CMIT(cn, folders()).AggiungiItem(ItemKind::Label, false), 0);
    EXPECT_EQ(count(u"Labels"_s), 0);
}

TEST_F(LabelEditorTest, ALogoOfTooManyPixelsIsRefusedWithItsSize)
{
    // A PNG of some kilobytes that would be a 363 MB bitmap in the labels folder.
    QImage huge(11000, 11000, QImage::Format_Mono);
    // At one bit a pixel the picture takes about 15 MB here (11000 x 11000 / 8). Its 121 million
    // pixels are what goes past the limit of 50 million.
    huge.fill(0);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(huge.save(&buffer, "PNG"));
    const QString file = programFile(u"huge.png"_s);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(png);
    // Closing writes out what is still buffered, so the editor finds a complete PNG to judge.
    out.close();
    const QString refusal =
        QStringLiteral("The picture is 11000 \u00d7 11000 pixels, more than the 50 megapixels a picture may have.");

    // The same picture offered in three ways, each expected to end in the same refusal: read from
    // a file, as PNG bytes on the clipboard, and as an image already decoded.
    const struct
    {
        const char *how;
        const char *button;
        std::function<void()> offer;
    } cases[] = {
        {"a file", "cmdArr(0)", [&] { ui->answerFiles({file}); }},
        {"encoded on the clipboard", "cmdArr(1)",
         [&] {
             // The clipboard takes ownership of the data, so it is not deleted here.
             auto *data = new QMimeData;
             data->setData(u"image/png"_s, png);
             QApplication::clipboard()->setMimeData(data);
         }},
        {"decoded on the clipboard", "cmdArr(1)", [&] { QApplication::clipboard()->setImage(huge); }},
    };
    onModal(u"frmNewLabel"_s, [&](QDialog &d) {
        // An acceptable logo goes in first, so that there is something to lose when the large ones
        // are refused. It is also the one saved at the end, at 40 x 10.
        QApplication::clipboard()->setImage(picture(40, 10));
        click(d, u"cmdArr(1)"_s);
        const QImage kept = child<QLabel>(d, u"imgLabel"_s)->pixmap().toImage();
        for (const auto &c : cases) {
            SCOPED_TRACE(c.how);
            // Drops the refusal of the case before; the comparison below expects exactly one
            // message.
            ui->clear();
            c.offer();
            click(d, QString::fromLatin1(c.button));
            EXPECT_EQ(ui->messages(), QStringList{refusal});
            EXPECT_EQ(child<QLabel>(d, u"imgLabel"_s)->pixmap().toImage(), kept) << "the logo shown stays";
        }
        type(d, u"txtArr(0)"_s, u"Harmonia"_s);
        click(d, u"cmdArr(3)"_s);
    });
    const qint32 id = CMIT(cn, folders()).AggiungiItem(ItemKind::Label, false);
    ASSERT_GT(id, 0);
    EXPECT_EQ(QImageReader(logoFile(id)).size(), QSize(40, 10));
    // The clipboard belongs to the whole application and still holds the huge picture of the last
    // case.
    QApplication::clipboard()->clear();
}

namespace {

struct LinkCase
{
    // Becomes the end of the test's name, where GoogleTest accepts letters and digits and wants no
    // two alike.
    const char *name;
    bool targetThere; // a read-only file of the user's, or nothing
};

class LabelLogoOverLinkTest : public LabelEditorTest, public ::testing::WithParamInterface<LinkCase>
{};

} // namespace

// A logo stored as a link to somewhere else is replaced as itself: what the link leads to is not the
// catalogue's, and no file is made there.
TEST_P(LabelLogoOverLinkTest, ReplacesTheLinkAndLeavesItsTargetAsItWas)
{
    const qint32 id = insert(u"Labels"_s, {u"LabelName"_s}, {u"Archiv"_s});
    const QString target = outside() + u"/archiv.bmp"_s;
    if (GetParam().targetThere) {
        ASSERT_TRUE(picture(20, 20).save(target, "BMP"));
        // With the target read-only, a save that wrote through the link would change the file or
        // fail with a message, and the checks below catch both.
        ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    // Without a target this still makes a link, one that leads nowhere; following it while writing
    // would create the file there, which the last check rules out.
    ASSERT_TRUE(QFile::link(target, logoFile(id)));
    QMap<QString, QString> before = prints();

    EXPECT_TRUE(editWithNewLogo(id, u"Archiv Produktion"_s));
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'\n').toStdString();
    EXPECT_EQ(labelName(id), u"Archiv Produktion"_s);
    QMap<QString, QString> after = prints();
    // take() also removes the logo's entry, as remove() does for the old one below. What is left,
    // the user's folder included, has to be equal.
    EXPECT_TRUE(after.take(logoFile(id)).startsWith(u"file "_s)) << "a file of its own in the link's place";
    before.remove(logoFile(id));
    EXPECT_EQ(after, before);
    EXPECT_EQ(QImageReader(logoFile(id)).size(), QSize(30, 20));
    EXPECT_EQ(QFileInfo::exists(target), GetParam().targetThere);
}

INSTANTIATE_TEST_SUITE_P(Links, LabelLogoOverLinkTest,
                         ::testing::Values(LinkCase{"ToAReadOnlyFile", true}, LinkCase{"ToNothing", false}),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

// The logo takes its place only after its row's change went in: a commit that fails leaves the old logo.
TEST_F(LabelEditorTest, ACommitThatFailsKeepsTheOldLogoAndTheRow)
{
    const qint32 id = insert(u"Labels"_s, {u"LabelName"_s}, {u"Archiv"_s});
    ASSERT_TRUE(picture(20, 20).save(logoFile(id), "BMP"));
    // Taken ahead of the edit and compared after it, so a half-written or leftover new logo in the
    // labels folder would be noticed as well as a changed old one.
    const QMap<QString, QString> before = prints();
    // Every flush fails from the moment the new logo is on the disk, so the journal's fails the commit.
    const QString labels = QFileInfo(folders().labels).canonicalFilePath();
    // Carries the count out of the callback, whose fault object is gone by the time the
    // expectation is checked. Without it the test could pass with no flush having failed.
    bool failed = false;
    EXPECT_FALSE(editWithNewLogo(id, u"Archiv Produktion"_s, [&](const std::function<void()> &click) {
        std::optional<test::DiskFlushFailure> failing;
        // The flush of the labels folder is the signal that the new logo is on the disk. It is
        // compared with the canonical path, since the same folder may be spelled in other ways.
        // The watch is declared after `failing`, which it uses, and so is destroyed before it.
        // Testing `!failing` keeps a second flush from replacing the fault and losing its count.
        const test::DiskFlushLog watch([&](const QString &folder) {
            if (folder == labels && !failing)
                failing.emplace(ENOSPC);
        });
        click();
        failed = failing && failing->failed() > 0;
    }));
    EXPECT_TRUE(failed);
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].startsWith(u"The changes could not be saved."_s)) << ui->messages()[0].toStdString();
    EXPECT_EQ(prints(), before);
    EXPECT_EQ(labelName(id), u"Archiv"_s);
}

// When the new logo cannot take its place after the commit, the row goes back to what it was and the user
// hears the system's reason.
TEST_F(LabelEditorTest, ALogoThatCannotTakeItsPlacePutsTheRowBack)
{
    // The address starts as NULL, so that putting the row back can be told from writing an empty
    // text: the last check wants NULL again.
    const qint32 id = insert(u"Labels"_s, {u"LabelName"_s, u"LabelUrl"_s}, {u"Archiv"_s, QVariant()});
    // A file cannot be renamed over a folder, so the save gets through the commit and fails at the
    // very last step.
    ASSERT_TRUE(QDir().mkdir(logoFile(id))); // a folder in the logo's place
    const QMap<QString, QString> before = prints();
    EXPECT_FALSE(editWithNewLogo(id, u"Archiv Produktion"_s));
    // The opening said already that the folder is not read as a logo.
    ASSERT_EQ(ui->messages().size(), 2) << ui->messages().join(u'|').toStdString();
    // The message at index 0 came when the window opened; this one belongs to the save.
    EXPECT_TRUE(ui->messages()[1].endsWith(u"The logo file "_s + QDir::toNativeSeparators(logoFile(id))
                                           + u" could not be written: Is a directory"_s))
        << ui->messages()[1].toStdString();
    EXPECT_EQ(prints(), before);
    EXPECT_EQ(labelName(id), u"Archiv"_s);
    EXPECT_TRUE(cn.scalar(u"SELECT LabelUrl FROM Labels WHERE LabelID = ?"_s, {id}).isNull());
}

// A new logo whose flush to disk or close fails (a share over quota reports it there), or whose write takes nothing,
// is never put in place: the old logo and the row stay, and the message gives the system's reason.
struct LogoFaultCase
{
    const char *name;
    enum class Fault { FlushFails, CloseFails, WriteTakesNothing } fault;
    int error; // the one said: of the failing call, a full disk for a write that takes nothing
};

class LabelLogoFaultTest : public LabelEditorTest, public ::testing::WithParamInterface<LogoFaultCase>
{};

// Runs once for each fault with the same edit. Row, old logo and folders must come out unchanged,
// and the single message must end with the text of the error in the case.
TEST_P(LabelLogoFaultTest, NamesTheSystemsReason)
{
    const LogoFaultCase &c = GetParam();
    const qint32 id = insert(u"Labels"_s, {u"LabelName"_s}, {u"Archiv"_s});
    ASSERT_TRUE(picture(20, 20).save(logoFile(id), "BMP"));
    const QMap<QString, QString> before = prints();
    int failed = 0;
    EXPECT_FALSE(editWithNewLogo(id, u"Archiv Produktion"_s, [&](const std::function<void()> &click) {
        using Fault = LogoFaultCase::Fault;
        // Just the fault of this case is filled in. All three end with the callback, so the
        // comparisons after it work on an undisturbed disk.
        std::optional<test::FileCloseFailure> closing;
        std::optional<test::DiskFlushFailure> flushing;
        std::optional<test::ShortWrites> cutting;
        if (c.fault == Fault::CloseFails)
            closing.emplace(folders().labels, c.error);
        else if (c.fault == Fault::FlushFails)
            flushing.emplace(c.error);
        else
            cutting.emplace(folders().labels);
        click();
        // Read while the fault is still in force. One of the three is set, so when the first two
        // are empty the last can be used without a test.
        failed = closing ? closing->failed() : flushing ? flushing->failed() : cutting->shortened();
    }));
    // A count of zero would mean that the save never met the fault and the rest proves nothing.
    EXPECT_GT(failed, 0);
    ASSERT_EQ(ui->messages().size(), 1) << ui->messages().join(u'|').toStdString();
    EXPECT_TRUE(ui->messages()[0].endsWith(u"The logo file "_s + QDir::toNativeSeparators(logoFile(id))
                                           + u" could not be written: "_s
                                           + QString::fromLocal8Bit(std::strerror(c.error))))
        << ui->messages()[0].toStdString();
    EXPECT_EQ(prints(), before);
    EXPECT_EQ(labelName(id), u"Archiv"_s);
}

// The three error codes differ, so a fixed text in the message could not satisfy every case.
INSTANTIATE_TEST_SUITE_P(Faults, LabelLogoFaultTest,
                         ::testing::Values(LogoFaultCase{"FlushFails", LogoFaultCase::Fault::FlushFails, EIO},
                                           LogoFaultCase{"CloseFails", LogoFaultCase::Fault::CloseFails, EDQUOT},
                                           LogoFaultCase{"WriteTakesNothing", LogoFaultCase::Fault::WriteTakesNothing,
                                                         ENOSPC}),
                         [](const auto &row) { return std::string(row.param.name); });
