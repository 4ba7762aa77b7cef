/*
 * Holds the file prompt, delete question and failure message shared by the image and document
 * commands, and passes a card's caption and navigation along.
 */
#include "attachments/ui/imagedocprompts.h"

#include "card/ui/icardpart.h"
#include "core/imainwindow.h"
#include "core/windowplacement.h"
#include "platform/desktop/iinteractive.h"

#include <QWidget>

namespace vl {

std::optional<QString> ChooseFileToOpen(const QString &title, const QString &filter, const QString &folderKind)
{
    FileDialogRequest req;
    req.title = title;
    req.filter = filter;
    req.initialDir = GetLastDir(folderKind);
    const FileDialogResult res = interactive().fileDialog(req);
    // An accepted dialog without a file counts as cancelled, so first() below has an element to
    // return, and the remembered folder changes only on a real choice.
    if (!res.accepted || res.files.isEmpty())
        return std::nullopt;
    SetLastDir(folderKind, res.files.first());
    return res.files.first();
}

bool ConfirmRemoval(const QString &title, const QString &cardCaption, const QString &boxTitle, int defaultButton)
{
    MessageRequest q;
    // Both texts go in with one arg call, so a title that itself contains "%2" is shown as it is
    // and not filled with the card's caption.
    q.text = QStringLiteral("Do you want to delete\n%1\nfrom %2?").arg(title, cardCaption);
    q.title = boxTitle;
    q.buttons = MsgButtons::OkCancel;
    q.icon = MsgIcon::Question;
    q.defaultButton = defaultButton;
    return interactive().message(q) == MsgResult::Ok;
}

void ReportFailure(const QString &what, const QString &why, const QString &boxTitle)
{
    msgBox(what + QLatin1Char('\n') + why, MsgButtons::Ok, MsgIcon::Critical, boxTitle);
}

QString CardCaption(ICardContext &card)
{
    QWidget *w = card.cardWidget();
    return w ? w->windowTitle() : QString();
}

void ShowNavigation(ICardContext &card, const CardNavigation &nav)
{
    card.setNavigation(nav);
    // Without a main window the navigation is still stored in the card; only the display is
    // skipped.
    if (IMainWindow *mw = mainWindow())
        mw->ManageImagesDocsTextBox(nav.imagePos, nav.docPos, nav.back1, nav.forward1, nav.back2, nav.forward2);
}

} // namespace vl
