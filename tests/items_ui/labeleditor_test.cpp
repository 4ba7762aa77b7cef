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

using namespace Qt::StringLiterals;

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
    onModal(u"frmNewLabel"_s, [this](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u" Add new label"_s);
        QApplication::clipboard()->setText(u"just text"_s);
        click(d, u"cmdArr(1)"_s);
        EXPECT_TRUE(child<QLabel>(d, u"imgLabel"_s)->pixmap().isNull()) << "text on the clipboard pastes nothing";
        EXPECT_FALSE(button(d, u"cmdArr(3)"_s)->isEnabled());
        QApplication::clipboard()->setImage(picture(160, 40));
        click(d, u"cmdArr(1)"_s);
        QLabel *preview = child<QLabel>(d, u"imgLabel"_s);
        EXPECT_EQ(preview->size(), QSize(80, 20)) << "2400 x 600 twips show at 1200 x 300";
        EXPECT_FALSE(button(d, u"cmdArr(3)"_s)->isEnabled()) << "no name yet";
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
    EXPECT_EQ(logo.size(), QSize(160, 40));
}

TEST_F(LabelEditorTest, AnImportedJpegIsStoredAsBitmapAndDuplicatesAreRefused)
{
    insert(u"Labels"_s, {u"LabelName"_s}, {u"Decca"_s});
    const QString jpeg = programFile(u"logo.jpg"_s);
    ASSERT_TRUE(picture(30, 30).save(jpeg, "JPG"));
    ui->answerFiles({jpeg});
    onModal(u"frmNewLabel"_s, [this](QDialog &d) {
        click(d, u"cmdArr(0)"_s);
        EXPECT_FALSE(child<QLabel>(d, u"imgLabel"_s)->pixmap().isNull());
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
    const QByteArray before = [&] {
        QFile f(logoFile(id));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    onModal(u"frmNewLabel"_s, [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u" Edit label"_s);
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
        click(d, u"cmdArr(2)"_s);
    });
    EXPECT_FALSE(CMIT(cn, folders()).ModificaItem(ItemKind::Label, id, {}));
    EXPECT_EQ(cn.scalar(u"SELECT LabelName FROM Labels WHERE LabelID = ?"_s, {id}).toString(), u"Archiv"_s);
}

TEST_F(LabelEditorTest, ALogoThatCannotBeWrittenIsReportedAndNothingStored)
{
    DataFolders.Labels = programFile(u"not-a-folder"_s);
    touch(DataFolders.Labels);
    onModal(u"frmNewLabel"_s, [this](QDialog &d) {
        QApplication::clipboard()->setImage(picture(10, 10));
        click(d, u"cmdArr(1)"_s);
        type(d, u"txtArr(0)"_s, u"Hyperion"_s);
        click(d, u"cmdArr(3)"_s);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(ui->messages().size(), 1);
        d.close();
    });
    EXPECT_EQ(CMIT(cn, folders()).AggiungiItem(ItemKind::Label, false), 0);
    EXPECT_EQ(count(u"Labels"_s), 0);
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
    const QString file = programFile(u"huge.png"_s);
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
             data->setData(u"image/png"_s, png);
             QApplication::clipboard()->setMimeData(data);
         }},
        {"decoded on the clipboard", "cmdArr(1)", [&] { QApplication::clipboard()->setImage(huge); }},
    };
    onModal(u"frmNewLabel"_s, [&](QDialog &d) {
        QApplication::clipboard()->setImage(picture(40, 10));
        click(d, u"cmdArr(1)"_s);
        const QImage kept = child<QLabel>(d, u"imgLabel"_s)->pixmap().toImage();
        for (const auto &c : cases) {
            SCOPED_TRACE(c.how);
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
    QApplication::clipboard()->clear();
}
