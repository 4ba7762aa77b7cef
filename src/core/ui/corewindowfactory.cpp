/*
 * Implements the factory's two windows as dialogs on the stack, parented to the owner held at the
 * time of the call; a later setOwner affects only windows opened afterwards.
 */
#include "core/ui/corewindowfactory.h"

#include "core/ui/frmchar.h"
#include "core/ui/frminputbox.h"

namespace vl {

QString CoreWindowFactory::inputBox(const InputBoxArgs &args)
{
    frmInputBox box(m_owner);
    box.Icona = args.icon;
    box.Titolo = args.title;
    box.Messaggio = args.message;
    box.Lunghezza = args.length;
    box.Stringa = args.initialText;
    box.OkEnabled = args.okEnabled;
    box.Simbolo = args.symbol;
    box.TestoSimbolo = args.symbolText;
    return box.ask();
}

void CoreWindowFactory::charMap()
{
    frmChar map(m_owner);
    map.run();
}

} // namespace vl
