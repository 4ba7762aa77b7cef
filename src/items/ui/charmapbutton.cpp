/*
 * Builds a push button that looks like a link and opens the character map when clicked.
 */
#include "items/ui/charmapbutton.h"

#include "core/iconregistry.h"
#include "core/launchers.h"
#include "core/ui/headerband.h"

namespace vl {

CharMapButton::CharMapButton(QWidget *parent) : QPushButton(parent)
{
    setObjectName(QStringLiteral("cmdChar"));
    setText(QStringLiteral("Special characters"));
    setToolTip(QStringLiteral("Special characters"));
    setIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Charmap")));
    setFlat(true);
    // Keeps Enter in a dialog from pressing this button.
    setAutoDefault(false);
    // A click leaves the keyboard focus in the field being edited.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    QFont f = dialogFont();
    f.setUnderline(true);
    setFont(f);
    setStyleSheet(QStringLiteral("QPushButton { color: rgb(8, 27, 204); border: none; text-align: left; }"));
    connect(this, &QPushButton::clicked, this, [] { OpenNewFormChar(); });
}

} // namespace vl
