/*
 * Drives a card's picture panel with commands and mouse events, then compares what the card shows
 * with the rows of the Images table and the files in the image folder. Picture rows and their
 * files go in before the card that is to show them is opened. Answers to file dialogs, message
 * boxes, input windows and the sort dialog are queued before the command that asks for them. Disk
 * faults and flush logging come from scoped objects that act only while they live, so they wrap
 * the command and are gone before the results are checked.
 */
#include "attachmentsuitest.h"

#include "attachments/ui/cardimages.h"
#include "attachments/ui/frmsort.h"
#include "core/globals.h"
#include "support/diskflushfailure.h"
#include "support/filesizelimit.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <cerrno>
#include <optional>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// Starts from one composer with no pictures. The helpers find the card's labels by object name and
// do not check the result, so renaming ImageBar or lblImageName in the card breaks the tests with
// a null pointer rather than a clear failure.
class CardImagesTest : public test::AttachmentsUiTest
{
protected:
    void SetUp() override
    {
        AttachmentsUiTest::SetUp();
        cps = addComposer(u"Verdi"_s, u"Giuseppe"_s);
    }
    QLabel *bar(frmItem &card) { return card.findChild<QLabel *>(u"ImageBar"_s); }
    QLabel *title(frmItem &card) { return card.findChild<QLabel *>(u"lblImageName"_s); }
    // The test pictures are one solid colour, so a single pixel is enough to tell which of them is
    // on show.
    QColor shown(frmItem &card) { return bar(card)->pixmap().toImage().pixelColor(1, 1); }
    // Writes a one-colour JPEG and returns its path; a second call with the same name overwrites
    // the first file. JPEG is lossy, so the colour read back may differ a little from c, and an
    // imported photo is better checked by format and count than by exact pixel.
    QString jpeg(const QString &name, QColor c, QSize size = {12, 8})
    {
        QString path = programFile(name);
        QImage i(size, QImage::Format_RGB32);
        i.fill(c);
        i.save(path, "JPEG");
        return path;
    }
    // Reads the order from the table, not from the card, so it shows what was really stored. It
    // selects by RelatedID alone, which is enough while the composer is the only owner of pictures
    // in a test.
    QList<qint64> ordered()
    {
        QList<qint64> ids;
        Recordset rs = cn.query(u"SELECT ImageID FROM Images WHERE RelatedID = ? ORDER BY OrderNbr"_s, {cps});
        while (rs.next())
            ids << rs.value(0).toLongLong();
        return ids;
    }
    // Id of the composer added in SetUp; it is the RelatedID of the pictures and is passed
    // together with the table key "Cps".
    qint32 cps = 0;
};

