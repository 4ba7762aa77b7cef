#pragma once

#include "core/ui/placeddialog.h"

#include <QImage>

class QLabel;
class QToolBar;

namespace vl {

// Shows one cover picture stretched over the whole window; a small "Save" toolbar appears while the pointer
// rests near the picture's top-left corner.
class frmCoverPreview : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmCoverPreview(QWidget *owner = nullptr);

    QImage objPicture;

    void run() { runModal(); }

protected:
    void onLoad() override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_cover;
    QToolBar *m_toolbar;
};

} // namespace vl
