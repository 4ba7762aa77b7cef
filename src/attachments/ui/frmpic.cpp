/*
 * Shows one picture in a child window whose size is the zoom. openPicture creates the viewer;
 * onLoad fits the window, stores the picture's size in the form tag and reads the image. A zoom
 * choice, from a click or from a command, ends in ResizeForm, which sizes the window from that
 * tag, and resizeEvent stretches the label to fill it. m_zoomIndex remembers this viewer's entry
 * while the shared zoom box serves another window.
 */
#include "attachments/ui/frmpic.h"

#include "attachments/imagestore.h"
#include "attachments/picturefit.h"
#include "core/globals.h"
#include "core/iconregistry.h"
#include "core/imainwindow.h"
#include "platform/values/twips.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include <cmath>

namespace vl {

frmPic::frmPic(const PicArgs &args, QWidget *parent)
    : MdiChild(QStringLiteral("frmPic"), QString(), parent), m_cardCaption(args.text1), m_title(args.text2),
      m_imageId(args.text3), m_pictureWidth(qint32(std::lround(args.number1))),
      m_pictureHeight(qint32(std::lround(args.number2)))
{
    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setScaledContents(true);
    m_image1->installEventFilter(this);
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Images")));
}

// In the child area the frame around this widget carries the visible size and title, so resizing
// goes to it; without one the widget is its own window.
QWidget *frmPic::outer()
{
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    return sub ? static_cast<QWidget *>(sub) : this;
}

void frmPic::onLoad()
{
    const ViewerFit fit = FitViewerSize(m_pictureWidth, m_pictureHeight);
    m_fittedWidth = fit.FittedWidth;
    m_fittedHeight = fit.FittedHeight;
    m_fittedZoom = fit.FittedZoom;
    outer()->resize(twipsToPx(m_fittedWidth), twipsToPx(m_fittedHeight));
    // ResizeForm splits this text again and cardState hands it out; a 6000 by 4500 picture gives
    // 6000:4500.
    setFormTag(QStringLiteral("%1:%2").arg(m_pictureWidth).arg(m_pictureHeight));
    setWindowTitle(m_title);
    if (outer() != this)
        outer()->setWindowTitle(m_title);
    // Only a number names a picture file.
    bool numeric = false;
    const qint64 id = m_imageId.toLongLong(&numeric);
    if (numeric && id > 0) {
        QString why;
        const QImage picture =
            ImageStore::readPicture(DataFolders.Images + QLatin1Char('/') + QString::number(id), &why);
        m_image1->setPixmap(QPixmap::fromImage(picture));
    }
    Zoom = 1;
}

void frmPic::onActivated()
{
    if (IMainWindow *mw = mainWindow()) {
        mw->FillZoomBox(ZoomEntries(m_fittedZoom), m_zoomIndex);
        mw->EnableZoomBox(true);
    }
    // Goes back to the size of this viewer's own entry, so a size dragged by the frame does not
    // outlast the next activation.
    ResizeForm(qint16(ZoomPercent(m_zoomIndex, m_fittedZoom)));
}

// Only the active viewer's steps are in the zoom box; its own entry stays in m_zoomIndex meanwhile.
void frmPic::onDeactivated()
{
    if (IMainWindow *mw = mainWindow()) {
        mw->FillZoomBox({}, -1);
        mw->EnableZoomBox(false);
    }
}

void frmPic::onClosing()
{
    // Keeps the zoom box from showing the steps of a viewer that is gone.
    onDeactivated();
}

void frmPic::resizeEvent(QResizeEvent *event)
{
    MdiChild::resizeEvent(event);
    m_image1->setGeometry(rect());
}

// Works from the picture's stored size, not the current one, so repeated zooming does not pile up
// rounding errors. A malformed tag or a percentage of zero or less changes nothing.
void frmPic::ResizeForm(qint16 percent)
{
    const QStringList parts = formTag().split(QLatin1Char(':'));
    if (parts.size() != 2 || percent <= 0)
        return;
    bool okW = false, okH = false;
    const qint32 w = parts[0].toInt(&okW), h = parts[1].toInt(&okH);
    if (!okW || !okH)
        return;
    const QSize size = ZoomedSize(w, h, percent);
    outer()->resize(twipsToPx(size.width()), twipsToPx(size.height()));
    // The zoom box's entry follows a size chosen there.
    if (ZoomPercent(m_zoomIndex, m_fittedZoom) != percent) {
        // The lowest matching index wins; without a match the entry stays as it was.
        for (int i = 0; i <= 10; ++i)
            if (ZoomPercent(i, m_fittedZoom) == percent) {
                m_zoomIndex = i;
                break;
            }
    }
}

void frmPic::selectZoom(int index)
{
    // Set before resizing: ResizeForm then finds the percentage already matching and skips its
    // search, which could settle on another entry of the same size.
    m_zoomIndex = index;
    if (IMainWindow *mw = mainWindow())
        mw->FillZoomBox(ZoomEntries(m_fittedZoom), index);
    ResizeForm(qint16(ZoomPercent(index, m_fittedZoom)));
}

void frmPic::setPointerMode(int mode)
{
    m_pointer = mode;
    if (mode == 0) {
        m_image1->unsetCursor();
        return;
    }
    const QIcon icon =
        IconRegistry::icon(ImageList::IL16, mode > 0 ? QStringLiteral("ZoomIn") : QStringLiteral("ZoomOut"));
    m_image1->setCursor(icon.isNull() ? QCursor(Qt::CrossCursor) : QCursor(icon.pixmap(16, 16)));
}

void frmPic::Image1_Click()
{
    if (m_pointer == 0)
        return;
    // m_pointer decides whether a click counts, Zoom gives the direction; the two arrive in
    // separate commands. A negative result means no step.
    const int next = NextZoomIndex(m_zoomIndex, Zoom, m_fittedZoom);
    if (next >= 0)
        selectZoom(next);
    // Entries 1 and 10 end the zoom mode, so the next click does nothing until a zoom pointer is
    // set again.
    if (m_zoomIndex == 1 || m_zoomIndex == 10)
        setPointerMode(0);
}

bool frmPic::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_image1 && event->type() == QEvent::MouseButtonPress) {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (button == Qt::LeftButton) {
            Image1_Click();
            return true;
        }
        if (button == Qt::RightButton) {
            if (IMainWindow *mw = mainWindow())
                mw->ShowCardPopup(CardMenu::Zoom);
            return true;
        }
    }
    return MdiChild::eventFilter(watched, event);
}

bool frmPic::runCardCommand(const CardCommandCall &call)
{
    switch (call.command) {
    case CardCommand::Zoom:
        Zoom = call.zoom;
        return true;
    case CardCommand::Image1:
        setPointerMode(call.zoom);
        return true;
    case CardCommand::ResizeForm:
        // The fitted entry and a preset can have one size; the box says which of them was chosen.
        if (ZoomPercent(call.index, m_fittedZoom) == call.zoom)
            m_zoomIndex = call.index;
        ResizeForm(call.zoom);
        return true;
    default:
        return false;
    }
}

CardState frmPic::cardState() const
{
    CardState s;
    s.name = QStringLiteral("frmPic");
    s.Tag = formTag();
    return s;
}

void openPicture(QMdiArea *area, const PicArgs &args)
{
    auto *pic = new frmPic(args);
    if (area) {
        QMdiSubWindow *frame = area->addSubWindow(pic);
        // Closing the frame destroys it together with the viewer, its child.
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->show();
        area->setActiveSubWindow(frame);
    } else {
        pic->show();
    }
}

} // namespace vl