// Walks forward past the end and one step back, checking after the moves that position text,
// button states, title and picture agree.
TEST_F(CardImagesTest, ACardStepsThroughItsPicturesAndTellsTheMainWindow)
{
    addImage(cps, u"Cps"_s, u"Young & old"_s, 1, Qt::red);
    addImage(cps, u"Cps"_s, u"Second"_s, 2, Qt::green);
    addImage(cps, u"Cps"_s, u"Third"_s, 3, Qt::blue);
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);
    EXPECT_EQ(nav(*card).imagePos, u"1 of 3"_s);
    EXPECT_FALSE(nav(*card).back1);
    EXPECT_TRUE(nav(*card).forward1);
    // The title holds an ampersand, which the label must show as it is stored, neither dropped nor
    // doubled.
    EXPECT_EQ(title(*card)->text(), u"Young & old"_s);
    EXPECT_EQ(shown(*card), QColor(Qt::red));
    EXPECT_EQ(card->cardState().imageCount, 3);

    ASSERT_TRUE(run(*card, CardCommand::NextImage));
    // Two steps reach the third picture and the next one has nowhere to go: the position runs 1,
    // 2, 3, 3 and does not wrap round to the first.
    run(*card, CardCommand::NextImage);
    run(*card, CardCommand::NextImage);
    EXPECT_EQ(nav(*card).imagePos, u"3 of 3"_s);
    EXPECT_TRUE(nav(*card).back1);
    EXPECT_FALSE(nav(*card).forward1);
    EXPECT_EQ(shown(*card), QColor(Qt::blue));
    EXPECT_TRUE(main.events.contains(u"ManageImagesDocsTextBox 3 of 3 -1"_s));
    run(*card, CardCommand::PreviousImage);
    EXPECT_EQ(nav(*card).imagePos, u"2 of 3"_s);

    // A picture 40 x 30 pixels (600 x 450 twips) stands centred 300 twips from the top of the panel.
    const QRect r = bar(*card)->geometry();
    // At 15 twips to the pixel, 300 twips from the top are 300 / 15 = 20 pixels, and 600 x 450
    // twips are 40 x 30 pixels.
    EXPECT_EQ(r.top(), 20);
    EXPECT_EQ(r.size(), QSize(40, 30));
    snapshot(*card, u"CardWithPictures.png"_s);

    // Hiding and showing the side panel keeps the current picture, fitted again.
    auto *toggle = card->findChild<QLabel *>(u"LabelBar"_s);
    // The first click hides the panel and the second brings it back, so the geometry has to equal
    // the rectangle taken before.
    QTest::mouseClick(toggle, Qt::LeftButton);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(nav(*card).imagePos, u"2 of 3"_s);
    EXPECT_EQ(bar(*card)->geometry(), r);

    // Double-click opens a viewer with the title as shown and the size in twips.
    QTest::mouseDClick(bar(*card), Qt::LeftButton);
    ASSERT_EQ(windows->pics.size(), 1);
    EXPECT_EQ(windows->pics[0].text2, u"Second"_s);
    // The width travels in twips, not pixels: 40 x 15 = 600.
    EXPECT_EQ(windows->pics[0].number1, 600.0f);
}

// Covers three states that must stay apart: no picture at all, a row whose file is gone, and a
// file that is there but cannot be decoded.
TEST_F(CardImagesTest, ACardWithoutPicturesShowsTheEmptyFrameAndMissingFilesShowTheMissingPicture)
{
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);
    // With no rows the position text is "-1" instead of a "0 of 0" form, so code that reads it has
    // to allow for that.
    EXPECT_EQ(nav(*card).imagePos, u"-1"_s);
    EXPECT_EQ(bar(*card)->frameShape(), QFrame::Panel);
    EXPECT_EQ(bar(*card)->geometry().topLeft(), QPoint(53, 53));
    run(*card, CardCommand::ImagesAllToPic);
    EXPECT_TRUE(windows->pics.isEmpty());
    // The card is closed and opened again so that it loads the rows added in between.
    close(card);

    const qint32 gone = addImage(cps, u"Cps"_s, u"Gone"_s, 1, Qt::red);
    const qint32 bad = addImage(cps, u"Cps"_s, u"Damaged"_s, 2, Qt::red);
    addImage(cps, u"Cps"_s, u"Fine"_s, 3, Qt::green);
    QFile::remove(imageFile(gone));
    // The file stays in place and only its content is spoilt, which leads to a different tooltip
    // from that of the missing file.
    QFile f(imageFile(bad));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    card = open(cps, u"Cps"_s);
    EXPECT_EQ(bar(*card)->pixmap().size(), QSize(160, 240));
    // The tooltip is read after a mouse move over the picture, so the move has to come first; the
    // second check moves to another point for the same reason.
    QTest::mouseMove(bar(*card), QPoint(5, 5));
    EXPECT_EQ(bar(*card)->toolTip(), u"Missed file"_s);
    QTest::mouseDClick(bar(*card), Qt::LeftButton);
    EXPECT_TRUE(windows->pics.isEmpty()) << "no viewer for a missing picture";
    run(*card, CardCommand::NextImage);
    QTest::mouseMove(bar(*card), QPoint(6, 6));
    EXPECT_EQ(bar(*card)->toolTip(), u"The file %1 is not a picture that can be read."_s.arg(bad));
    run(*card, CardCommand::ImagesAllToPic);
    // Of the three rows only the one without a file is skipped. The damaged picture still gets a
    // viewer and comes first, which puts "Fine" at index 1.
    ASSERT_EQ(windows->pics.size(), 2) << "the missing file is left out";
    EXPECT_EQ(windows->pics[1].text2, u"Fine"_s);
}

