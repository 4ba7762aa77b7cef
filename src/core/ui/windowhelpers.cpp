#include "core/ui/windowhelpers.h"

#include "core/imainwindow.h"
#include "core/texthelpers.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace vl {

void CenterForm(QWidget &window)
{
    QScreen *screen = nullptr;
    if (QWidget *owner = window.parentWidget())
        screen = owner->window()->screen();
    if (!screen)
        screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window.frameGeometry().size();
    window.move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

void FitFormToMdi(QWidget &window)
{
    IMainWindow *mw = mainWindow();
    if (!mw)
        return;
    const QSize area = mw->clientAreaSize();
    if (area.isEmpty())
        return;
    if (window.isMaximized())
        window.showNormal();
    window.setGeometry(0, 0, area.width(), area.height());
}

void SetTopMost(QWidget &window, bool onTop)
{
    const bool visible = window.isVisible();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing a window flag hides the window; bring it back without activating it.
    if (visible) {
        window.setAttribute(Qt::WA_ShowWithoutActivating, true);
        window.show();
        window.setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
}

void DrawFlatBorder(QWidget &control, QLabel &frameLabel, const QColor &colour, int width)
{
    const int w = width <= 0 ? 1 : width;
    const QColor c = (!colour.isValid() || colour == QColor(Qt::black)) ? control.palette().color(QPalette::Mid)
                                                                          : colour;
    frameLabel.setText(QString());
    frameLabel.setAutoFillBackground(true);
    QPalette pal = frameLabel.palette();
    pal.setColor(QPalette::Window, c);
    frameLabel.setPalette(pal);
    if (auto *frame = qobject_cast<QFrame *>(&control))
        frame->setFrameShape(QFrame::NoFrame);
    if (frameLabel.parentWidget() != control.parentWidget())
        frameLabel.setParent(control.parentWidget());
    const QRect g = control.geometry();
    frameLabel.setGeometry(g.adjusted(-w, -w, w, w));
    frameLabel.show();
    frameLabel.stackUnder(&control);
}

void Draw3DBorder(QPainter &painter, const QSize &inner, int width)
{
    const QPalette pal = QApplication::palette();
    const int right = inner.width() - width;
    const int bottom = inner.height() - width;
    painter.save();
    painter.setPen(QPen(pal.color(QPalette::Light), width));
    painter.drawLine(0, 0, right, 0);
    painter.drawLine(0, 0, 0, bottom);
    painter.setPen(QPen(pal.color(width <= 1 ? QPalette::Mid : QPalette::Shadow), width));
    painter.drawLine(0, bottom, right, bottom);
    painter.drawLine(right, 0, right, bottom);
    painter.restore();
}

bool NumericKeyOnly(int keyCode)
{
    if (!IsNonNumericKey(keyCode))
        return false;
    QApplication::beep();
    return true;
}

} // namespace vl
