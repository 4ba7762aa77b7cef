#pragma once

#include "core/ui/placeddialog.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vl {

class ButtonSeparator;
class HeaderBand;

// The link editor: alias and URL of one web link of a card. Id 0 adds a link; after a save Id is the link's.
class frmNewWeb : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmNewWeb(QWidget *owner = nullptr);
    ~frmNewWeb() override;

    qint32 Id = 0;
    qint32 RelatedId = 0;
    QString Tipo;
    QString Titolo;

protected:
    void onLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void boxChanged();
    void save();

    HeaderBand *m_band;
    std::array<QLineEdit *, 2> m_boxes{};
    std::array<QPushButton *, 3> m_buttons{};
    ButtonSeparator *m_sep;
    std::array<QString, 2> m_opening;
    bool m_editMode = false;
    bool m_armed = false;
};

} // namespace vl
