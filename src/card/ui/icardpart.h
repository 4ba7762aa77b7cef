#pragma once

#include "core/cardcommands.h"
#include "core/cardpanel.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace vl {

// When a card asks its parts to (re)load what they keep for the whole card rather than for one panel.
enum class CardLoadStep {
    Images, // the side panel's pictures: at the opening (progress 2) and on LoadImages
    Docs,   // the documents: at the opening (progress 3)
};

// The image and document positions the main window shows for the active card, and its four buttons.
struct CardNavigation
{
    QString imagePos = QStringLiteral("-1"); // "-1" shows as empty
    QString docPos = QStringLiteral("-1");
    bool back1 = false, forward1 = false; // images
    bool back2 = false, forward2 = false; // documents
};

// What a part sees of the card it belongs to. The card's controls are found by name on cardWidget()
// ("LV1", "VBARTB1", "picArr(4)", "ImageBar" ...); they exist whether or not a part fills them.
class ICardContext
{
public:
    virtual ~ICardContext() = default;
    virtual qint32 cardId() const = 0;
    virtual QString cardKind() const = 0;     // "Cps", "Pfr", "Rec", "UserDef"
    virtual QString ShortCaption() const = 0; // the header is loaded before the parts are made
    virtual QWidget *cardWidget() = 0;
    // The panel's host, numbered by panel (not by host index).
    virtual QWidget *panelHost(CardPanel panel) = 0;
    // A part that keeps images or documents tells the card what the main window shows for them.
    virtual void setNavigation(const CardNavigation &nav) = 0;
    // What the card shows for its images and documents (the document shown for the report).
    virtual CardNavigation navigation() const { return {}; }
};

// A piece of a card that a later library supplies: the works panel, images and documents, media and web
// links, the card report. The card keeps the host, Status, tabs, colours and remembered panel; the part
// fills its controls and answers its commands. Without a part a panel shows its empty columns.
class ICardPart
{
public:
    virtual ~ICardPart() = default;
    // Fills what it keeps for the whole card (the card goes on whatever happens).
    virtual void load(CardLoadStep step) { (void)step; }
    // Fills the panel's list just before the card brings the panel forward; false when it is not its panel.
    virtual bool fillPanel(CardPanel panel)
    {
        (void)panel;
        return false;
    }
    // A command of the main window or of a list gesture; false when the part has no such member.
    virtual bool runCardCommand(const CardCommandCall &call)
    {
        (void)call;
        return false;
    }
    // Adds what it knows to the state the main window reads (image and document counts, media row ...).
    virtual void addToState(CardState &state) const { (void)state; }
    // The side image panel changed its size (shown again, the card resized).
    virtual void sidePanelResized() {}
    // The card is closing: release what the part holds.
    virtual void closing() {}
};

// Makes a card's part; nullptr when the part has nothing for this card (its kind, say).
using CardPartFactory = std::function<std::unique_ptr<ICardPart>(ICardContext &card)>;

// The factories every new card asks, in the order they were added; app/ adds them at start-up.
void addCardPartFactory(CardPartFactory factory);
void clearCardPartFactories();

} // namespace vl