TEST_F(CardImagesTest, AddingFromAFileStoresABitmapAfterTheLastAndCancellingChangesNothing)
{
    addImage(cps, u"Cps"_s, u"One"_s, 1, Qt::red);
    addImage(cps, u"Cps"_s, u"Two"_s, 2, Qt::red);
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);

    // No title is queued in windows->answers, so the input window counts as cancelled. By then the
    // picture is already previewed in the card, and that preview has to be taken back along with
    // the rest.
    ui->answerFiles({jpeg(u"photo.jpg"_s, Qt::green)});
    run(*card, CardCommand::ImportImageFromFile);
    ASSERT_EQ(windows->inputs.size(), 1);
    // A new picture is offered the composer's name as its title and can be accepted unchanged, so
    // OK is enabled from the start.
    EXPECT_EQ(windows->inputs[0].initialText, u"Giuseppe Verdi"_s);
    EXPECT_TRUE(windows->inputs[0].okEnabled);
    EXPECT_EQ(count(u"Images"_s), 2);
    EXPECT_EQ(imageFiles(), 2);
    EXPECT_EQ(shown(*card), QColor(Qt::red)) << "the preview is undone";

    // The apostrophe shows that the title reaches the table intact and does not end an SQL string
    // early.
    windows->answers << u"Sketch d'Aida"_s;
    ui->answerFiles({jpeg(u"photo.jpg"_s, Qt::green)});
    run(*card, CardCommand::ImportImageFromFile);
    EXPECT_EQ(count(u"Images"_s), 3);
    EXPECT_EQ(imageFiles(), 3);
    EXPECT_EQ(nav(*card).imagePos, u"3 of 3"_s);
    EXPECT_EQ(title(*card)->text(), u"Sketch d'Aida"_s);
    // The new picture has the highest order number, so it is the last id in the list: after 1 and
    // 2 it gets 3.
    const qint64 id = ordered().last();
    // Stored files are named by number and have no extension, so the reader has to judge by
    // content: the JPEG was converted to a bitmap, not copied.
    EXPECT_EQ(QImageReader(imageFile(id)).format(), "bmp");
    EXPECT_EQ(cn.scalar(u"SELECT OrderNbr FROM Images WHERE ImageID = ?"_s, {id}).toInt(), 3);

    // The name says JPEG but the content is text, so the refusal has to come from decoding the
    // file and not from its extension.
    const QString text = programFile(u"notes.jpg"_s);
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plain words");
    f.close();
    ui->answerFiles({text});
    run(*card, CardCommand::ImportImageFromFile);
    EXPECT_TRUE(ui->messages().contains(u"The file notes.jpg is not a picture that can be read."_s));
    EXPECT_EQ(count(u"Images"_s), 3);
}

// Here the database refuses the change, first for a new row and then for an existing one. Table,
// folder and panel must all end as they began, so a file already written for the refused row may
// not stay behind.
TEST_F(CardImagesTest, AFailedAdditionOrReplacementSaysWhyAndKeepsRowsFilesAndPicture)
{
    const qint32 one = addImage(cps, u"Cps"_s, u"One"_s, 1, Qt::red);
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);
    failOn(u"INSERT"_s, u"Images"_s);
    windows->answers << u"New"_s;
    QApplication::clipboard()->setImage(QImage(8, 8, QImage::Format_RGB32));
    run(*card, CardCommand::PasteImageFromClipboard);
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].startsWith(u"The image could not be saved."_s));
    EXPECT_EQ(count(u"Images"_s), 1);
    EXPECT_EQ(imageFiles(), 1);
    EXPECT_EQ(nav(*card).imagePos, u"1 of 1"_s);
    EXPECT_EQ(shown(*card), QColor(Qt::red));

    failOn(u"UPDATE"_s, u"Images"_s);
    windows->answers << u"Replaced"_s;
    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QApplication::clipboard()->setImage(blue);
    // The last argument makes the command replace the current picture; without it the same command
    // adds a new one.
    run(*card, CardCommand::PasteImageFromClipboard, true);
    // The messages were not cleared after the first failure, so the count is now two.
    EXPECT_EQ(ui->messages().size(), 2);
    // Looks into the stored file itself: the refused UPDATE must leave the red picture there, not
    // the blue one that was pasted.
    EXPECT_EQ(QImage(imageFile(one)).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(title(*card)->text(), u"One"_s);
    EXPECT_EQ(shown(*card), QColor(Qt::red));
}

