/*
 * Shows 70 characters as labels in a ten by seven grid and gathers the chosen ones in a text field
 * for the clipboard. The constructor builds the controls with empty cells; onLoad fills in the
 * characters from cellCharacter. Mouse events on the cells and the magnifier come through
 * eventFilter: a release on a cell shows the magnifier over it, a double-click on either appends
 * the character. Positions are in twips, 300 to a cell, and are converted with twipsToPx.
 */
#include "core/ui/frmchar.h"

#include "core/ui/headerband.h"
#include "core/ui/windowhelpers.h"
#include "platform/values/twips.h"
#include "platform/values/vbhelpers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace vl {

namespace {

constexpr int kCells = 70;
constexpr int kCellTwips = 300;

// The grid box draws its ten columns and seven rows of cells.
class CharGrid final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Base));
        p.setPen(Qt::black);
        // Inner lines only: six at 300 to 1800 twips part the seven rows, and nine at 300 to 2700
        // part the ten columns.
        for (int y = kCellTwips; y <= 1800; y += kCellTwips)
            p.drawLine(0, twipsToPx(y), width(), twipsToPx(y));
        for (int x = kCellTwips; x <= 2700; x += kCellTwips)
            p.drawLine(twipsToPx(x), 0, twipsToPx(x), height());
    }
};

} // namespace

QChar frmChar::cellCharacter(int k)
{
    static const char16_t extra[] = {0x0152, 0x0153, 0x0160, 0x0161, 0x017D, 0x017E};
    // Cells 0 to 63 run through U+00C0 to U+00FF, so cell 9 is U+00C9; cells 64 to 69 come from
    // extra, 64 being U+0152. Any other k gives a null QChar.
    if (k >= 0 && k < 64)
        return QChar(0x00C0 + k);
    if (k >= 64 && k < kCells)
        return QChar(extra[k - 64]);
    return {};
}

frmChar::frmChar(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmChar"), true)
{
    makeFixed(3555, 3165);
    setWindowTitle(QStringLiteral(" Special characters"));

    m_frame = new QLabel(this);
    m_frame->setObjectName(QStringLiteral("lblFrame"));
    m_grid = new CharGrid(this);
    m_grid->setObjectName(QStringLiteral("Picture1"));
    m_grid->setGeometry(twipsToPx(255), twipsToPx(270), twipsToPx(3030), twipsToPx(2130));

    QFont cellFont(QStringLiteral("Verdana"));
    cellFont.setStyleHint(QFont::SansSerif);
    cellFont.setPointSizeF(9.75);
    for (int k = 0; k < kCells; ++k) {
        auto *l = new QLabel(m_grid);
        l->setObjectName(QStringLiteral("lbl(%1)").arg(k));
        l->setFont(cellFont);
        l->setAlignment(Qt::AlignCenter);
        // Cell 23 goes to column 3, row 2, that is 900 and 600 twips. The extra pixel and the size
        // of 290 instead of 300 leave the grid lines visible.
        l->setGeometry(twipsToPx((k % 10) * kCellTwips) + 1, twipsToPx((k / 10) * kCellTwips) + 1, twipsToPx(290),
                       twipsToPx(290));
        l->installEventFilter(this);
        m_cells << l;
    }

    m_magnifier = new QLabel(this);
    m_magnifier->setObjectName(QStringLiteral("lblHidden"));
    m_magnifier->setFrameShape(QFrame::Box);
    m_magnifier->setAutoFillBackground(true);
    QPalette mp = m_magnifier->palette();
    // Auto-fill paints with the Window colour, so that role takes the Base colour the grid is
    // painted in.
    mp.setColor(QPalette::Window, mp.color(QPalette::Base));
    m_magnifier->setPalette(mp);
    m_magnifier->setAlignment(Qt::AlignCenter);
    m_magnifier->setFont(dialogFont(20.25));
    m_magnifier->setFixedSize(twipsToPx(600), twipsToPx(600));
    m_magnifier->hide();
    m_magnifier->installEventFilter(this);

    m_copy = new QLineEdit(this);
    m_copy->setObjectName(QStringLiteral("txtCopy"));
    m_copy->setFont(dialogFont(14.25));
    m_copy->setGeometry(twipsToPx(240), twipsToPx(2550), twipsToPx(1650), twipsToPx(465));
    m_cmdCopy = new QPushButton(QStringLiteral("Copy"), this);
    m_cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    m_cmdCopy->setGeometry(twipsToPx(1980), twipsToPx(2550), twipsToPx(1305), twipsToPx(465));
    m_cmdCopy->setEnabled(false);
    // As an auto-default button it could be pressed by Enter in the copy field, which would close
    // the dialog.
    m_cmdCopy->setAutoDefault(false);
    connect(m_copy, &QLineEdit::textChanged, this, [this](const QString &t) { m_cmdCopy->setEnabled(!t.isEmpty()); });
    connect(m_cmdCopy, &QPushButton::clicked, this, [this] {
        QClipboard *cb = QGuiApplication::clipboard();
        cb->clear();
        cb->setText(vb::Trim(m_copy->text()));
        accept();
    });
}

void frmChar::onLoad()
{
    for (int k = 0; k < kCells; ++k)
        m_cells.at(k)->setText(QString(cellCharacter(k)));
    DrawFlatBorder(*m_grid, *m_frame);
}

void frmChar::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    DrawFlatBorder(*m_grid, *m_frame);
}

void frmChar::showMagnifier(int cell)
{
    // The cell's place in the grid, taken as a place on the window: the magnifier covers the cell and
    // reaches up and to the left of it.
    const QLabel *l = m_cells.at(cell);
    m_magnifier->setText(l->text());
    // For cell 0 the magnifier spans about 0 to 600 twips both ways, while the cell itself starts
    // near 255 and 270 on the window and ends before 600.
    m_magnifier->move(l->pos());
    m_magnifier->show();
    m_magnifier->raise();
}

void frmChar::appendCharacter(QChar c)
{
    // setText emits textChanged, which enables the Copy button.
    m_copy->setText(vb::Trim(m_copy->text() + c));
}

bool frmChar::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (watched == m_magnifier) {
        if (type == QEvent::MouseButtonPress) {
            m_magnifier->hide();
            return true;
        }
        // The second click of a double-click lands on the magnifier that the first one showed.
        if (type == QEvent::MouseButtonDblClick) {
            if (!m_magnifier->text().isEmpty())
                appendCharacter(m_magnifier->text().at(0));
            m_magnifier->hide();
            return true;
        }
        return false;
    }
    // The cast only makes the pointer comparable with the list; an object that isn't a cell gives
    // -1 and goes to the base class.
    const auto cell = m_cells.indexOf(static_cast<QLabel *>(watched));
    if (cell >= 0) {
        if (type == QEvent::MouseButtonRelease) {
            showMagnifier(static_cast<int>(cell));
            return true;
        }
        if (type == QEvent::MouseButtonDblClick) {
            appendCharacter(cellCharacter(static_cast<int>(cell)));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vl
