#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <initializer_list>
#include <optional>

namespace vl {

// What the main window asks of its active child window (card, work or picture window) without knowing its
// type. Each value is a member of those windows; its name is the member's name.
enum class CardCommand {
    // Images
    PreviousImage,
    NextImage,
    ImportImageFromFile,     // replace: load over the current image instead of adding one
    PasteImageFromClipboard, // replace: as above
    Rename_Image,
    Remove_Image,
    ImagesAllToPic,
    LoadImagesForSort,
    ExportImageToFile,
    // Documents
    PreviousDoc,
    NextDoc,
    New_Doc,
    Edit_Doc,
    Rename_Doc,
    Remove_Doc,
    LoadDocList,
    LoadDocsForSort,
    ExportDocToFile,
    // Works
    New_Work,
    Edit_Work,
    Remove_Work,
    Manage_Catalog,
    ShowWorkAsCard,
    LoadCompositions,
    // Recordings and their contents
    LoadRecordings,
    ModificaItem,
    GoToArtistCard,
    RefreshRecordingContents,
    // Media
    ImportMediaFromFile,
    ImportMediaFromClipboard,
    Rename_Media,
    Remove_Media,
    Update_Media,
    OpenMediaFile,
    ExploreMedia,
    ShowMediaProperties,
    LoadMedia,
    // Web links
    New_Web,
    Edit_Web,
    Remove_Web,
    OpenWeb,
    // Relations
    Manage_Relations,
    GoToRelationCard,
    MakeReport,
    // Work window
    ModificaWork,
    ExportToFile,
    GoToCard,
    // Picture window
    Zoom,       // zoom: 1 zoom in, -1 zoom out
    Image1,     // zoom: the pointer of the picture, 1 zoom in, -1 zoom out, 0 the default one
    ResizeForm, // zoom: the percentage
    // The Show menu and the tabs
    InvertiColoriLinguette, // index: the tab to mark active
    SwitchToCompositions,
    LoadWeb,
    LoadRelations,
    SetStatus, // index: the panel (CardPanel) whose key becomes Status; its host comes to the front
    // The copy items: the card puts its current picture or its document text on the clipboard.
    CopyImage,
    CopyDocText,
};

// Every command, in declaration order.
QList<CardCommand> allCardCommands();
// The member's name ("New_Work"); empty for a value outside the enum.
QString cardCommandName(CardCommand command);
// The command of that exact member name; none for any other text.
std::optional<CardCommand> cardCommandFromName(QStringView name);

// One command with its arguments; commands ignore the arguments they do not take.
struct CardCommandCall
{
    CardCommand command;
    bool replace = false; // ImportImageFromFile, PasteImageFromClipboard
    qint16 index = 0;     // InvertiColoriLinguette; ResizeForm: the zoom box's entry
    qint16 zoom = 0;      // Zoom, Image1, ResizeForm
};

// What the main window reads of its active child to enable its menus and buttons. Counts are 0 and
// selections empty where the window has no such list.
struct CardState
{
    QString name;              // "frmItem", "frmWork", "frmPic"
    QString Tag;               // the card key
    QString Status;            // the panel shown: "Docs", "Comp", "Rec", "RecContents", "Media", "Web", "Rel"
    bool Panel = false;        // the side image panel is shown
    QString activeControlName; // the list with the focus and its index ("LvRec", 1)
    qint16 activeControlIndex = 0;
    qint32 lv1Count = 0;    // works
    qint32 lv3Count = 0;    // recordings
    qint32 lv5Count = 0;    // media
    qint32 lv6Count = 0;    // web links
    qint32 lv7Count = 0;    // relations
    qint32 lvRec1Count = 0; // a recording's artists
    bool hasSelectedWork = false;
    QString selectedWorkTag;               // the work id
    QString selectedWorkText;              // its title
    bool selectedWorkInCollection = false; // "*" in its sub-item 6
    QString selectedRecordingTag;          // the recording id of LV3's selected row
    bool hasSelectedMedia = false;         // LV5 has a selected row
    bool selectedMediaGhosted = false;
    bool hasSelectedWebLink = false; // LV6 has a selected row
    qint32 imageCount = 0;           // rsTempImages.RecordCount
    qint32 docCount = 0;             // rsTempDocs.RecordCount
    qint32 docPosition = 0;          // the document shown, from 1; 0 with none
    QString ShortCaption;
};

// The side of a child window that answers the main window.
class ICardCommandTarget
{
public:
    virtual ~ICardCommandTarget() = default;
    // False when the window has no such member: the caller does nothing more. A member that fails
    // ignores the failure itself.
    virtual bool runCardCommand(const CardCommandCall &call) = 0;
    virtual CardState cardState() const = 0;
};

// A card's popup menu is showing; the main-window command deferred until it closes (none most of the time).
extern bool CardPopupActive;
extern std::optional<CardCommand> PendingCommand;

// The six commands that open a dialog or an editor; chosen from a card's popup they wait for it to close.
bool isDeferrableCardCommand(CardCommand command);

// The main window's handler of a Card-menu item: a deferrable command chosen while a card's popup is open
// is held in PendingCommand (the popup's owner runs it once it has closed); anything else runs at once on
// the main window's active child. No active child, a window that is no command target or that lacks the
// member: nothing happens.
void RunCardMenuCommand(const CardCommandCall &call);

// A card's or work window's side: marks a popup open while showPopup runs (it returns once the popup has
// closed), then runs on target the pending command when it is one of handled, emptying it first. Another
// pending command is left for the window that handles it.
void RunCardPopup(ICardCommandTarget &target, const std::function<void()> &showPopup,
                  std::initializer_list<CardCommand> handled);

} // namespace vl