// A disk too full for the picture: the message names the user's place of it and the system's reason (the write of
// a bitmap once said "Unknown error" and named a temporary file of the program's own; a write that took nothing
// gave the reason of an earlier call), and nothing is left.
TEST_F(CardImagesTest, AWriteThatFailsNamesThePictureAndTheSystemsReasonAndLeavesNothing)
{
    const qint32 one = addImage(cps, u"Cps"_s, u"One"_s, 1, Qt::red);
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);
    // Takes the raw bytes before any fault, to be compared at the end; that is stricter than
    // comparing a pixel, as a file cut short or rewritten would differ too.
    const QByteArray kept = [&] {
        QFile f(imageFile(one));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Its bitmap takes 120,054 bytes.
    const QString photo = jpeg(u"photo.jpg"_s, Qt::green, {200, 200});
    // With three bytes to a pixel the bitmap needs 200 x 200 x 3 + 54 = 120,054 bytes, well over
    // the limit of 16 x 1024 = 16,384, so the first fault strikes partway through the write.
    const struct
    {
        bool takesNothing; // else the file may not grow past 16 KB
        QString why;
    } faults[] = {{false, u"File too large"_s}, {true, u"No space left on device"_s}};
    for (const auto &fault : faults) {
        // Runs one command under one fault. Both guards are locals, so the fault ends when the
        // lambda returns and the checks after it work on a normal disk. Callers queue the file
        // answer before calling, so ui->clear() has to drop old messages without dropping queued
        // answers.
        const auto full = [&](CardCommand command, bool replace) {
            ui->clear();
            windows->answers << u"Sketch"_s;
            std::optional<test::FileSizeLimit> limit;
            std::optional<test::ShortWrites> cutting;
            if (fault.takesNothing)
                cutting.emplace(folders().images);
            else
                limit.emplace(16 * 1024);
            run(*card, command, replace);
        };

        ui->answerFiles({photo});
        full(CardCommand::ImportImageFromFile, false);
        ASSERT_EQ(ui->messages().size(), 1);
        // A failed addition names the folder, since the new picture has no file of its own yet; a
        // failed replacement names the existing numbered file.
        EXPECT_EQ(ui->messages()[0],
                  u"The image could not be saved.\nThe new file could not be written in the folder "_s
                      + QDir::toNativeSeparators(folders().images) + u": "_s + fault.why);

        ui->answerFiles({photo});
        full(CardCommand::ImportImageFromFile, true);
        ASSERT_EQ(ui->messages().size(), 1);
        EXPECT_EQ(ui->messages()[0], u"The image could not be replaced.\nThe file "_s
                                         + QDir::toNativeSeparators(imageFile(one)) + u" could not be written: "_s
                                         + fault.why);
    }

    EXPECT_EQ(count(u"Images"_s), 1);
    // Compares the whole listing and not just the count: the one name left must be the number of
    // the original picture.
    EXPECT_EQ(QDir(folders().images).entryList(QDir::Files), QStringList{QString::number(one)})
        << "no file is left behind";
    QFile f(imageFile(one));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kept);
    EXPECT_EQ(title(*card)->text(), u"One"_s);
    EXPECT_EQ(shown(*card), QColor(Qt::red));
}

