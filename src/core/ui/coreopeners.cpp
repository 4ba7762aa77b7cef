/*
 * Builds each dialog on the stack, fills its public members before ask() runs, and hands back what
 * ask() returns, so no dialog object outlives its call.
 */
#include "core/ui/coreopeners.h"

#include "core/ui/frmchar.h"
#include "core/ui/frminputbox.h"

namespace vl {

QString openInputBox(QWidget *owner, const InputBoxArgs &args)
{
    frmInputBox box(owner);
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

void openCharMap(QWidget *owner)
{
    frmChar map(owner);
    map.run();
}

} // namespace vl
