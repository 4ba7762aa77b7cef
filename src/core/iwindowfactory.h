#pragma once

#include <QString>

namespace vl {

// Opening arguments of the document editor: key of the text (empty for a new one), its title, the calling
// window, whether an existing text is edited, and what is edited ("Doc" or "Descr").
struct RtbArgs
{
    QString key;
    QString title;
    quintptr callerHandle = 0;
    bool editExisting = false;
    QString mode;
};

// Opening arguments of the picture window; their meaning is agreed between the card and the picture window.
struct PicArgs
{
    QString text1;
    QString text2;
    QString text3;
    float number1 = 0;
    float number2 = 0;
};

// Inputs of the input box, in the order its launcher sets them.
struct InputBoxArgs
{
    QString icon;       // Icona: kept, unused
    QString title;      // Titolo: the caption
    QString message;    // Messaggio: the hint line
    qint16 length = 0;  // Lunghezza: greatest length, 0 for none
    QString initialText;
    QString symbol;     // Simbolo: header icon key
    QString symbolText; // TestoSimbolo: header title
    bool okEnabled = false;
};

// Creates the windows the launchers open. Each user interface library adds the windows it owns by
// overriding; a window not built yet does nothing and says so in the log.
class IWindowFactory
{
public:
    virtual ~IWindowFactory() = default;

    // Creates and shows a card / work window; false when none can be made.
    virtual bool openCardWindow(qint32 id, const QString &kind);
    virtual bool openWorkWindow(qint32 workId);
    // Modal windows: shown over the main window; the results are what the launchers return.
    virtual qint32 newWeb(qint32 relatedId, const QString &kind, const QString &title, qint32 webId);
    virtual QString inputBox(const InputBoxArgs &args);
    virtual void rtb(const RtbArgs &args);
    virtual qint32 recList(qint32 workId, const QString &workTitle);
    virtual void charMap();
    virtual bool catMainWks(qint32 cpsId, const QString &cpsName);
    virtual void manageFull(const QString &listKind);
    virtual void manageClass();
    // True when names were saved.
    virtual bool keys(qint32 language);
    virtual void fileInfo(const QString &path);
    // Not modal.
    virtual void pic(const PicArgs &args);

protected:
    static void notAvailable(const char *window);
};

IWindowFactory &windowFactory();
void setWindowFactory(IWindowFactory *factory); // nullptr: back to the one that opens nothing

} // namespace vl
