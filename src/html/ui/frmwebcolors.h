#pragma once

#include "core/ui/placeddialog.h"

#include <QList>

#include <optional>

class QLabel;
class QTabWidget;

namespace vl {

// The order of the web-safe swatches: the 216 colours as stored values, by hue.
QList<qint32> WebSafeColors();
// The names of the named swatches, in index order ("Black" ... "Ivory").
QStringList NamedSwatchNames();

// " Html color picker": named colours on one tab, the web-safe palette on the other.
class frmWebColors : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmWebColors(QWidget *owner = nullptr);

    qint32 Colore = 0; // in: the current colour; out: the chosen one after OK

    void lblNamed_Click(int index);
    void lblSafety_Click(int index);

protected:
    void onLoad() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void SelectCurrentColor();

    QTabWidget *m_ts = nullptr;
    QList<QLabel *> m_named;
    QList<QLabel *> m_safety;
    QLabel *m_shapeNamed = nullptr;
    QLabel *m_shapeSafety = nullptr;
    QLabel *m_name1 = nullptr;
    QLabel *m_name2 = nullptr;
    std::optional<qint32> m_pending; // none until a swatch is chosen
};

} // namespace vl
