/*
 * Shows objPicture stretched over a small tool window and offers to save it from a toolbar that
 * appears near the top left corner. The label fills the window, so its mouse positions are also
 * window positions, and eventFilter uses them to show or hide the toolbar. The picture is read
 * again at each show and each activation, so a new objPicture appears then.
 */
#include "core/ui/frmcoverpreview.h"

#include "core/iconregistry.h"
#include "core/pictureexport.h"
#include "platform/values/twips.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QToolBar>

namespace vl {

frmCoverPreview::frmCoverPreview(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmCoverPreview"), false)
{
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral(" Cover preview"));
    resize(twipsToPx(4170), twipsToPx(3210));

    m_cover = new QLabel(this);
    m_cover->setObjectName(QStringLiteral("imgCover"));
    m_cover->setScaledContents(true);
    // Without tracking, the label would get moves only while a button is held down.
    m_cover->setMouseTracking(true);
    m_cover->installEventFilter(this);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("tbrSave"));
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setStyleSheet(QStringLiteral("QToolBar#tbrSave { border: 1px solid palette(mid); "
                                            "background: palette(button); }"));
    QAction *save =
        m_toolbar->addAction(IconRegistry::icon(ImageList::IL16, QStringLiteral("Save")), QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("Save"));
    save->setToolTip(QStringLiteral("Save"));
    // objPicture is read at the click, so the export takes the picture held at that moment.
    connect(save, &QAction::triggered, this, [this] { ExportPictureToFile(objPicture); });
    m_toolbar->adjustSize();
    m_toolbar->hide();
}

void frmCoverPreview::onLoad()
{
    m_toolbar->hide();
}

void frmCoverPreview::showEvent(QShowEvent *event)
{
    PlacedDialog::showEvent(event);
    m_cover->setPixmap(QPixmap::fromImage(objPicture));
}

void frmCoverPreview::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_cover->setPixmap(QPixmap::fromImage(objPicture));
}

void frmCoverPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    m_cover->setGeometry(0, 0, width(), height());
    m_toolbar->move(twipsToPx(100), twipsToPx(100));
}

bool frmCoverPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cover && event->type() == QEvent::MouseMove) {
        const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
        // At 900 twips across and 400 down the bar shows; at 1500 across and 400 down it hides.
        // Moves over the bar itself don't reach the label, so it stays.
        const bool nearCorner = pxToTwips(p.x()) < 1000 && pxToTwips(p.y()) < 1000;
        m_toolbar->setVisible(nearCorner);
        if (nearCorner)
            m_toolbar->raise();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vl
