// The Colors tab: the twenty-cell colour grid, its Default buttons and the colour choosers.
#include "maintenance/ui/settingscolorspage.h"
#include "maintenance/ui/settingswidgets.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "core/imainwindow.h"
#include "core/windowrefresh.h"
#include "platform/values/twips.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vl {

using namespace settingsui;

namespace {

// The keys of the colour grid, cell 0 to 19.
QStringList ColorGridKeys()
{
    // The order is binding, since positions are used as cell numbers elsewhere. Cells 0 to 15 are
    // four card rows of background, foreground, headers and tabs; 16 to 19 are the single colours
    // of the lower frame. ColorField() and ReadDefaultColor() look the colours up by these keys.
    return {QStringLiteral("CpsBC"),   QStringLiteral("CpsFC"), QStringLiteral("CpsHC"), QStringLiteral("CpsLC"),
            QStringLiteral("PfrBC"),   QStringLiteral("PfrFC"), QStringLiteral("PfrHC"), QStringLiteral("PfrLC"),
            QStringLiteral("RecBC"),   QStringLiteral("RecFC"), QStringLiteral("RecHC"), QStringLiteral("RecLC"),
            QStringLiteral("CusBC"),   QStringLiteral("CusFC"), QStringLiteral("CusHC"), QStringLiteral("CusLC"),
            QStringLiteral("MdiBack"), QStringLiteral("WksFC"), QStringLiteral("WkcFC"), QStringLiteral("WkcBC")};
}

// The cells each Default button restores.
QList<int> defaultGroup(int group)
{
    // A card button restores its whole row: group 2 gives cells 8 to 11.
    if (group >= 0 && group < 4)
        return {group * 4, group * 4 + 1, group * 4 + 2, group * 4 + 3};
    // The lower buttons restore one cell each: group 4 gives cell 16, group 7 gives cell 19.
    if (group >= 4 && group < 8)
        return {group + 12};
    return {};
}

} // namespace

SettingsColorsPage::SettingsColorsPage(QWidget *parent) : SettingsPage(parent)
{
    QWidget *page = this;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 20; ++i) {
        m_lblColor[std::size_t(i)] = swatch(page, QStringLiteral("lblColor(%1)").arg(i));
        // The swatches are labels and have no double-click signal, so eventFilter() picks up their
        // double clicks.
        m_lblColor[std::size_t(i)]->installEventFilter(this);
    }
    // The index is the group number that defaultGroup() turns into cells: 0 to 3 for the card
    // rows, 4 to 7 for the other colours.
    const auto defaultButton = [this, page](int index) {
        auto *b = new QPushButton(QStringLiteral("="), page);
        b->setObjectName(QStringLiteral("cmdDefault(%1)").arg(index));
        b->setToolTip(QStringLiteral("Default"));
        b->setFixedSize(twipsToPx(375), twipsToPx(285));
        connect(b, &QPushButton::clicked, this, [this, index] { RestoreDefaultColors(index); });
        return b;
    };

    auto *cards = new QGroupBox(QStringLiteral(" Card colors "), page);
    cards->setObjectName(QStringLiteral("FrameColors(0)"));
    auto *g = new QGridLayout(cards);
    const QStringList columns = {QStringLiteral("Background"), QStringLiteral("Foreground"), QStringLiteral("Headers"),
                                 QStringLiteral("Tabs"), QStringLiteral("Default")};
    for (int c = 0; c < columns.size(); ++c)
        g->addWidget(new QLabel(columns.at(c), cards), 0, c + 1, Qt::AlignCenter);
    const QStringList rows = {QStringLiteral("Composer:"), QStringLiteral("Performer:"), QStringLiteral("Recording:"),
                              QStringLiteral("Custom:")};
    for (int r = 0; r < 4; ++r) {
        g->addWidget(new QLabel(rows.at(r), cards), r + 1, 0);
        // Row times four plus column is the cell: row 2, column 1 is cell 9, RecFC.
        for (int c = 0; c < 4; ++c)
            g->addWidget(m_lblColor[std::size_t(r) * 4 + std::size_t(c)], r + 1, c + 1, Qt::AlignCenter);
        g->addWidget(defaultButton(r), r + 1, 5, Qt::AlignCenter);
    }
    setFrameColours(cards);
    v->addWidget(cards);

    auto *others = new QGroupBox(QStringLiteral(" Other colors "), page);
    others->setObjectName(QStringLiteral("FrameColors(1)"));
    auto *og = new QGridLayout(others);
    const QStringList captions = {QStringLiteral("Application background:"), QStringLiteral("Works on recording:"),
                                  QStringLiteral("Work foreground:"), QStringLiteral("Work background:")};
    for (int i = 0; i < 4; ++i) {
        // Fills two columns downwards, each three grid columns wide: i = 1 lands in row 1, column
        // 0, and i = 2 in row 0, column 3.
        const int row = i % 2, col = (i / 2) * 3;
        og->addWidget(new QLabel(captions.at(i), others), row, col);
        og->addWidget(m_lblColor[16 + std::size_t(i)], row, col + 1);
        og->addWidget(defaultButton(4 + i), row, col + 2);
    }
    og->setColumnStretch(2, 1);
    setFrameColours(others);
    v->addWidget(others);

    m_checkColor1 = new QCheckBox(QStringLiteral("Html color picker"), page);
    m_checkColor1->setObjectName(QStringLiteral("CheckColor1"));
    // Takes effect at once and is not part of isChanged(). The clicked signal comes from the user
    // only, so the setChecked() in load() does not write back.
    connect(m_checkColor1, &QCheckBox::clicked, this,
            [this] { RuntimeSettings.HtmlColor1 = m_checkColor1->isChecked() ? 1 : 0; });
    v->addWidget(m_checkColor1);
    v->addStretch(1);
}

