/*
 * Shows a card's pictures one at a time, scaled into the side panel, and carries out the commands
 * on them. m_rows holds the list with its current row, and m_picImage the full-size picture on
 * show, which may also be a preview not stored yet. showCurrentRow loads a picture and its title,
 * but RefreshImageBar has to follow to draw it. Import and paste put the new picture into
 * m_picImage, ask for a title and then store it; undoPreview brings the current row back when that
 * is cancelled or fails. m_missed tells whether the last load ended in the placeholder.
 */
#include "attachments/ui/cardimages.h"

#include "attachments/imagestore.h"
#include "attachments/picturefit.h"
#include "attachments/ui/frmsort.h"
#include "attachments/ui/imagedocprompts.h"
#include "core/class1.h"
#include "core/failingstep.h"
#include "core/globals.h"
#include "core/imainwindow.h"
#include "core/launchers.h"
#include "core/pictureexport.h"
#include "core/pictureintake.h"
#include "core/texthelpers.h"
#include "core/windowplacement.h"
#include "platform/desktop/iinteractive.h"
#include "platform/values/twips.h"
#include "winutil/cfileinfo.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <exception>

namespace vl {

namespace {

void placeTwips(QWidget *w, const QRect &r)
{
    if (w)
        w->setGeometry(twipsToPx(r.x()), twipsToPx(r.y()), twipsToPx(r.width()), twipsToPx(r.height()));
}

// Built on first use and kept in the static for later calls, so the resource is not fetched for
// each missing file.
QImage missingPicture()
{
    static QImage picture;
    if (picture.isNull()) {
        try {
            picture = ResLib().GetDLLResBitmap(ResBitmapMissed).toImage();
        } catch (const std::exception &) {
            // Without the resource library the same size is drawn here.
            picture = QImage(160, 240, QImage::Format_RGB32);
            picture.fill(Qt::white);
            QPainter p(&picture);
            p.setPen(QPen(Qt::gray, 2));
            p.drawRect(1, 1, 157, 237);
            p.drawLine(20, 40, 140, 200);
            p.drawLine(140, 40, 20, 200);
        }
    }
    return picture;
}

// The title a new picture gets unless the user changes it: the card's title without its double blanks.
QString defaultNewTitle(const QString &cardTitle)
{
    QString t = cardTitle;
    t.replace(QLatin1String("  "), QString());
    // Trimmed before the cut, so leading blanks do not use up the 250 characters, the same limit
    // the title box gets in askTitleAndStore.
    return t.trimmed().left(250);
}

} // namespace

// Needs the card's widget, which makeImagesCardPart checks. The labels and the panel may be
// missing, and without Cn there is no store; the other methods test for these.
CardImages::CardImages(ICardContext &card) : m_card(card)
{
    QWidget *w = card.cardWidget();
    m_imageBar = w->findChild<QLabel *>(QStringLiteral("ImageBar"));
    m_lblImageName = w->findChild<QLabel *>(QStringLiteral("lblImageName"));
    m_picBar = w->findChild<QWidget *>(QStringLiteral("PicBar"));
    if (m_imageBar) {
        // The label stretches its pixmap to its own geometry, so RefreshImageBar can hand over the
        // full-size picture and just set a rectangle.
        m_imageBar->setScaledContents(true);
        // Without tracking, a widget gets move events only while a button is held, and the tool
        // tip would not be renewed on hovering.
        m_imageBar->setMouseTracking(true);
        m_imageBar->installEventFilter(this);
    }
    if (m_lblImageName)
        m_lblImageName->installEventFilter(this);
    if (Cn)
        m_store = std::make_unique<ImageStore>(*Cn, DataFolders.Images);
}

CardImages::~CardImages() = default;

void CardImages::load(CardLoadStep s)
{
    if (s == CardLoadStep::Images)
        LoadImages();
}

// True means that the command was taken, whether or not it had an effect. call.replace makes
// import and paste overwrite the current picture instead of adding one.
bool CardImages::runCardCommand(const CardCommandCall &call)
{
    switch (call.command) {
    case CardCommand::PreviousImage:
        PreviousImage();
        return true;
    case CardCommand::NextImage:
        NextImage();
        return true;
    case CardCommand::ImportImageFromFile:
        ImportImageFromFile(call.replace);
        return true;
    case CardCommand::PasteImageFromClipboard:
        PasteImageFromClipboard(call.replace);
        return true;
    case CardCommand::Rename_Image:
        Rename_Image();
        return true;
    case CardCommand::Remove_Image:
        Remove_Image();
        return true;
    case CardCommand::ImagesAllToPic:
        ImagesAllToPic();
        return true;
    case CardCommand::LoadImagesForSort:
        LoadImagesForSort();
        return true;
    case CardCommand::ExportImageToFile:
        ExportImageToFile();
        return true;
    case CardCommand::CopyImage:
        if (!m_rows.isEmpty() && !m_picImage.isNull())
            QApplication::clipboard()->setImage(m_picImage);
        return true;
    default:
        return false;
    }
}

void CardImages::addToState(CardState &state) const
{
    state.imageCount = m_rows.RecordCount();
}

QString CardImages::cardCaption() const
{
    return CardCaption(m_card);
}

// Reads the card's navigation first and changes just the image fields, so what the documents part
// has set stays.
void CardImages::tellPositions()
{
    CardNavigation nav = m_card.navigation();
    nav.imagePos = m_positionText.isEmpty() ? QStringLiteral("-1") : m_positionText;
    nav.back1 = m_back;
    nav.forward1 = m_forward;
    ShowNavigation(m_card, nav);
}

// ---- Showing ----

void CardImages::LoadImages()
{
    std::vector<ImageDocRow> rows;
    if (m_store)
        skipFailingStep([&] { rows = m_store->rows(m_card.cardId(), m_card.cardKind()); });
    m_rows.assign(std::move(rows));
    if (m_rows.isEmpty()) {
        m_picImage = QImage();
        if (m_imageBar)
            m_imageBar->setPixmap(QPixmap());
        if (m_lblImageName)
            m_lblImageName->clear();
        SetImageBarFrame(false);
        m_missed = false;
        m_positionText.clear();
        m_back = m_forward = false;
        tellPositions();
        return;
    }
    Manage_Images();
}

// Run after the list has changed, as it works out both flags anew. They are set ahead of
// showCurrentRow, which sends them to the card, and the layout comes last because it depends on
// the size of the picture loaded there.
void CardImages::Manage_Images()
{
    const int count = m_rows.RecordCount();
    const int pos = m_rows.AbsolutePosition();
    m_forward = pos < count;
    m_back = pos > 1;
    if (count < 1) {
        m_positionText.clear();
        if (m_lblImageName)
            m_lblImageName->clear();
        m_picImage = QImage();
        if (m_imageBar)
            m_imageBar->setPixmap(QPixmap());
        SetImageBarFrame(false);
        tellPositions();
        return;
    }
    showCurrentRow();
    SetImageBarFrame(true);
    RefreshImageBar();
}

// Changes m_picImage and the texts but not the image label, and takes m_back and m_forward as the
// caller left them.
void CardImages::showCurrentRow()
{
    const ImageDocRow *row = m_rows.current();
    if (!row)
        return;
    m_picImage = LoadImageOrMissed(m_store ? m_store->fileOf(row->ID) : QString());
    m_positionText = QStringLiteral("%1 of %2").arg(m_rows.AbsolutePosition()).arg(m_rows.RecordCount());
    if (m_lblImageName)
        m_lblImageName->setText(row->Title);
    tellPositions();
}

void CardImages::NextImage()
{
    if (m_rows.MoveNext()) {
        m_back = true;
        m_forward = m_rows.AbsolutePosition() < m_rows.RecordCount();
        showCurrentRow();
    }
    RefreshImageBar();
}

void CardImages::PreviousImage()
{
    if (m_rows.MovePrevious()) {
        m_forward = true;
        m_back = m_rows.AbsolutePosition() > 1;
        showCurrentRow();
    }
    RefreshImageBar();
}

// Sets m_missed and m_missedWhy along with the result. The reason is cleared first, so a path that
// is empty or leads to no file leaves it empty and imageBarTip falls back on its own words. For a
// file that exists but gives no picture, the reason is whatever readPicture put there.
QImage CardImages::LoadImageOrMissed(const QString &path)
{
    m_missedWhy.clear();
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        QImage picture = ImageStore::readPicture(path, &m_missedWhy);
        if (!picture.isNull()) {
            m_missed = false;
            return picture;
        }
    }
    m_missed = true;
    return missingPicture();
}

