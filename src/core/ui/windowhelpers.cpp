/*
 * Places windows, draws borders and filters numeric input, as free functions that keep no state
 * between calls. Placement works from the rectangle of a screen or of the main window and leaves
 * the window alone when there is none. The flat border is a label that stays behind its control,
 * while the 3-D edge lasts only until the next repaint. Typed keys and pasted text go by the same
 * IsNonNumericKey test.
 */
#include "core/ui/windowhelpers.h"

#include "core/imainwindow.h"
#include "core/texthelpers.h"
#include "platform/ui/linedropguard.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace vl {

void CenterForm(QWidget &window)
{
    QWidget *owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    QScreen *screen = owner ? owner->screen() : nullptr;
    if (!screen)
        screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window.frameGeometry().size();
    // Over the window it was opened from, where the user is looking; kept whole on the screen.
    const QRect over = owner && owner->isVisible() && !owner->isMinimized() ? owner->frameGeometry() : area;
    // On a screen 1920 wide from 0, a window of 800 over an owner at 1500 that is 600 wide would
    // start at 1400; the upper limit 1919 + 1 - 800 makes it 1120. The inner max keeps that limit
    // from falling below the left edge, which std::clamp requires, so a window wider than the
    // screen starts at the left.
    const int x = std::clamp(over.x() + (over.width() - size.width()) / 2, area.left(),
                             std::max(area.left(), area.right() + 1 - size.width()));
    const int y = std::clamp(over.y() + (over.height() - size.height()) / 2, area.top(),
                             std::max(area.top(), area.bottom() + 1 - size.height()));
    window.move(x, y);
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
        // Cleared again so that later shows activate the window as usual.
        window.setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
}

void DrawFlatBorder(QWidget &control, QLabel &frameLabel, const QColor &colour, int width)
{
    const int w = width <= 0 ? 1 : width;
    const QColor c =
        (!colour.isValid() || colour == QColor(Qt::black)) ? control.palette().color(QPalette::Mid) : colour;
    frameLabel.setText(QString());
    frameLabel.setAutoFillBackground(true);
    QPalette pal = frameLabel.palette();
    pal.setColor(QPalette::Window, c);
    frameLabel.setPalette(pal);
    if (auto *frame = qobject_cast<QFrame *>(&control))
        frame->setFrameShape(QFrame::NoFrame);
    // Stacking works between siblings only, and setParent hides the label, so show and stackUnder
    // have to follow.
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
    // For a width of 1 and an area 100 wide this is 99, the last pixel column inside.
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

void TakesAsNumericKeys(QLineEdit *box, MenuPaste menu)
{
    SetTypedCharacters(
        box, [](QChar c) { return c.isPrint() && !IsNonNumericKey(c.unicode()); }, menu);
}

} // namespace vl
