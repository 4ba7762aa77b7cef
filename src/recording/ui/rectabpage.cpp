/*
 * Ties a page to its tab number and to its editor, held by reference.
 */
#include "recording/ui/rectabpage.h"

namespace vl {

RecTabPage::RecTabPage(frmRec &editor, int tab, QWidget *parent) : QWidget(parent), m_editor(editor), m_tab(tab) {}

} // namespace vl
