// The Colors tab: the twenty-cell colour grid, its Default buttons and the colour choosers.
#include "maintenance/ui/frmsettings.h"
#include "maintenance/ui/settingswidgets.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "core/imainwindow.h"
#include "core/windowrefresh.h"
#include "html/ui/reportdialogs.h"
#include "winutil/clscommondialog.h"

#include <QCheckBox>
#include <QLabel>

namespace vl {

using namespace settingsui;

namespace {

// The cells each Default button restores.
QList<int> defaultGroup(int group)
{
    // Groups 0 to 3 are the card rows of four cells: group 2 gives 8, 9, 10 and 11.
    if (group >= 0 && group < 4)
        return {group * 4, group * 4 + 1, group * 4 + 2, group * 4 + 3};
    // Groups 4 to 7 stand for one cell each: 4 gives 16 and 7 gives 19.
    if (group >= 4 && group < 8)
        return {group + 12};
    // An unknown group gives no cells, and RestoreDefaultColors then leaves everything untouched.
    return {};
}

} // namespace

// The position of a key is its cell number in m_cells and m_lblColor. The page layout,
// defaultGroup and the tests for cells 16 and 17 rely on this order, so a key cannot be moved
// alone.
QStringList ColorGridKeys()
{
    return {QStringLiteral("CpsBC"),   QStringLiteral("CpsFC"), QStringLiteral("CpsHC"), QStringLiteral("CpsLC"),
            QStringLiteral("PfrBC"),   QStringLiteral("PfrFC"), QStringLiteral("PfrHC"), QStringLiteral("PfrLC"),
            QStringLiteral("RecBC"),   QStringLiteral("RecFC"), QStringLiteral("RecHC"), QStringLiteral("RecLC"),
            QStringLiteral("CusBC"),   QStringLiteral("CusFC"), QStringLiteral("CusHC"), QStringLiteral("CusLC"),
            QStringLiteral("MdiBack"), QStringLiteral("WksFC"), QStringLiteral("WkcFC"), QStringLiteral("WkcBC")};
}

// Keeps the stored value and its swatch in step. ColorSettings is not touched until
// GridToColorSettings runs.
void frmSettings::setCell(int index, qint32 colour)
{
    m_cells[std::size_t(index)] = colour;
    showColour(m_lblColor[std::size_t(index)], colour);
}

void frmSettings::LoadColorsTab()
{
    const QStringList keys = ColorGridKeys();
    // ColorField's result is dereferenced directly, so each key in the grid must be one it knows.
    for (int i = 0; i < 20; ++i)
        setCell(i, *ColorField(ColorSettings, keys.at(i)));
    m_loadedColors = m_cells;
}

bool frmSettings::ColorsChanged() const
{
    return m_cells != m_loadedColors;
}

// Makes the grid's colours current for the running program without writing the file, which is left
// to Apply.
void frmSettings::GridToColorSettings()
{
    const QStringList keys = ColorGridKeys();
    for (int i = 0; i < 20; ++i)
        *ColorField(ColorSettings, keys.at(i)) = m_cells[std::size_t(i)];
    UpdateApplyButton();
}

qint32 frmSettings::chooseColor(qint32 start, bool htmlPicker)
{
    if (htmlPicker)
        return PickHtmlColor(parentWidget(), start);
    clsCommonDialog dlg;
    dlg.Parent = this;
    dlg.Flags = 1;
    // The dialog starts from the present colour, and callers treat getting that same colour back
    // as no choice made.
    dlg.Color = start;
    dlg.ShowColor();
    return qint32(dlg.Color);
}

void frmSettings::PickGridColor(int index)
{
    if (index < 0 || index >= 20)
        return;
    const qint32 start = m_cells[std::size_t(index)];
    const qint32 chosen = chooseColor(start, m_checkColor1->isChecked());
    if (chosen == start)
        return;
    setCell(index, chosen);
    GridToColorSettings();
    // Cell 16 is the main window's background and is set there directly. Cell 17 is stored without
    // a repaint, and the remaining cells recolour the open windows.
    if (index == 16) {
        if (IMainWindow *mw = mainWindow())
            mw->setBackgroundColor(chosen);
    } else if (index != 17) {
        RecolorOpenWindows();
    }
}

void frmSettings::RestoreDefaultColors(int group)
{
    const QList<int> cells = defaultGroup(group);
    if (cells.isEmpty())
        return;
    const QStringList keys = ColorGridKeys();
    for (int i : cells) {
        qint32 colour = 0;
        // A default that cannot be read leaves its cell as it is, while the others in the group
        // are still restored.
        if (ReadDefaultColor(keys.at(i), colour))
            setCell(i, colour);
    }
    GridToColorSettings();
    // The same split as in PickGridColor, by group: 4 is cell 16 and 5 is cell 17.
    if (group == 4) {
        if (IMainWindow *mw = mainWindow())
            mw->setBackgroundColor(m_cells[16]);
    } else if (group != 5) {
        RecolorOpenWindows();
    }
}

} // namespace vl
