#pragma once

#include <QFrame>

namespace vl {

// The two-tone line above a dialog's buttons ("LineSep"): a dark line and a light one a pixel under it.
class ButtonSeparator
{
public:
    explicit ButtonSeparator(QWidget *window);
    // 60 twips from the left, 120 from the right, 670 twips above the bottom of the window's inner area.
    void place();
    QFrame *dark() const { return m_dark; }
    QFrame *light() const { return m_light; }

private:
    QWidget *m_window;
    QFrame *m_dark;
    QFrame *m_light;
};

} // namespace vl
