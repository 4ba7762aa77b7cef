/*
 * Finds a window's menus, gives their items shortcut letters and turns their hover and hide
 * signals into MenuSelect. AttachForm() sets the window and hooks its menus; RefreshMenus() hooks
 * those made since. Help texts are held here by item name, while pictures go straight onto the
 * actions, which must therefore exist by then.
 */
#include "core/ui/popmenu.h"

#include "core/iconregistry.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QWidget>

namespace vl {

PopMenu::PopMenu(QObject *parent) : QObject(parent) {}

void giveShortcutLetters(QMenu *menu)
{
    // Letters a caption marks itself are taken first; the others get the first free letter of their caption.
    QSet<QChar> used;
    const QList<QAction *> actions = menu->actions();
    for (const QAction *a : actions) {
        const QString t = a->text();
        const qsizetype amp = t.indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < t.size())
            used.insert(t.at(amp + 1).toLower());
    }
    for (QAction *a : actions) {
        QString t = a->text();
        if (a->isSeparator() || t.isEmpty() || t.contains(QLatin1Char('&')))
            continue;
        // With Open, Options and Output in that order, the marks become &Open, O&ptions and
        // O&utput. An item whose letters are all taken stays unmarked.
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar c = t.at(i).toLower();
            if (c.isLetterOrNumber() && !used.contains(c)) {
                used.insert(c);
                t.insert(i, QLatin1Char('&'));
                a->setText(t);
                break;
            }
        }
    }
}

QAction *PopMenu::find(const QString &name) const
{
    return m_window ? m_window->findChild<QAction *>(name) : nullptr;
}

void PopMenu::AttachForm(QWidget *window)
{
    m_window = window;
    RefreshMenus();
}

void PopMenu::RefreshMenus()
{
    if (!m_window)
        return;
    for (QMenu *menu : m_window->findChildren<QMenu *>())
        hook(menu);
}

void PopMenu::hook(QMenu *menu)
{
    // A second hook would report each highlight twice. The list holds guarded pointers, so a
    // deleted menu's entry turns null and cannot match a new menu at the same address.
    for (const auto &m : std::as_const(m_hooked))
        if (m == menu)
            return;
    m_hooked << menu;
    giveShortcutLetters(menu);
    // Only menus hooked from now on get the font, so setFontName() belongs before AttachForm().
    if (!m_fontName.isEmpty()) {
        QFont f = menu->font();
        f.setFamily(m_fontName);
        menu->setFont(f);
    }
    connect(menu, &QMenu::hovered, this, [this](QAction *a) {
        // A separator reports nothing, so the last item's help stays up.
        if (a && !a->isSeparator())
            emit MenuSelect(a->objectName(), 0, false);
    });
    connect(menu, &QMenu::aboutToHide, this, [this] { emit MenuSelect(QString(), 0, true); });
}

void PopMenu::setItemImage(const QString &name, int index)
{
    QAction *a = find(name);
    if (!a)
        return;
    const QStringList keys = IconRegistry::keys(ImageList::IL16);
    if (index < 0 || index >= keys.size())
        return;
    a->setIcon(IconRegistry::icon(ImageList::IL16, keys.at(index)));
    a->setIconVisibleInMenu(true);
}

void PopMenu::setItemHelpText(const QString &name, const QString &text)
{
    // Kept by name alone, so the text may be set before its item exists.
    m_help.insert(name, text);
}

QString PopMenu::ItemHelpText(const QString &name) const
{
    return m_help.value(name);
}

void showMenuHelp(QObject *statusLabel, const PopMenu &menu, const QString &name, bool closed)
{
    if (auto *label = qobject_cast<QLabel *>(statusLabel))
        label->setText(closed ? QString() : menu.ItemHelpText(name));
}

} // namespace vl