// Changes the cell and its swatch only; ColorSettings follows when GridToColorSettings() is
// called.
void SettingsColorsPage::setCell(int index, qint32 colour)
{
    m_cells[std::size_t(index)] = colour;
    showColour(m_lblColor[std::size_t(index)], colour);
}

void SettingsColorsPage::load()
{
    const QStringList keys = ColorGridKeys();
    // The pointer is used directly, so every key of the grid must name a field of ColorSettings.
    for (int i = 0; i < 20; ++i)
        setCell(i, *ColorField(ColorSettings, keys.at(i)));
    m_loadedColors = m_cells;
    m_checkColor1->setChecked(RuntimeSettings.HtmlColor1 != 0);
}

bool SettingsColorsPage::isChanged() const
{
    return m_cells != m_loadedColors;
}

bool SettingsColorsPage::apply()
{
    // ColorSettings already holds the grid, because each edit copies it there. The reference moves
    // on only after a successful write, so after a failure the page still counts as changed.
    if (!WriteColorSettings())
        return false;
    m_loadedColors = m_cells;
    return true;
}

QString SettingsColorsPage::sectionName() const
{
    return QStringLiteral("Colors");
}

void SettingsColorsPage::GridToColorSettings()
{
    const QStringList keys = ColorGridKeys();
    for (int i = 0; i < 20; ++i)
        *ColorField(ColorSettings, keys.at(i)) = m_cells[std::size_t(i)];
    emit edited();
}

void SettingsColorsPage::PickGridColor(int index)
{
    if (index < 0 || index >= 20)
        return;
    const qint32 start = m_cells[std::size_t(index)];
    const qint32 chosen = chooseColour(window(), start, m_checkColor1->isChecked());
    // Picking the same colour again causes no repainting and no edited signal.
    if (chosen == start)
        return;
    setCell(index, chosen);
    // Must precede the recolouring, which is given no colours and so depends on the shared
    // settings being up to date.
    GridToColorSettings();
    // Cell 16, the application background, goes straight to the main window. Cell 17 is stored
    // without any repainting here; the other cells recolour the open windows.
    if (index == 16) {
        if (IMainWindow *mw = mainWindow())
            mw->setBackgroundColor(chosen);
    } else if (index != 17) {
        RecolorOpenWindows();
    }
}

void SettingsColorsPage::RestoreDefaultColors(int group)
{
    const QList<int> cells = defaultGroup(group);
    if (cells.isEmpty())
        return;
    const QStringList keys = ColorGridKeys();
    // A cell whose default cannot be read keeps its present colour.
    for (int i : cells) {
        qint32 colour = 0;
        if (ReadDefaultColor(keys.at(i), colour))
            setCell(i, colour);
    }
    GridToColorSettings();
    // The same split as in PickGridColor(): group 4 is cell 16 and group 5 is cell 17.
    if (group == 4) {
        if (IMainWindow *mw = mainWindow())
            mw->setBackgroundColor(m_cells[16]);
    } else if (group != 5) {
        RecolorOpenWindows();
    }
}

// Reads the settings before recolouring, so the windows get the stored colours. The cells and
// swatches of this page are left alone; load() refills them.
void SettingsColorsPage::restoreStored()
{
    ReadColorSettings();
    RecolorOpenWindows();
    if (IMainWindow *mw = mainWindow())
        mw->setBackgroundColor(ColorSettings.MdiBack);
}

bool SettingsColorsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        for (int i = 0; i < 20; ++i)
            if (watched == m_lblColor[std::size_t(i)]) {
                PickGridColor(i);
                // The double click is consumed here, so the label does not handle it as well.
                return true;
            }
    return SettingsPage::eventFilter(watched, event);
}

} // namespace vl