// The two cases differ in more than the frame: with a picture the geometry is left to
// RefreshImageBar, without one the label becomes a sunken box of its own size.
void CardImages::SetImageBarFrame(bool hasPicture)
{
    if (!m_imageBar)
        return;
    if (hasPicture) {
        m_imageBar->setFrameShape(QFrame::NoFrame);
        return;
    }
    m_imageBar->setFrameShape(QFrame::Panel);
    m_imageBar->setFrameShadow(QFrame::Sunken);
    const int inner = m_picBar ? pxToTwips(m_picBar->width()) : 4000;
    // 800 stays free on each side: an inner width of 4000 gives a box 2400 wide and 2400 high.
    placeTwips(m_imageBar, QRect(800, 800, inner - 1600, 2400));
}

void CardImages::RefreshImageBar()
{
    if (!m_imageBar || !m_picBar || m_picBar->width() <= 0)
        return;
    // Both must be empty: on a card without pictures the preview of its first one has no row yet,
    // but still has to be shown.
    if (m_rows.isEmpty() && m_picImage.isNull()) {
        SetImageBarFrame(false);
        return;
    }
    const double w = double(m_picImage.width()) * TwipsPerPixel;
    const double h = double(m_picImage.height()) * TwipsPerPixel;
    const QRect r = RefreshImageBarRect(w, h, pxToTwips(m_picBar->width()), !m_picImage.isNull());
    m_imageBar->setPixmap(QPixmap::fromImage(m_picImage));
    placeTwips(m_imageBar, r);
    // The picture starts at 300, so the title begins 100 below its lower edge: a height of 5000
    // puts it at 5400.
    if (m_lblImageName)
        placeTwips(m_lblImageName, QRect(100, r.height() + 400, 3800, 1000));
}

