#pragma once

#include "core/ui/placeddialog.h"

#include <array>

class QPushButton;
class QRadioButton;

namespace vl {

class HeaderBand;
class NumericBox;

// " Report range": all documents of a card, the current one, or a range From..To.
class frmReportItem : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmReportItem(QWidget *owner = nullptr);

    qint16 TotPages = 0;
    qint16 CurPage = 0;

    bool RetBool() const { return m_retBool; }
    // First and last document, 1-based; both 0 unless OK was pressed.
    const std::array<qint16, 2> &RetValues() const { return m_retValues; }

protected:
    void onLoad() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void OptArr_Click(int index);
    void CheckRange();
    void setRangeBoxes(bool enabled);

    HeaderBand *m_band = nullptr;
    std::array<QRadioButton *, 3> m_opt{};
    std::array<NumericBox *, 2> m_range{};
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_isLoading = false;
    bool m_retBool = false;
    std::array<qint16, 2> m_retValues{};
};

} // namespace vl
