#pragma once

#include "core/cardpanel.h"

#include <QObject>

namespace vl {

class MDI;

// The Card and Show menus of the main window over the card protocol: their items run on the active child,
// the Show marks follow the panel it shows, and each item is enabled from its state as the menus open.
class CardShowMenus : public QObject
{
    Q_OBJECT
public:
    explicit CardShowMenus(MDI &frame);

    void EnableMnuCard();
    void EnableMnuShow();
    void CheckMnuShow();
    void UncheckMnuShow();
    void ShowPanel(CardPanel panel);
    // Shows one of the main window's menus at the pointer; returns once it has closed.
    void ShowCardPopup(CardMenu menu);

private:
    MDI &m_frame;
};

} // namespace vl
