#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace vl {

// Serves a window's menus: an IL16 picture beside each item and the item's one-line help text, reported
// through MenuSelect while the item is highlighted and with closed = true when the menu closes. Items are
// known by their names (the actions' objectName, "mnuFileExit"). The "&" of a caption marks the shortcut
// letter.
class PopMenu : public QObject
{
    Q_OBJECT
public:
    explicit PopMenu(QObject *parent = nullptr);

    bool OfficeXPStyle() const { return m_officeXP; }
    void setOfficeXPStyle(bool on) { m_officeXP = on; }
    void setFontName(const QString &name) { m_fontName = name; }
    QString fontName() const { return m_fontName; }

    // Serves the menus of the window from now on: every action below it and the menus they open.
    void AttachForm(QWidget *window);
    // 0-based position of the item's picture in IL16; out of range: no picture.
    void setItemImage(const QString &name, int index);
    void setItemHelpText(const QString &name, const QString &text);
    QString ItemHelpText(const QString &name) const;
    // Hooks up menus made after AttachForm (a window refills one of its menus).
    void RefreshMenus();

signals:
    // name: the highlighted item; closed: no item is highlighted any more.
    void MenuSelect(const QString &name, int unused, bool closed);

private:
    void hook(QMenu *menu);
    QAction *find(const QString &name) const;

    QPointer<QWidget> m_window;
    bool m_officeXP = false;
    QString m_fontName;
    QHash<QString, QString> m_help;
    QList<QPointer<QMenu>> m_hooked;
};

// Gives every item of a menu without a marked letter the first letter of its caption that no other item uses.
void giveShortcutLetters(QMenu *menu);

// Shows a menu's help texts in a status text: the host connects MenuSelect to this.
void showMenuHelp(QObject *statusLabel, const PopMenu &menu, const QString &name, bool closed);

} // namespace vl
