#pragma once

#include "core/cardpanel.h"
#include "mainwin/ui/icardmenuenabling.h"

#include <QObject>

namespace vl {

class IChildWindows;
struct MainWinActions;

// The Card and Show menus of the main window over the card protocol: their items run on the active child,
// the Show marks follow the panel it shows, and each item is enabled from its state as the menus open.
class CardShowMenus : public QObject, public ICardMenuEnabling
{
    Q_OBJECT
public:
    CardShowMenus(QObject *parent, const MainWinActions &actions, const IChildWindows &children);

    void EnableMnuCard() override;
    void EnableMnuCardSubmenu() override;
    void EnableMnuShow() override;
    void CheckMnuShow();
    void UncheckMnuShow();
    void ShowPanel(CardPanel panel);
    // Shows one of the main window's menus at the pointer; returns once it has closed.
    void ShowCardPopup(CardMenu menu);

private:
    const MainWinActions &m_actions;
    const IChildWindows &m_children;
    bool m_popupShowing = false;
};

} // namespace vl
