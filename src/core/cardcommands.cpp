/*
 * Passes menu commands from the main window to its active child window and holds back those that
 * must wait for a card's popup menu to close. RunCardPopup sets CardPopupActive while the popup is
 * open; RunCardMenuCommand, called meanwhile, stores a deferrable command in PendingCommand, and
 * RunCardPopup runs it after the popup returns. Both variables are shared by the whole program, so
 * one popup and one waiting command are tracked at a time. A name table converts commands to text
 * and back, and SwitchCardPanel turns a panel choice into two commands.
 */
#include "core/cardcommands.h"

#include "core/iformwindow.h"
#include "core/imainwindow.h"

#include <algorithm>
#include <exception>
#include <iterator>

namespace vl {

namespace {

using C = CardCommand;

// Pairs a command with its member name, spelled exactly as cardCommandFromName has to match it.
struct Entry
{
    CardCommand command;
    const char *name;
};

// Declaration order; the lookups below rely on entries[i].command having the value i.
constexpr Entry entries[] = {
    {C::PreviousImage, "PreviousImage"},
    {C::NextImage, "NextImage"},
    {C::ImportImageFromFile, "ImportImageFromFile"},
    {C::PasteImageFromClipboard, "PasteImageFromClipboard"},
    {C::Rename_Image, "Rename_Image"},
    {C::Remove_Image, "Remove_Image"},
    {C::ImagesAllToPic, "ImagesAllToPic"},
    {C::LoadImagesForSort, "LoadImagesForSort"},
    {C::ExportImageToFile, "ExportImageToFile"},
    {C::PreviousDoc, "PreviousDoc"},
    {C::NextDoc, "NextDoc"},
    {C::New_Doc, "New_Doc"},
    {C::Edit_Doc, "Edit_Doc"},
    {C::Rename_Doc, "Rename_Doc"},
    {C::Remove_Doc, "Remove_Doc"},
    {C::LoadDocList, "LoadDocList"},
    {C::LoadDocsForSort, "LoadDocsForSort"},
    {C::ExportDocToFile, "ExportDocToFile"},
    {C::New_Work, "New_Work"},
    {C::Edit_Work, "Edit_Work"},
    {C::Remove_Work, "Remove_Work"},
    {C::Manage_Catalog, "Manage_Catalog"},
    {C::ShowWorkAsCard, "ShowWorkAsCard"},
    {C::LoadCompositions, "LoadCompositions"},
    {C::LoadRecordings, "LoadRecordings"},
    {C::ModificaItem, "ModificaItem"},
    {C::GoToArtistCard, "GoToArtistCard"},
    {C::RefreshRecordingContents, "RefreshRecordingContents"},
    {C::ImportMediaFromFile, "ImportMediaFromFile"},
    {C::ImportMediaFromClipboard, "ImportMediaFromClipboard"},
    {C::Rename_Media, "Rename_Media"},
    {C::Remove_Media, "Remove_Media"},
    {C::Update_Media, "Update_Media"},
    {C::OpenMediaFile, "OpenMediaFile"},
    {C::ExploreMedia, "ExploreMedia"},
    {C::ShowMediaProperties, "ShowMediaProperties"},
    {C::LoadMedia, "LoadMedia"},
    {C::New_Web, "New_Web"},
    {C::Edit_Web, "Edit_Web"},
    {C::Remove_Web, "Remove_Web"},
    {C::OpenWeb, "OpenWeb"},
    {C::Manage_Relations, "Manage_Relations"},
    {C::GoToRelationCard, "GoToRelationCard"},
    {C::MakeReport, "MakeReport"},
    {C::ModificaWork, "ModificaWork"},
    {C::ExportToFile, "ExportToFile"},
    {C::GoToCard, "GoToCard"},
    {C::Zoom, "Zoom"},
    {C::Image1, "Image1"},
    {C::ResizeForm, "ResizeForm"},
    {C::InvertiColoriLinguette, "InvertiColoriLinguette"},
    {C::SwitchToCompositions, "SwitchToCompositions"},
    {C::LoadWeb, "LoadWeb"},
    {C::LoadRelations, "LoadRelations"},
    {C::SetStatus, "SetStatus"},
    {C::CopyImage, "CopyImage"},
    {C::CopyDocText, "CopyDocText"},
};

// Checked at compile time. The loop finds a swapped or missing entry inside the table: with
// entries 3 and 4 exchanged it stops at 3. A missing last entry passes the loop and is caught by
// the size check, which must name the enum's last value, so a command added after CopyDocText has
// to replace it here.
constexpr bool inDeclarationOrder()
{
    for (std::size_t i = 0; i < std::size(entries); ++i)
        if (static_cast<int>(entries[i].command) != static_cast<int>(i))
            return false;
    return static_cast<int>(C::CopyDocText) + 1 == static_cast<int>(std::size(entries));
}
static_assert(inDeclarationOrder(), "one entry per command, in declaration order");

// A member that fails is ignored, as one the window lacks.
void runIgnoringFailure(ICardCommandTarget &target, const CardCommandCall &call)
{
    // The result of runCardCommand is dropped as well, so a missing member and a failing one look
    // the same to callers. Exceptions not derived from std::exception still get through.
    try {
        target.runCardCommand(call);
    } catch (const std::exception &) {
    }
}

} // namespace

bool CardPopupActive = false;
// A single slot that holds the command without its arguments; a later deferred command replaces
// one still waiting.
std::optional<CardCommand> PendingCommand;

QList<CardCommand> allCardCommands()
{
    QList<CardCommand> all;
    for (const Entry &e : entries)
        all << e.command;
    return all;
}

QString cardCommandName(CardCommand command)
{
    // A negative value becomes a huge unsigned number, so the one comparison below rejects it
    // along with values past the end.
    const auto i = static_cast<std::size_t>(static_cast<int>(command));
    return i < std::size(entries) ? QString::fromLatin1(entries[i].name) : QString();
}

// The comparison is case-sensitive: "New_Work" is found and "new_work" is not.
std::optional<CardCommand> cardCommandFromName(QStringView name)
{
    for (const Entry &e : entries)
        if (name == QLatin1StringView(e.name))
            return e.command;
    return std::nullopt;
}

// A command listed here has to work with default arguments, since replace, index and zoom are not
// kept while it waits. One that is not listed runs at once even with a popup open.
bool isDeferrableCardCommand(CardCommand command)
{
    switch (command) {
    case C::New_Work:
    case C::Edit_Work:
    case C::Manage_Catalog:
    case C::New_Doc:
    case C::Edit_Doc:
    case C::ModificaWork:
        return true;
    default:
        return false;
    }
}

void RunCardMenuCommand(const CardCommandCall &call)
{
    if (isDeferrableCardCommand(call.command) && CardPopupActive) {
        // The flag is spent on the first deferred command, so a further one arriving before the
        // popup returns runs at once and does not overwrite it.
        CardPopupActive = false;
        PendingCommand = call.command;
        return;
    }
    // The main window, its active child and the child's target may each be null; the command is
    // then dropped.
    IMainWindow *mw = mainWindow();
    IFormWindow *active = mw ? mw->activeChild() : nullptr;
    if (ICardCommandTarget *target = active ? active->commandTarget() : nullptr)
        runIgnoringFailure(*target, call);
}

void RunCardPopup(ICardCommandTarget &target, const std::function<void()> &showPopup,
                  std::initializer_list<CardCommand> handled)
{
    CardPopupActive = true;
    try {
        // An empty showPopup opens nothing, but a command already waiting is still looked at
        // below.
        if (showPopup)
            showPopup();
    } catch (const std::exception &) {
    }
    // Cleared whether or not an item was chosen, so the menu bar runs the next command at once.
    CardPopupActive = false;
    // With New_Doc and Edit_Doc handled and New_Work waiting, nothing runs here and New_Work stays
    // in PendingCommand.
    if (!PendingCommand || std::ranges::find(handled, *PendingCommand) == handled.end())
        return;
    const CardCommand command = *PendingCommand;
    // Emptied before the run, because the command may open another popup and would then find
    // itself still waiting.
    PendingCommand.reset();
    runIgnoringFailure(target, CardCommandCall{command});
}

// False means the panel was already shown and nothing was sent. True means a switch was tried, not
// that it succeeded: a failure is swallowed and also gives true.
bool SwitchCardPanel(ICardCommandTarget &target, CardPanel panel)
{
    try {
        if (target.cardState().Status == cardPanelKey(panel))
            return false;
        // The tab is marked first, then the panel is shown. Both share one try block, so an
        // exception while marking also skips the showing.
        CardCommandCall mark{CardCommand::InvertiColoriLinguette};
        mark.index = static_cast<qint16>(panel);
        target.runCardCommand(mark);
        // SetStatus is the default for the two panels without a command of their own, Docs and
        // RecContents, which the index tells apart. The other cases replace the command and leave
        // the index at 0.
        CardCommandCall show{CardCommand::SetStatus};
        switch (panel) {
        case CardPanel::Comp:
            show.command = CardCommand::SwitchToCompositions;
            break;
        case CardPanel::Rec:
            show.command = CardCommand::LoadRecordings;
            break;
        case CardPanel::Media:
            show.command = CardCommand::LoadMedia;
            break;
        case CardPanel::Web:
            show.command = CardCommand::LoadWeb;
            break;
        case CardPanel::Rel:
            show.command = CardCommand::LoadRelations;
            break;
        case CardPanel::Docs:
        case CardPanel::RecContents:
            show.index = static_cast<qint16>(panel);
            break;
        }
        target.runCardCommand(show);
    } catch (const std::exception &) {
        // the Show handlers ignore every failure of the window
    }
    return true;
}

void IMainWindow::ShowPanel(CardPanel panel)
{
    // Without an active child or a command target nothing happens, and the result of the switch is
    // not passed on.
    IFormWindow *child = activeChild();
    if (ICardCommandTarget *target = child ? child->commandTarget() : nullptr)
        SwitchCardPanel(*target, panel);
}

} // namespace vl
