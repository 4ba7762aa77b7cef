/*
 * Edits one record label: two texts and a logo that comes from its stored file, a picked file or
 * the clipboard. Every picture enters through setLogo(), which keeps it at full size in m_logo,
 * notes in m_logoStored whether it is already on disk, and refreshes the preview. EnableSave()
 * combines that flag with the text state to decide when Save is available. onLoad() needs Id set
 * beforehand, and save() closes the dialog unless the write fails or the name is a duplicate.
 */
#include "items/ui/frmnewlabel.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/pictureintake.h"
#include "core/ui/headerband.h"
#include "core/windowplacement.h"
#include "items/labeldata.h"
#include "items/savefailure.h"
#include "items/ui/charmapbutton.h"
#include "platform/database/dberror.h"
#include "platform/desktop/iinteractive.h"
#include "platform/files/regularfile.h"
#include "platform/values/twips.h"
#include "winutil/clscommondialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFrame>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vl {

frmNewLabel::frmNewLabel(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmNewLabel"), true)
{
    makeFixed(5685, 3540);

    m_band = new HeaderBand(this);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setGeometry(twipsToPx(120), twipsToPx(800), twipsToPx(4100), twipsToPx(2600));

    auto *chars = new CharMapButton(m_frame);
    chars->setGeometry(twipsToPx(60), twipsToPx(60), twipsToPx(1900), twipsToPx(300));
    m_preview = new QLabel(m_frame);
    m_preview->setObjectName(QStringLiteral("imgLabel"));
    m_preview->setScaledContents(true);

    const std::array<QString, 2> captions = {QStringLiteral("Label name:"), QStringLiteral("URL:")};
    const std::array<int, 2> lengths = {50, 250};
    for (int i = 0; i < 2; ++i) {
        // Caption and box form a pair, 230 twips apart, and the pairs are 520 apart: captions at
        // 1450 and 1970, boxes at 1680 and 2200.
        const int y = twipsToPx(1450 + 520 * i);
        auto *l = new QLabel(captions[size_t(i)], m_frame);
        l->setObjectName(QStringLiteral("lblArr(%1)").arg(i));
        l->setGeometry(twipsToPx(60), y, twipsToPx(3900), twipsToPx(220));
        auto *box = new QLineEdit(m_frame);
        box->setObjectName(QStringLiteral("txtArr(%1)").arg(i));
        box->setMaxLength(lengths[size_t(i)]);
        box->setGeometry(twipsToPx(60), y + twipsToPx(230), twipsToPx(3950), twipsToPx(300));
        connect(box, &QLineEdit::textChanged, this, [this, i] {
            // While LoadLabel() fills the boxes, m_loadTexts is not taken yet, so the comparison
            // below would report an edit that nobody made.
            if (m_loading)
                return;
            m_textChanged = m_boxes[size_t(i)]->text() != m_loadTexts[size_t(i)];
            EnableSave();
        });
        m_boxes[size_t(i)] = box;
    }

    // Buttons from the top: Load image, Paste image, Save, Cancel, Help.
    const std::array<std::pair<int, QString>, 5> buttons = {{{0, QStringLiteral("Load image")},
                                                             {1, QStringLiteral("Paste image")},
                                                             {3, QStringLiteral("Save")},
                                                             {2, QStringLiteral("Cancel")},
                                                             {4, QStringLiteral("Help")}}};
    // Looks a button up by its number, since the order on screen differs: Save is number 3 but
    // stands above Cancel, number 2.
    QPushButton *byIndex[5] = {};
    for (size_t k = 0; k < buttons.size(); ++k) {
        auto *b = new QPushButton(buttons[k].second, this);
        b->setObjectName(QStringLiteral("cmdArr(%1)").arg(buttons[k].first));
        b->setAutoDefault(false);
        // The extra 390 twips from the third button on set the picture buttons apart from the
        // rest: tops at 860, 1310, then 2150, 2600 and 3050.
        b->setGeometry(twipsToPx(4350), twipsToPx(860 + 450 * int(k) + (k >= 2 ? 390 : 0)), twipsToPx(1215),
                       twipsToPx(375));
        byIndex[buttons[k].first] = b;
    }
    byIndex[0]->setToolTip(QStringLiteral("Import image from file"));
    byIndex[1]->setToolTip(QStringLiteral("Paste image from clipboard"));
    m_save = byIndex[3];
    m_save->setDefault(true);
    m_save->setEnabled(false);
    connect(byIndex[0], &QPushButton::clicked, this, [this] { ImportLogo(); });
    connect(byIndex[1], &QPushButton::clicked, this, [this] { PasteLogo(); });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    // Id is cleared before closing because the caller reads it afterwards: cancelling an edit of
    // label 12 hands back 0.
    connect(byIndex[2], &QPushButton::clicked, this, [this] {
        Id = 0;
        reject();
    });
    connect(byIndex[4], &QPushButton::clicked, this, [this] { sendHelpKey(); });
    setHelpTopic(HelpContext::LabelEditor);
}

// The snapshot of the texts is taken last, after LoadLabel() has filled the boxes; for a new label
// it is two empty strings.
void frmNewLabel::onLoad()
{
    if (Id != 0) {
        setWindowTitle(QStringLiteral(" Edit label"));
        LoadLabel();
    } else {
        setWindowTitle(QStringLiteral(" Add new label"));
    }
    m_band->setIconKey(QStringLiteral("Label"));
    m_band->setTitle(QStringLiteral("Add or edit a label"));
    m_band->setHint(QStringLiteral("You may also import the label logo."));
    for (size_t i = 0; i < 2; ++i)
        m_loadTexts[i] = m_boxes[i]->text();
}

void frmNewLabel::LoadLabel()
{
    m_loading = true;
    try {
        if (const auto v = LabelData::Load(*Cn, Id)) {
            m_boxes[0]->setText(v->name);
            m_boxes[1]->setText(v->url);
            // Kept as it came from the database, not as the box shows it after its limit of 50
            // characters. UpdateLabel() gets it along with the new values.
            m_loadedName = v->name;
            const QString logo = LabelData::LogoFile(DataFolders.Labels, Id);
            // When the file can't be opened the texts stay loaded and the label is edited without
            // a logo.
            if (QFile file; RegularFile::openOrTell(logo, file)) {
                // A stored logo was checked when it came in; read by its content, whatever its name says.
                QImageReader reader(&file);
                reader.setDecideFormatFromContent(true);
                setLogo(reader.read(), true);
            }
        }
    } catch (const DbError &) {
        // The boxes stay as far as they were filled.
    }
    // Stands after the handler so that it also runs when the load threw. If the flag stayed set,
    // typing would no longer reach EnableSave().
    m_loading = false;
}

// Takes over a picture for preview and saving. A null image changes nothing, so an unreadable file
// leaves the earlier logo in place.
void frmNewLabel::setLogo(const QImage &image, bool stored)
{
    if (image.isNull())
        return;
    m_logo = image;
    m_logoStored = stored;
    FitLogo();
}

void frmNewLabel::FitLogo()
{
    // The preview keeps the logo's place of old: centred in a 1400-twip-high area at the frame's top right.
    constexpr int centreX = 4100 - 60 - 600;
    // The fitting works in twips, so the pixel size is converted first and the resulting rectangle
    // is converted back for the widget. Only the preview label is scaled; m_logo keeps its full
    // size.
    const QRect r = LabelData::FitLogo(QSize(pxToTwips(m_logo.width()), pxToTwips(m_logo.height())));
    m_preview->setPixmap(QPixmap::fromImage(m_logo));
    // The lower bound of 1 keeps a very flat or narrow logo visible when its short side would
    // round to 0 pixels.
    m_preview->setGeometry(twipsToPx(centreX + r.left() - 3100), twipsToPx(r.top()), std::max(1, twipsToPx(r.width())),
                           std::max(1, twipsToPx(r.height())));
}

void frmNewLabel::ImportLogo()
{
    clsCommonDialog dlg;
    dlg.Parent = this;
    dlg.setDialogTitle(QStringLiteral("Add label image"));
    dlg.CancelError = false;
    dlg.Filename.clear();
    dlg.InitDir = GetLastDir(QStringLiteral("Label"));
    dlg.Filter = PictureOpenFilter();
    // Leaving the file dialog without a choice ends here, with the present logo untouched.
    if (!dlg.ShowOpen() || dlg.Filename.isEmpty())
        return;
    QString why;
    const QImage picture = ReadPictureToTakeIn(dlg.Filename, &why);
    if (picture.isNull()) {
        msgBox(why, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    // Remembered only once the picture could be read, so a refused file does not change the
    // starting folder.
    SetLastDir(QStringLiteral("Label"), dlg.Filename);
    // The false marks the picture as not yet stored, which lets EnableSave() allow saving without
    // a text change and makes save() hand the picture on.
    setLogo(picture, false);
    EnableSave();
}

void frmNewLabel::PasteLogo()
{
    QString why;
    const QImage picture = ClipboardPictureToTakeIn(QApplication::clipboard()->mimeData(), &why);
    if (picture.isNull()) {
        // No picture and no reason ends quietly; a message appears only when there is something to
        // tell.
        if (!why.isEmpty())
            msgBox(why, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    setLogo(picture, false);
    EnableSave();
}

void frmNewLabel::EnableSave()
{
    // A name is required, and blanks alone don't count. With a stored logo a text must also have
    // changed; with a new picture or none, the name is enough.
    m_save->setEnabled(!m_boxes[0]->text().trimmed().isEmpty() && (!m_logoStored || m_textChanged));
}

void frmNewLabel::save()
{
    const LabelValues values{m_boxes[0]->text(), m_boxes[1]->text()};
    // A stored logo is not written again: a null image goes to the data layer in its place, as it
    // does when there is no logo.
    const QImage logo = m_logoStored ? QImage() : m_logo;
    LabelData::Outcome outcome;
    try {
        if (Id != 0) {
            outcome = LabelData::UpdateLabel(*Cn, DataFolders.Labels, Id, m_loadedName, values, logo);
            MustRefresh = outcome == LabelData::Outcome::Saved;
        } else {
            // The id goes through a local, so an insert that throws leaves Id at 0 and the next
            // Save is an insert again.
            qint32 id = 0;
            outcome = LabelData::InsertLabel(*Cn, DataFolders.Labels, values, logo, id);
            Id = id;
        }
    } catch (const DbError &e) {
        ReportSaveFailure(e);
        return;
    }
    // The dialog stays open with its texts, so the name can be changed and saved again.
    if (outcome == LabelData::Outcome::Duplicate) {
        msgBox(values.name.trimmed() + QStringLiteral(" is already in archive!"), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    accept();
}

// QDialog would treat Esc as a reject. All other keys are passed on, which keeps Enter working for
// the default button.
void frmNewLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return; // no button answers Esc
    QDialog::keyPressEvent(event);
}

} // namespace vl
