#pragma once

#include "core/cardcommands.h"
#include "core/iwindowfactory.h"
#include "core/ui/mdichild.h"

#include <QImage>

class QLabel;
class QMdiArea;

namespace vl {

// A picture of a card in a child window of its own, zoomed through the main window's zoom box in steps of
// ten per cent. It keeps no placement: it opens at the picture's size fitted into 4000 x 4000 twips.
class frmPic : public MdiChild, public ICardCommandTarget
{
    Q_OBJECT
public:
    explicit frmPic(const PicArgs &args, QWidget *parent = nullptr);

    bool runCardCommand(const CardCommandCall &call) override;
    CardState cardState() const override;

    // The window's outer size at that percentage of the picture's size.
    void ResizeForm(qint16 percent);
    qint16 Zoom = 1;
    qint32 FittedZoom() const { return m_fittedZoom; }
    int zoomIndex() const { return m_zoomIndex; }
    QLabel *Image1() const { return m_image1; }
    // The pointer of the picture: 1 zoom in, -1 zoom out, 0 the default (no zoom mode).
    void setPointerMode(int mode);
    int pointerMode() const { return m_pointer; }
    // A click on the picture in a zoom mode: one step in that direction.
    void Image1_Click();

protected:
    void onLoad() override;
    void onActivated() override;
    void onDeactivated() override;
    void onClosing() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *outer();
    void selectZoom(int index);

    QString m_cardCaption;
    QString m_title;
    QString m_imageId;
    qint32 m_pictureWidth = 0;
    qint32 m_pictureHeight = 0;
    qint32 m_fittedWidth = 0;
    qint32 m_fittedHeight = 0;
    qint32 m_fittedZoom = 100;
    int m_zoomIndex = 0; // SavedZoomIndex, and the entry shown while active
    int m_pointer = 0;
    QLabel *m_image1 = nullptr;
};

// A new viewer in the main window's child area (a window of its own without one).
void openPicture(QMdiArea *area, const PicArgs &args);

} // namespace vl
