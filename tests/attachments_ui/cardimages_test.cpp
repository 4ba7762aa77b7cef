#include "attachmentsuitest.h"

#include "attachments/ui/cardimages.h"
#include "attachments/ui/frmsort.h"
#include "core/globals.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace vl;

namespace {

class CardImagesTest : public test::AttachmentsUiTest
{
protected:
    void SetUp() override
    {
        AttachmentsUiTest::SetUp();
        cps = addComposer("Verdi", "Giuseppe");
    }
    QLabel *bar(frmItem &card) { return card.findChild<QLabel *>("ImageBar"); }
    QLabel *title(frmItem &card) { return card.findChild<QLabel *>("lblImageName"); }
    QColor shown(frmItem &card) { return bar(card)->pixmap().toImage().pixelColor(1, 1); }
    QString jpeg(const QString &name, QColor c)
    {
        const QString path = programFile(name);
        QImage i(12, 8, QImage::Format_RGB32);
        i.fill(c);
        i.save(path, "JPEG");
        return path;
    }
    QList<qint64> ordered()
    {
        QList<qint64> ids;
        Recordset rs = cn.query("SELECT ImageID FROM Images WHERE RelatedID = ? ORDER BY OrderNbr", {cps});
        while (rs.next())
            ids << rs.value(0).toLongLong();
        return ids;
    }
    qint32 cps = 0;
};

TEST_F(CardImagesTest, ACardStepsThroughItsPicturesAndTellsTheMainWindow)
{
    addImage(cps, "Cps", "Young & old", 1, Qt::red);
    addImage(cps, "Cps", "Second", 2, Qt::green);
    addImage(cps, "Cps", "Third", 3, Qt::blue);
    frmItem *card = open(cps, "Cps");
    ASSERT_TRUE(card);
    EXPECT_EQ(nav(*card).imagePos, "1 of 3");
    EXPECT_FALSE(nav(*card).back1);
    EXPECT_TRUE(nav(*card).forward1);
    EXPECT_EQ(title(*card)->text(), "Young & old");
    EXPECT_EQ(shown(*card), QColor(Qt::red));
    EXPECT_EQ(card->cardState().imageCount, 3);

    ASSERT_TRUE(run(*card, CardCommand::NextImage));
    run(*card, CardCommand::NextImage);
    run(*card, CardCommand::NextImage);
    EXPECT_EQ(nav(*card).imagePos, "3 of 3");
    EXPECT_TRUE(nav(*card).back1);
    EXPECT_FALSE(nav(*card).forward1);
    EXPECT_EQ(shown(*card), QColor(Qt::blue));
    EXPECT_TRUE(main.events.contains("ManageImagesDocsTextBox 3 of 3 -1"));
    run(*card, CardCommand::PreviousImage);
    EXPECT_EQ(nav(*card).imagePos, "2 of 3");

    // A picture 40 x 30 pixels (600 x 450 twips) stands centred 300 twips from the top of the panel.
    const QRect r = bar(*card)->geometry();
    EXPECT_EQ(r.top(), 20);
    EXPECT_EQ(r.size(), QSize(40, 30));
    snapshot(*card, "CardWithPictures.png");

    // Hiding and showing the side panel keeps the current picture, fitted again.
    auto *toggle = card->findChild<QLabel *>("LabelBar");
    QTest::mouseClick(toggle, Qt::LeftButton);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(nav(*card).imagePos, "2 of 3");
    EXPECT_EQ(bar(*card)->geometry(), r);

    // Double-click opens a viewer with the title as shown and the size in twips.
    QTest::mouseDClick(bar(*card), Qt::LeftButton);
    ASSERT_EQ(windows->pics.size(), 1);
    EXPECT_EQ(windows->pics[0].text2, "Second");
    EXPECT_EQ(windows->pics[0].number1, 600.0f);
}

TEST_F(CardImagesTest, ACardWithoutPicturesShowsTheEmptyFrameAndMissingFilesShowTheMissingPicture)
{
    frmItem *card = open(cps, "Cps");
    ASSERT_TRUE(card);
    EXPECT_EQ(nav(*card).imagePos, "-1");
    EXPECT_EQ(bar(*card)->frameShape(), QFrame::Panel);
    EXPECT_EQ(bar(*card)->geometry().topLeft(), QPoint(53, 53));
    run(*card, CardCommand::ImagesAllToPic);
    EXPECT_TRUE(windows->pics.isEmpty());
    close(card);

    const qint32 gone = addImage(cps, "Cps", "Gone", 1, Qt::red);
    const qint32 bad = addImage(cps, "Cps", "Damaged", 2, Qt::red);
    addImage(cps, "Cps", "Fine", 3, Qt::green);
    QFile::remove(imageFile(gone));
    QFile f(imageFile(bad));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    card = open(cps, "Cps");
    EXPECT_EQ(bar(*card)->pixmap().size(), QSize(160, 240));
    QTest::mouseMove(bar(*card), QPoint(5, 5));
    EXPECT_EQ(bar(*card)->toolTip(), "Missed file");
    QTest::mouseDClick(bar(*card), Qt::LeftButton);
    EXPECT_TRUE(windows->pics.isEmpty()) << "no viewer for a missing picture";
    run(*card, CardCommand::NextImage);
    QTest::mouseMove(bar(*card), QPoint(6, 6));
    EXPECT_EQ(bar(*card)->toolTip(), QString("The file %1 is not a picture that can be read.").arg(bad));
    run(*card, CardCommand::ImagesAllToPic);
    ASSERT_EQ(windows->pics.size(), 2) << "the missing file is left out";
    EXPECT_EQ(windows->pics[1].text2, "Fine");
}

TEST_F(CardImagesTest, AddingFromAFileStoresABitmapAfterTheLastAndCancellingChangesNothing)
{
    addImage(cps, "Cps", "One", 1, Qt::red);
    addImage(cps, "Cps", "Two", 2, Qt::red);
    frmItem *card = open(cps, "Cps");
    ASSERT_TRUE(card);

    ui->answerFiles({jpeg("photo.jpg", Qt::green)});
    run(*card, CardCommand::ImportImageFromFile);
    ASSERT_EQ(windows->inputs.size(), 1);
    EXPECT_EQ(windows->inputs[0].initialText, "Giuseppe Verdi");
    EXPECT_TRUE(windows->inputs[0].okEnabled);
    EXPECT_EQ(count("Images"), 2);
    EXPECT_EQ(imageFiles(), 2);
    EXPECT_EQ(shown(*card), QColor(Qt::red)) << "the preview is undone";

    windows->answers << "Sketch d'Aida";
    ui->answerFiles({jpeg("photo.jpg", Qt::green)});
    run(*card, CardCommand::ImportImageFromFile);
    EXPECT_EQ(count("Images"), 3);
    EXPECT_EQ(imageFiles(), 3);
    EXPECT_EQ(nav(*card).imagePos, "3 of 3");
    EXPECT_EQ(title(*card)->text(), "Sketch d'Aida");
    const qint64 id = ordered().last();
    EXPECT_EQ(QImageReader(imageFile(id)).format(), "bmp");
    EXPECT_EQ(cn.scalar("SELECT OrderNbr FROM Images WHERE ImageID = ?", {id}).toInt(), 3);

    const QString text = programFile("notes.jpg");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plain words");
    f.close();
    ui->answerFiles({text});
    run(*card, CardCommand::ImportImageFromFile);
    EXPECT_TRUE(ui->messages().contains("The file notes.jpg is not a picture that can be read."));
    EXPECT_EQ(count("Images"), 3);
}

TEST_F(CardImagesTest, AFailedAdditionOrReplacementSaysWhyAndKeepsRowsFilesAndPicture)
{
    const qint32 one = addImage(cps, "Cps", "One", 1, Qt::red);
    frmItem *card = open(cps, "Cps");
    ASSERT_TRUE(card);
    failOn("INSERT", "Images");
    windows->answers << "New";
    QApplication::clipboard()->setImage(QImage(8, 8, QImage::Format_RGB32));
    run(*card, CardCommand::PasteImageFromClipboard);
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].startsWith("The image could not be saved."));
    EXPECT_EQ(count("Images"), 1);
    EXPECT_EQ(imageFiles(), 1);
    EXPECT_EQ(nav(*card).imagePos, "1 of 1");
    EXPECT_EQ(shown(*card), QColor(Qt::red));

    failOn("UPDATE", "Images");
    windows->answers << "Replaced";
    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QApplication::clipboard()->setImage(blue);
    run(*card, CardCommand::PasteImageFromClipboard, true);
    EXPECT_EQ(ui->messages().size(), 2);
    EXPECT_EQ(QImage(imageFile(one)).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(title(*card)->text(), "One");
    EXPECT_EQ(shown(*card), QColor(Qt::red));
}

