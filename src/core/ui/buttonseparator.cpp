/*
 * Creates two one-pixel lines on a window and positions them one under the other. place() uses the
 * window's size at the moment of the call, so it has to run again after a resize.
 */
#include "core/ui/buttonseparator.h"

#include "core/ui/headerband.h"
#include "platform/values/twips.h"

namespace vl {

ButtonSeparator::ButtonSeparator(QWidget *window) : m_window(window)
{
    m_dark = OnePixelLine(window, QStringLiteral("LineSep(0)"), QPalette::Mid);
    m_light = OnePixelLine(window, QStringLiteral("LineSep(1)"), QPalette::Base);
    place();
}

void ButtonSeparator::place()
{
    const int x = twipsToPx(60);
    const int w = m_window->width() - twipsToPx(120) - x;
    const int y = m_window->height() - twipsToPx(670);
    m_dark->setGeometry(x, y, std::max(0, w), 1);
    m_light->setGeometry(x, y + 1, std::max(0, w), 1);
}

} // namespace vl
