#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QToolBar;

namespace vl {

// Shows one cover picture stretched over the whole window; a small "Save" toolbar appears while the pointer
// rests near the picture's top-left corner.
class frmCoverPreview : public QDialog
{
    Q_OBJECT
public:
    explicit frmCoverPreview(QWidget *owner = nullptr);

    QImage objPicture;

    void run();
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();

    QLabel *m_cover;
    QToolBar *m_toolbar;
    bool m_loaded = false;
};

} // namespace vl