TEST_F(CardImagesTest, ReplacingRenamingAndRemovingKeepTheCardInStepWithTheTable)
{
    const qint32 a = addImage(cps, "Cps", "A", 1, Qt::red);
    const qint32 b = addImage(cps, "Cps", "B", 2, Qt::red);
    const qint32 c = addImage(cps, "Cps", "C", 3, Qt::red);
    frmItem *card = open(cps, "Cps");
    ASSERT_TRUE(card);
    run(*card, CardCommand::NextImage);

    QImage green(8, 8, QImage::Format_RGB32);
    green.fill(Qt::green);
    QApplication::clipboard()->setImage(green);
    windows->answers << "B & co";
    run(*card, CardCommand::PasteImageFromClipboard, true);
    EXPECT_EQ(windows->inputs.last().initialText, "B");
    EXPECT_EQ(QImage(imageFile(b)).pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(cn.scalar("SELECT ImageTitle || '|' || OrderNbr FROM Images WHERE ImageID = ?", {b}).toString(),
              "B & co|2");
    EXPECT_EQ(nav(*card).imagePos, "2 of 3");

    windows->answers << "Bee";
    QTest::mouseDClick(title(*card), Qt::LeftButton);
    EXPECT_EQ(windows->inputs.last().title, "Rename Image");
    EXPECT_FALSE(windows->inputs.last().okEnabled);
    EXPECT_EQ(cn.scalar("SELECT ImageTitle FROM Images WHERE ImageID = ?", {b}).toString(), "Bee");
    EXPECT_EQ(title(*card)->text(), "Bee");

    ui->answerMessage(MsgResult::Cancel);
    run(*card, CardCommand::Remove_Image);
    EXPECT_EQ(count("Images"), 3);
    ui->answerMessage(MsgResult::Ok);
    run(*card, CardCommand::Remove_Image);
    EXPECT_EQ(ui->shown().last().title, "Remove image");
    EXPECT_EQ(ui->shown().last().text, "Do you want to delete\nBee\nfrom " + card->windowTitle() + "?");
    EXPECT_EQ(count("Images"), 2);
    EXPECT_FALSE(QFile::exists(imageFile(b)));
    EXPECT_EQ(nav(*card).imagePos, "2 of 2");
    EXPECT_EQ(title(*card)->text(), "C");
    ui->answerMessage(MsgResult::Ok);
    run(*card, CardCommand::Remove_Image);
    EXPECT_EQ(nav(*card).imagePos, "1 of 1");
    EXPECT_EQ(title(*card)->text(), "A");
    (void)a, (void)c;
}

TEST_F(CardImagesTest, TheSortDialogPutsThePicturesInANewOrder)
{
    const qint32 a = addImage(cps, "Cps", "A", 1, Qt::red);
    const qint32 b = addImage(cps, "Cps", "B", 2, Qt::green);
    const qint32 c = addImage(cps, "Cps", "C", 3, Qt::blue);
    frmItem *card = open(cps, "Cps");
    ASSERT_TRUE(card);
    modals->on("frmSort", [&](QDialog &d) {
        auto *lv = d.findChild<QTreeWidget *>("LV");
        ASSERT_EQ(lv->topLevelItemCount(), 3);
        EXPECT_EQ(d.windowTitle(), " Giuseppe Verdi");
        lv->setCurrentItem(lv->topLevelItem(1));
        auto *up = d.findChild<QPushButton *>("cmdArr(0)");
        up->click();
        up->click();
        EXPECT_EQ(lv->topLevelItem(0)->text(0), "B");
        snapshot(d, "SortDialog.png");
        d.findChild<QPushButton *>("cmdArr(3)")->click();
    });
    run(*card, CardCommand::LoadImagesForSort);
    EXPECT_EQ(ordered(), (QList<qint64>{b, a, c}));
    EXPECT_EQ(title(*card)->text(), "B");
    EXPECT_EQ(nav(*card).imagePos, "1 of 3");

    modals->on("frmSort", [&](QDialog &d) {
        auto *lv = d.findChild<QTreeWidget *>("LV");
        lv->setCurrentItem(lv->topLevelItem(2));
        d.findChild<QPushButton *>("cmdArr(0)")->click();
        d.findChild<QPushButton *>("cmdArr(2)")->click();
    });
    run(*card, CardCommand::LoadImagesForSort);
    EXPECT_EQ(ordered(), (QList<qint64>{b, a, c})) << "Cancel changes nothing";
}

TEST_F(CardImagesTest, ExportAppendsTheExtensionAndAsksBeforeReplacingAnotherFile)
{
    addImage(cps, "Cps", "A", 1, Qt::red);
    frmItem *card = open(cps, "Cps");
    ASSERT_TRUE(card);
    const QString chosen = programFile("photo.BMP");
    ui->answerFiles({chosen});
    run(*card, CardCommand::ExportImageToFile);
    ASSERT_TRUE(QFile::exists(chosen + ".bmp"));
    EXPECT_EQ(QImage(chosen + ".bmp").pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(ui->messages().isEmpty());

    QFile::resize(chosen + ".bmp", 3);
    ui->answerFiles({chosen});
    ui->answerMessage(MsgResult::No);
    run(*card, CardCommand::ExportImageToFile);
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].endsWith("already exists.\nDo you want to replace it?"));
    EXPECT_EQ(QFileInfo(chosen + ".bmp").size(), 3);
}

} // namespace
