#pragma once

#include <QFrame>
#include <QLabel>
#include <QString>

namespace vl {

// The white band across the top of most dialogs ("PicForm"): an icon from IL32, a bold title and a one-line
// hint, between two thin lines. It spans the window's full width and lays itself out on every resize.
class HeaderBand : public QFrame
{
    Q_OBJECT
public:
    explicit HeaderBand(QWidget *parent);

    // Icon by IL32 key; an unknown key leaves the band without an icon.
    void setIconKey(const QString &key);
    // A picture given by the window itself (a wide logo places the texts behind it).
    void setPicture(const QPixmap &picture, bool wideLogo = false);
    // Where the title and the hint start, in twips from the left edge (900 and 1200 unless set).
    void setTextLefts(int titleTwips, int hintTwips);
    void setTitle(const QString &text);
    void setHint(const QString &text);
    // A hint too long for one line wraps onto a second one, raised to end at the bottom line.
    void setHintWraps(bool wraps);

    QLabel *title() const { return m_title; }
    QLabel *hint() const { return m_hint; }
    QLabel *image() const { return m_image; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutBand();

    QLabel *m_title;
    QLabel *m_hint;
    QLabel *m_image;
    QFrame *m_lineTop;
    QFrame *m_lineBottom;
    bool m_wideLogo = false;
    bool m_hintWraps = false;
    int m_titleLeft = 900;
    int m_hintLeft = 1200;
};

// A one-pixel line in a colour of the window's palette.
QFrame *OnePixelLine(QWidget *parent, const QString &name, QPalette::ColorRole role);

// The dialog font: Tahoma where installed, else the desktop's sans serif of the same size.
QFont dialogFont(double pointSize = 8.25, bool bold = false);

} // namespace vl
