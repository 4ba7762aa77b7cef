#pragma once

#include "core/ui/placeddialog.h"

#include <QImage>
#include <QString>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vl {

class HeaderBand;

// Adds or edits a record label: its name, web address and logo (from a file or the clipboard).
class frmNewLabel : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmNewLabel(QWidget *owner = nullptr);

    qint32 Id = 0;            // in: the label to edit, 0 for new; out: the new id, 0 after Cancel
    bool MustRefresh = false; // an existing label was written

protected:
    void onLoad() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void LoadLabel();
    void ImportLogo();
    void PasteLogo();
    void setLogo(const QImage &image, bool stored);
    void FitLogo();
    void EnableSave();
    void save();

    HeaderBand *m_band;
    QFrame *m_frame;
    std::array<QLineEdit *, 2> m_boxes{};
    std::array<QString, 2> m_loadTexts;
    QLabel *m_preview; // imgLabel
    QPushButton *m_save;
    QImage m_logo; // the full-size picture (picLabel)
    QString m_loadedName;
    bool m_logoStored = false;
    bool m_textChanged = false;
    bool m_loading = false;
};

} // namespace vl
