#pragma once

namespace vl {

// What the shared refresh procedures call on an open card window. Each member reloads one part of the card
// from the database; the defaults do nothing, so a card of a kind without that part ignores the call.
class ICardWindow
{
public:
    virtual ~ICardWindow() = default;
    virtual void LoadItemData() {}
    virtual void LoadRecData() {}
    virtual void LoadImages() {}
    virtual void LoadRecSpecs() {}
    virtual void LoadRecArtists() {}
    virtual void LoadRecContents() {}
    virtual void LoadRecTracks() {}
    // After the colours were changed, the classification edited or the works changed elsewhere.
    virtual void LeggiColoriForm() {}
    virtual void LoadClassificazione() {}
    virtual void LoadCompositions() {}
};

} // namespace vl
