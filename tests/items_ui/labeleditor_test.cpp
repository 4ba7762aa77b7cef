#include "editortest.h"

#include "core/globals.h"
#include "items/cmit.h"
#include "core/itemkind.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMimeData>

using namespace vl;

namespace {

class LabelEditorTest : public test::EditorTest
{
protected:
    QImage picture(int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(QColor(200, 30, 30));
        return img;
    }
};

} // namespace

TEST_F(LabelEditorTest, ANewLabelWithAPastedLogo)
{
    onModal("frmNewLabel", [this](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), " Add new label");
        QApplication::clipboard()->setText("just text");
        click(d, "cmdArr(1)");
        EXPECT_TRUE(child<QLabel>(d, "imgLabel")->pixmap().isNull()) << "text on the clipboard pastes nothing";
        EXPECT_FALSE(button(d, "cmdArr(3)")->isEnabled());
        QApplication::clipboard()->setImage(picture(160, 40));
        click(d, "cmdArr(1)");
        QLabel *preview = child<QLabel>(d, "imgLabel");
        EXPECT_EQ(preview->size(), QSize(80, 20)) << "2400 x 600 twips show at 1200 x 300";
        EXPECT_FALSE(button(d, "cmdArr(3)")->isEnabled()) << "no name yet";
        type(d, "txtArr(0)", " Deutsche Grammophon ");
        type(d, "txtArr(1)", "www.dg.com");
        EXPECT_TRUE(button(d, "cmdArr(3)")->isEnabled());
        snapshot(d, "frmNewLabel.png");
        click(d, "cmdArr(3)");
    });
    const qint32 id = CMIT(cn, folders()).AggiungiItem(ItemKind::Label, false);
    ASSERT_GT(id, 0);
    EXPECT_EQ(cn.scalar("SELECT LabelName FROM Labels WHERE LabelID = ?", {id}).toString(), "Deutsche Grammophon");
    QImageReader logo(logoFile(id));
    EXPECT_EQ(logo.format(), "bmp");
    EXPECT_EQ(logo.size(), QSize(160, 40));
}

TEST_F(LabelEditorTest, AnImportedJpegIsStoredAsBitmapAndDuplicatesAreRefused)
{
    insert("Labels", {"LabelName"}, {"Decca"});
    const QString jpeg = programFile("logo.jpg");
    ASSERT_TRUE(picture(30, 30).save(jpeg, "JPG"));
    ui->answerFiles({jpeg});
    onModal("frmNewLabel", [this](QDialog &d) {
        click(d, "cmdArr(0)");
        EXPECT_FALSE(child<QLabel>(d, "imgLabel")->pixmap().isNull());
        type(d, "txtArr(0)", "DECCA");
        click(d, "cmdArr(3)");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(ui->messages(), QStringList{"DECCA is already in archive!"});
        type(d, "txtArr(0)", "Erato");
        click(d, "cmdArr(3)");
    });
    const qint32 id = CMIT(cn, folders()).AggiungiItem(ItemKind::Label, false);
    ASSERT_GT(id, 0);
    EXPECT_EQ(QImageReader(logoFile(id)).format(), "bmp");
    ASSERT_FALSE(ui->fileRequests().isEmpty());
    EXPECT_EQ(ui->fileRequests().first().title, "Add label image");
}

TEST_F(LabelEditorTest, EditingKeepsAnUntouchedLogoAndCancelGivesNoId)
{
    const qint32 id = insert("Labels", {"LabelName", "LabelUrl"}, {"Archiv", "archiv.de"});
    ASSERT_TRUE(picture(20, 20).save(logoFile(id), "BMP"));
    const QByteArray before = [&] {
        QFile f(logoFile(id));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    onModal("frmNewLabel", [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), " Edit label");
        EXPECT_FALSE(button(d, "cmdArr(3)")->isEnabled());
        EXPECT_FALSE(child<QLabel>(d, "imgLabel")->pixmap().isNull());
        type(d, "txtArr(1)", "www.archiv.de");
        click(d, "cmdArr(3)");
    });
    EXPECT_TRUE(CMIT(cn, folders()).ModificaItem(ItemKind::Label, id, {}));
    EXPECT_EQ(cn.scalar("SELECT LabelUrl FROM Labels WHERE LabelID = ?", {id}).toString(), "www.archiv.de");
    QFile f(logoFile(id));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);

    onModal("frmNewLabel", [](QDialog &d) {
        type(d, "txtArr(0)", "Archiv Produktion");
        click(d, "cmdArr(2)");
    });
    EXPECT_FALSE(CMIT(cn, folders()).ModificaItem(ItemKind::Label, id, {}));
    EXPECT_EQ(cn.scalar("SELECT LabelName FROM Labels WHERE LabelID = ?", {id}).toString(), "Archiv");
}

TEST_F(LabelEditorTest, ALogoThatCannotBeWrittenIsReportedAndNothingStored)
{
    DataFolders.Labels = programFile("not-a-folder");
    touch(DataFolders.Labels);
    onModal("frmNewLabel", [this](QDialog &d) {
        QApplication::clipboard()->setImage(picture(10, 10));
        click(d, "cmdArr(1)");
        type(d, "txtArr(0)", "Hyperion");
        click(d, "cmdArr(3)");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(ui->messages().size(), 1);
        d.close();
    });
    EXPECT_EQ(CMIT(cn, folders()).AggiungiItem(ItemKind::Label, false), 0);
    EXPECT_EQ(count("Labels"), 0);
}

TEST_F(LabelEditorTest, ALogoOfTooManyPixelsIsRefusedWithItsSize)
{
    // A PNG of some kilobytes that would be a 363 MB bitmap in the labels folder.
    QImage huge(11000, 11000, QImage::Format_Mono);
    huge.fill(0);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(huge.save(&buffer, "PNG"));
    const QString file = programFile("huge.png");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(png);
    out.close();
    const QString refusal =
        QStringLiteral("The picture is 11000 \u00d7 11000 pixels, more than the 50 megapixels a picture may have.");

    const struct
    {
        const char *how;
        const char *button;
        std::function<void()> offer;
    } cases[] = {
        {"a file", "cmdArr(0)", [&] { ui->answerFiles({file}); }},
        {"encoded on the clipboard", "cmdArr(1)",
         [&] {
             auto *data = new QMimeData;
             data->setData("image/png", png);
             QApplication::clipboard()->setMimeData(data);
         }},
        {"decoded on the clipboard", "cmdArr(1)", [&] { QApplication::clipboard()->setImage(huge); }},
    };
    onModal("frmNewLabel", [&](QDialog &d) {
        QApplication::clipboard()->setImage(picture(40, 10));
        click(d, "cmdArr(1)");
        const QImage kept = child<QLabel>(d, "imgLabel")->pixmap().toImage();
        for (const auto &c : cases) {
            SCOPED_TRACE(c.how);
            ui->clear();
            c.offer();
            click(d, c.button);
            EXPECT_EQ(ui->messages(), QStringList{refusal});
            EXPECT_EQ(child<QLabel>(d, "imgLabel")->pixmap().toImage(), kept) << "the logo shown stays";
        }
        type(d, "txtArr(0)", "Harmonia");
        click(d, "cmdArr(3)");
    });
    const qint32 id = CMIT(cn, folders()).AggiungiItem(ItemKind::Label, false);
    ASSERT_GT(id, 0);
    EXPECT_EQ(QImageReader(logoFile(id)).size(), QSize(40, 10));
    QApplication::clipboard()->clear();
}