// Keeps to the middle picture of three, so that a wrong jump to the first or last one would show
// in the position text.
TEST_F(CardImagesTest, ReplacingRenamingAndRemovingKeepTheCardInStepWithTheTable)
{
    const qint32 a = addImage(cps, u"Cps"_s, u"A"_s, 1, Qt::red);
    const qint32 b = addImage(cps, u"Cps"_s, u"B"_s, 2, Qt::red);
    const qint32 c = addImage(cps, u"Cps"_s, u"C"_s, 3, Qt::red);
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);
    run(*card, CardCommand::NextImage);

    QImage green(8, 8, QImage::Format_RGB32);
    green.fill(Qt::green);
    QApplication::clipboard()->setImage(green);
    windows->answers << u"B & co"_s;
    run(*card, CardCommand::PasteImageFromClipboard, true);
    // When replacing, the input window starts with the picture's present title, not with the
    // composer's name as it does for a new picture.
    EXPECT_EQ(windows->inputs.last().initialText, u"B"_s);
    EXPECT_EQ(QImage(imageFile(b)).pixelColor(0, 0), QColor(Qt::green));
    // Joins title and order number into one value, so a single comparison shows that the title
    // changed while the place, 2, stayed.
    EXPECT_EQ(cn.scalar(u"SELECT ImageTitle || '|' || OrderNbr FROM Images WHERE ImageID = ?"_s, {b}).toString(),
              u"B & co|2"_s);
    EXPECT_EQ(nav(*card).imagePos, u"2 of 3"_s);

    windows->answers << u"Bee"_s;
    QTest::mouseDClick(title(*card), Qt::LeftButton);
    EXPECT_EQ(windows->inputs.last().title, u"Rename Image"_s);
    // Renaming opens with OK disabled, unlike adding, where the suggested title may be taken as it
    // is.
    EXPECT_FALSE(windows->inputs.last().okEnabled);
    EXPECT_EQ(cn.scalar(u"SELECT ImageTitle FROM Images WHERE ImageID = ?"_s, {b}).toString(), u"Bee"_s);
    EXPECT_EQ(title(*card)->text(), u"Bee"_s);

    ui->answerMessage(MsgResult::Cancel);
    run(*card, CardCommand::Remove_Image);
    EXPECT_EQ(count(u"Images"_s), 3);
    ui->answerMessage(MsgResult::Ok);
    run(*card, CardCommand::Remove_Image);
    EXPECT_EQ(ui->shown().last().title, u"Remove image"_s);
    // The question has to quote the title as it is after the renaming, so an outdated title held
    // by the card would show up here.
    EXPECT_EQ(ui->shown().last().text, u"Do you want to delete\nBee\nfrom "_s + card->windowTitle() + u"?"_s);
    EXPECT_EQ(count(u"Images"_s), 2);
    EXPECT_FALSE(QFile::exists(imageFile(b)));
    // With B gone, C moves up into its place, 2 of 2. Removing C as well leaves nothing behind it,
    // so the card steps back to A, 1 of 1.
    EXPECT_EQ(nav(*card).imagePos, u"2 of 2"_s);
    EXPECT_EQ(title(*card)->text(), u"C"_s);
    ui->answerMessage(MsgResult::Ok);
    run(*card, CardCommand::Remove_Image);
    EXPECT_EQ(nav(*card).imagePos, u"1 of 1"_s);
    EXPECT_EQ(title(*card)->text(), u"A"_s);
    (void)a, (void)c;
}

TEST_F(CardImagesTest, TheSortDialogPutsThePicturesInANewOrder)
{
    const qint32 a = addImage(cps, u"Cps"_s, u"A"_s, 1, Qt::red);
    const qint32 b = addImage(cps, u"Cps"_s, u"B"_s, 2, Qt::green);
    const qint32 c = addImage(cps, u"Cps"_s, u"C"_s, 3, Qt::blue);
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);
    // The handler must be registered before the command runs, because it does its work while the
    // dialog is open. A failed ASSERT inside it leaves only the handler, not the test.
    modals->on(u"frmSort"_s, [&](QDialog &d) {
        auto *lv = d.findChild<QTreeWidget *>(u"LV"_s);
        ASSERT_EQ(lv->topLevelItemCount(), 3);
        EXPECT_EQ(d.windowTitle(), u" Giuseppe Verdi"_s);
        // B starts in row 1. The first click on cmdArr(0) moves it to the top and the second must
        // change nothing: A B C becomes B A C and stays so.
        lv->setCurrentItem(lv->topLevelItem(1));
        auto *up = d.findChild<QPushButton *>(u"cmdArr(0)"_s);
        up->click();
        up->click();
        EXPECT_EQ(lv->topLevelItem(0)->text(0), u"B"_s);
        snapshot(d, u"SortDialog.png"_s);
        // cmdArr(3) saves the new order, while cmdArr(2), used in the second round, cancels.
        d.findChild<QPushButton *>(u"cmdArr(3)"_s)->click();
    });
    run(*card, CardCommand::LoadImagesForSort);
    EXPECT_EQ(ordered(), (QList<qint64>{b, a, c}));
    // After sorting the card goes to the first picture of the new order, so B takes the place of A
    // although the position is 1 of 3 as before.
    EXPECT_EQ(title(*card)->text(), u"B"_s);
    EXPECT_EQ(nav(*card).imagePos, u"1 of 3"_s);

    modals->on(u"frmSort"_s, [&](QDialog &d) {
        auto *lv = d.findChild<QTreeWidget *>(u"LV"_s);
        // Moves C up, which would give B C A, and then cancels, so the table has to keep B A C.
        lv->setCurrentItem(lv->topLevelItem(2));
        d.findChild<QPushButton *>(u"cmdArr(0)"_s)->click();
        d.findChild<QPushButton *>(u"cmdArr(2)"_s)->click();
    });
    run(*card, CardCommand::LoadImagesForSort);
    EXPECT_EQ(ordered(), (QList<qint64>{b, a, c})) << "Cancel changes nothing";
}