// Works from the current row and m_missed, and asks the disk for the file size whenever it
// describes a picture that was loaded. The width and height are those of the full picture, not of
// the scaled label.
QString CardImages::imageBarTip() const
{
    const ImageDocRow *row = m_rows.current();
    if (!row || !m_store)
        return {};
    if (m_missed)
        return m_missedWhy.isEmpty() ? QStringLiteral("Missed file") : m_missedWhy;
    return QStringLiteral("File size: %1; %2 x %3 pixel. Double-Click to enlarge")
        .arg(CFileInfo::FormatFileSize(QFileInfo(m_store->fileOf(row->ID)).size()))
        .arg(m_picImage.width())
        .arg(m_picImage.height());
}

void CardImages::popup()
{
    if (IMainWindow *mw = mainWindow()) {
        mw->EnableMnuCard();
        mw->ShowCardPopup(CardMenu::CardImages);
    }
}

// Exceptions must not pass through Qt's event delivery, so the handlers run inside
// skipFailingStep.
bool CardImages::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_imageBar) {
        switch (event->type()) {
        case QEvent::MouseMove:
            skipFailingStep([this] { m_imageBar->setToolTip(imageBarTip()); });
            break;
        case QEvent::MouseButtonDblClick:
            skipFailingStep([this] { OpenImageViewer(); });
            return true;
        case QEvent::MouseButtonPress:
            // Here the right button counts even with another one held, while the title label below
            // asks for the right button alone.
            if (static_cast<QMouseEvent *>(event)->buttons() & Qt::RightButton) {
                skipFailingStep([this] { popup(); });
                return true;
            }
            break;
        default:
            break;
        }
    } else if (watched == m_lblImageName) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            if (!m_lblImageName->text().trimmed().isEmpty())
                skipFailingStep([this] { Rename_Image(); });
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent *>(event)->buttons() == Qt::RightButton) {
            skipFailingStep([this] { popup(); });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- Viewers and export ----

void CardImages::OpenImageViewer()
{
    const ImageDocRow *row = m_rows.current();
    if (m_missed || !row)
        return;
    OpenNewFormPic(cardCaption(), EscapeAmpersand(row->Title), QString::number(row->ID),
                   float(m_picImage.width() * TwipsPerPixel), float(m_picImage.height() * TwipsPerPixel));
}

void CardImages::ImagesAllToPic()
{
    if (m_rows.isEmpty() || !m_store)
        return;
    for (const ImageDocRow &row : m_rows.rows()) {
        const QString file = m_store->fileOf(row.ID);
        if (!QFileInfo(file).isFile())
            continue;
        skipFailingStep([&] {
            m_picImage = LoadImageOrMissed(file);
            OpenNewFormPic(cardCaption(), row.Title, QString::number(row.ID), float(m_picImage.width() * TwipsPerPixel),
                           float(m_picImage.height() * TwipsPerPixel));
        });
    }
    // The loop used m_picImage as working storage without moving the current row. Loading that row
    // again restores the picture on show, together with m_missed and its reason.
    if (const ImageDocRow *row = m_rows.current())
        m_picImage = LoadImageOrMissed(m_store->fileOf(row->ID));
}

void CardImages::ExportImageToFile()
{
    ExportPictureToFile(m_picImage);
}

// ---- Adding, replacing, renaming, removing, sorting ----

void CardImages::undoPreview()
{
    // m_picImage still holds the picture that was not stored. Without a row there is nothing to go
    // back to, so the panel is emptied.
    const ImageDocRow *row = m_rows.current();
    if (!row) {
        m_picImage = QImage();
        if (m_imageBar)
            m_imageBar->setPixmap(QPixmap());
        SetImageBarFrame(false);
        return;
    }
    // A current file that has gone meanwhile shows as the missing picture, not as the preview.
    m_picImage = LoadImageOrMissed(m_store ? m_store->fileOf(row->ID) : QString());
    RefreshImageBar();
}

// The caller has already put the new picture into m_picImage. Drawing it first lets the user see
// it while typing the title.
void CardImages::askTitleAndStore(bool replace)
{
    RefreshImageBar();
    QString initial;
    if (replace) {
        if (const ImageDocRow *row = m_rows.current())
            initial = row->Title;
    } else {
        QWidget *w = m_card.cardWidget();
        const QLabel *labelUp = w ? w->findChild<QLabel *>(QStringLiteral("LabelUp")) : nullptr;
        initial = defaultNewTitle(labelUp ? labelUp->text() : m_card.ShortCaption());
    }
    const QString title =
        OpenNewFormInputBox(QStringLiteral("Add"), QStringLiteral("New image"), QStringLiteral("Image title"), 250,
                            initial, QStringLiteral("Images"), QStringLiteral("New image title"), true);
    if (title.isEmpty()) {
        undoPreview();
        return;
    }
    if (replace)
        Replace_Image(title);
    else
        Save_Image(title);
}

void CardImages::PasteImageFromClipboard(bool replace)
{
    if (replace && m_rows.isEmpty())
        return;
    QString why;
    const QImage picture = ClipboardPictureToTakeIn(QApplication::clipboard()->mimeData(), &why);
    if (picture.isNull()) {
        if (!why.isEmpty())
            msgBox(why, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("New image"));
        return;
    }
    m_picImage = picture;
    askTitleAndStore(replace);
}

void CardImages::ImportImageFromFile(bool replace)
{
    if (replace && m_rows.isEmpty())
        return;
    const std::optional<QString> file =
        ChooseFileToOpen(QStringLiteral("Import Image"), PictureOpenFilter(), QStringLiteral("Image"));
    if (!file)
        return;
    QString why;
    const QImage picture = ReadPictureToTakeIn(*file, &why);
    if (picture.isNull()) {
        msgBox(why, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Import Image"));
        return;
    }
    m_picImage = picture;
    askTitleAndStore(replace);
}

void CardImages::Save_Image(const QString &title)
{
    // Preset for the case without a store, in which add does not run and cannot fill in a reason.
    QString error = QStringLiteral("The catalogue is not open.");
    std::optional<ImageDocRow> row;
    if (m_store)
        row = m_store->add(m_card.cardId(), m_card.cardKind(), title, m_picImage, &error);
    if (!row) {
        ReportFailure(QStringLiteral("The image could not be saved."), error, QStringLiteral("New image"));
        undoPreview();
        return;
    }
    m_rows.append(*row);
    // Renews the position text and the flags for the longer list, and loads the current row's
    // picture from its file.
    Manage_Images();
}

// The picture is on show already as the preview, and neither the count nor the position changes,
// so once the store has replaced it just the title needs renewing.
void CardImages::Replace_Image(const QString &title)
{
    ImageDocRow *row = m_rows.current();
    if (!row || !m_store)
        return;
    QString error;
    if (!m_store->replace(row->ID, title, m_picImage, &error)) {
        ReportFailure(QStringLiteral("The image could not be replaced."), error, QStringLiteral("New image"));
        undoPreview();
        return;
    }
    row->Title = m_store->storedTitle(title);
    // The new picture did not come through LoadImageOrMissed, so the flag is cleared here. Left
    // set after replacing a missing picture, it would keep the viewer closed and the tip on the
    // missing file.
    m_missed = false;
    if (m_lblImageName)
        m_lblImageName->setText(row->Title);
}

void CardImages::Rename_Image()
{
    ImageDocRow *row = m_rows.current();
    if (!row || !m_store)
        return;
    const QString title = OpenNewFormInputBox(QStringLiteral("Rename"), QStringLiteral("Rename Image"),
                                              QStringLiteral("Image title"), 250, row->Title, QStringLiteral("Images"),
                                              QStringLiteral("Rename the current image"), false);
    if (title.isEmpty())
        return;
    QString error;
    if (!m_store->rename(row->ID, title, &error)) {
        ReportFailure(QStringLiteral("The image could not be renamed."), error, QStringLiteral("Rename Image"));
        return;
    }
    row->Title = m_store->storedTitle(title);
    if (m_lblImageName)
        m_lblImageName->setText(row->Title);
}

void CardImages::Remove_Image()
{
    const ImageDocRow *row = m_rows.current();
    if (!row || !m_store)
        return;
    if (!ConfirmRemoval(row->Title, cardCaption(), QStringLiteral("Remove image"), 1))
        return;
    QString error;
    if (!m_store->remove(row->ID, &error)) {
        ReportFailure(QStringLiteral("The image could not be removed."), error, QStringLiteral("Remove image"));
        return;
    }
    // row must not be used past this point, as its entry leaves the list.
    m_rows.removeCurrent();
    Manage_Images();
}

void CardImages::LoadImagesForSort()
{
    QWidget *w = m_card.cardWidget();
    const SortResult result = openSort(w ? w->window() : nullptr, frmSort::Table::Images, m_card.cardId(),
                                       m_card.cardKind(), m_card.ShortCaption());
    if (result.RetBool && !result.ArrSorted.isEmpty())
        Sort_Images(result.ArrSorted);
}

void CardImages::Sort_Images(const QList<qint64> &ArrSorted)
{
    if (!m_store)
        return;
    QString error;
    if (!m_store->sort(m_card.cardId(), m_card.cardKind(), ArrSorted, &error)) {
        ReportFailure(QStringLiteral("The new order could not be saved."), error, QStringLiteral("Sort images"));
        return;
    }
    // Sorting changes the store alone; reading the list again brings the new order into m_rows.
    LoadImages();
}

std::unique_ptr<ICardPart> makeImagesCardPart(ICardContext &card)
{
    // ImageBar decides whether a card gets this part. The test on the widget also protects the
    // constructor, which uses it unchecked.
    if (!card.cardWidget() || !card.cardWidget()->findChild<QLabel *>(QStringLiteral("ImageBar")))
        return nullptr;
    return std::make_unique<CardImages>(card);
}

} // namespace vl