TEST_F(CardImagesTest, ExportAppendsTheExtensionAndAsksBeforeReplacingAnotherFile)
{
    addImage(cps, u"Cps"_s, u"A"_s, 1, Qt::red);
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);
    // The upper-case extension is not taken for the right one, so the file becomes photo.BMP.bmp.
    // A name ending in lower-case .bmp, as in the export tests further on, is used as chosen.
    const QString chosen = programFile(u"photo.BMP"_s);
    ui->answerFiles({chosen});
    run(*card, CardCommand::ExportImageToFile);
    ASSERT_TRUE(QFile::exists(chosen + u".bmp"_s));
    EXPECT_EQ(QImage(chosen + u".bmp"_s).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(ui->messages().isEmpty());

    // Cutting the export to 3 bytes marks it: if it were written again despite the answer No, its
    // size would change.
    QFile::resize(chosen + u".bmp"_s, 3);
    ui->answerFiles({chosen});
    ui->answerMessage(MsgResult::No);
    run(*card, CardCommand::ExportImageToFile);
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].endsWith(u"already exists.\nDo you want to replace it?"_s));
    EXPECT_EQ(QFileInfo(chosen + u".bmp"_s).size(), 3);
}

// An export the disk cannot hold says so with the system's error number and reason (a bitmap small enough for one
// write once came out cut short and was reported written; the number was once Qt's kind of failure, and a write
// that took nothing gave the reason of an earlier call), and leaves no file.
TEST_F(CardImagesTest, AnExportThatFailsSaysWhyAndLeavesNoFile)
{
    addImage(cps, u"Cps"_s, u"A"_s, 1, Qt::red);
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);
    const QString chosen = programFile(u"photo.bmp"_s);
    enum class Fault { SizeLimit, Quota, TakesNothing };
    const struct
    {
        Fault fault;
        // The expected text carries the Linux error number and its standard wording, so these
        // cases hold for that platform.
        QString said;
    } cases[] = {
        {Fault::SizeLimit, u"Error nr. 27  File too large."_s},
        {Fault::Quota, u"Error nr. 122  Disk quota exceeded."_s},
        {Fault::TakesNothing, u"Error nr. 28  No space left on device."_s},
    };
    for (const auto &c : cases) {
        ui->clear();
        ui->answerFiles({chosen});
        // Answers the error message that the failed export raises; with Abort the export ends
        // there, so just one message is expected.
        ui->answerMessage(MsgResult::Abort);
        {
            // At most one of the three is filled for a case. They end with the block, before the
            // file and the messages are checked.
            std::optional<test::FileSizeLimit> limit;
            std::optional<test::FailingWrites> refusing;
            std::optional<test::ShortWrites> cutting;
            // A bitmap of 40 x 30 pixels at 24 bits takes 40 x 30 x 3 + 54 = 3,654 bytes, so a
            // limit of 1,024 stops it partway.
            if (c.fault == Fault::SizeLimit)
                limit.emplace(1024);
            else if (c.fault == Fault::Quota)
                refusing.emplace(QFileInfo(chosen).path(), EDQUOT);
            else
                cutting.emplace(QFileInfo(chosen).path());
            run(*card, CardCommand::ExportImageToFile);
        }
        ASSERT_EQ(ui->messages().size(), 1) << c.said.toStdString();
        EXPECT_EQ(ui->messages()[0], c.said + u"\nFile: "_s + QDir::toNativeSeparators(chosen));
        EXPECT_FALSE(QFile::exists(chosen)) << c.said.toStdString();
    }
}

// A network file system that could not store the picture says so only at the flush to disk (Qt's commit once
// ignored that and put the new file in place): the file that was there stays, and the message gives the reason.
TEST_F(CardImagesTest, AFlushToDiskThatFailsKeepsTheOldPictureAndSaysWhy)
{
    const qint32 one = addImage(cps, u"Cps"_s, u"One"_s, 1, Qt::red);
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);
    // Returns an empty array when the file cannot be opened, so an export target that vanished
    // fails the comparison with "old picture" further down.
    const auto bytesOf = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray kept = bytesOf(imageFile(one));

    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QApplication::clipboard()->setImage(blue);
    windows->answers << u"Blue"_s;
    {
        // Only the flush fails, while the writes before it succeed, so the error appears when the
        // new content is complete but not yet in place.
        test::DiskFlushFailure failing(EIO);
        run(*card, CardCommand::PasteImageFromClipboard, true);
    }
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_EQ(ui->messages()[0], u"The image could not be replaced.\nThe file "_s
                                     + QDir::toNativeSeparators(imageFile(one))
                                     + u" could not be written: Input/output error"_s);
    EXPECT_EQ(bytesOf(imageFile(one)), kept);
    EXPECT_EQ(QDir(folders().images).entryList(QDir::Files), QStringList{QString::number(one)});
    EXPECT_EQ(shown(*card), QColor(Qt::red));

    ui->clear();
    const QString chosen = programFile(u"photo.bmp"_s);
    {
        // The inner block closes the file, so the old content is written out before the export
        // meets it.
        QFile f(chosen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old picture");
    }
    ui->answerFiles({chosen});
    ui->answerMessage(MsgResult::Abort);
    {
        test::DiskFlushFailure failing(EDQUOT);
        run(*card, CardCommand::ExportImageToFile);
    }
    // The chosen name already ends in .bmp, so nothing is appended and no question about replacing
    // is expected; the single message is the error itself.
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_EQ(ui->messages()[0], u"Error nr. 122  Disk quota exceeded.\nFile: "_s + QDir::toNativeSeparators(chosen));
    EXPECT_EQ(bytesOf(chosen), QByteArray("old picture"));
}

// A picture put in place under its number survives a crash: every rename into the pictures' folder is followed
// by a flush of that folder.
TEST_F(CardImagesTest, EveryPicturePlacedIsFollowedByItsFoldersFlush)
{
    const qint32 one = addImage(cps, u"Cps"_s, u"One"_s, 1, Qt::red);
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);
    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QApplication::clipboard()->setImage(blue);
    windows->answers << u"Blue"_s;
    // Declared outside the block because the log ends with it, while the results are checked
    // afterwards.
    QStringList renamed;
    QStringList unflushed;
    {
        test::DiskFlushLog log;
        run(*card, CardCommand::PasteImageFromClipboard, true);
        // Picks the renames out of the log, to prove that the picture really arrived by one;
        // without that, an empty list of unflushed renames would prove nothing.
        for (const test::DiskFlush &f : log.flushes())
            if (f.renamed)
                renamed << f.path;
        unflushed = log.unflushedRenames();
    }
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
    EXPECT_EQ(shown(*card), QColor(Qt::blue));
    // The canonical path has links resolved, for comparison with the paths in the log. It is empty
    // for a file that does not exist, so the picture has to be in place by now.
    EXPECT_TRUE(renamed.contains(QFileInfo(imageFile(one)).canonicalFilePath())) << renamed.join(u' ').toStdString();
    EXPECT_TRUE(unflushed.isEmpty()) << unflushed.join(u' ').toStdString();
}

} // namespace
