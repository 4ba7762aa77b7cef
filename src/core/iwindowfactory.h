#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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
    QString icon;      // Icona: kept, unused
    QString title;     // Titolo: the caption
    QString message;   // Messaggio: the hint line
    qint16 length = 0; // Lunghezza: greatest length, 0 for none
    QString initialText;
    QString symbol;     // Simbolo: header icon key
    QString symbolText; // TestoSimbolo: header title
    bool okEnabled = false;
};

// What the quick search leaves: the item chosen (RetId 0 when none) and its kind code.
struct QuickSearchResult
{
    qint32 RetId = 0;
    QString Tipo;
};

// What the web-import dialog hands back: whether OK closed it, the recording to update (0 when none was
// chosen), the confirmed title, 0 new / 1 update, and the disc's place in its set.
struct ImportRecWebResult
{
    bool RetBool = false;
    qint32 RetId = 0;
    QString Title;
    qint32 Action = 0;
    qint32 DiscNbr = 0;
    qint32 DiscTot = 0;
};

// Inputs of the item picker: the kind to list ("Cps", "Pfr", "Rec", "Label", "Genre", "CpsGenre", "Support"),
// the row to preselect (for "CpsGenre" the composer whose catalogue genres are listed) and, for "Rec", whether
// bare titles are listed without the label.
struct ChooseItemArgs
{
    QString Tipo;
    qint32 Id = 0;
    bool OnlyRecTitle = false;
};

// What the item picker leaves: the chosen row's id (0 after Cancel) and its first and second columns.
struct ChooseItemResult
{
    qint32 Id = 0;
    QString RetValue1;
    QString RetValue2;
};

// Creates the windows the launchers open. The program's factory makes every one; a stand-in that makes only
// some derives from NullWindowFactory.
class IWindowFactory
{
public:
    virtual ~IWindowFactory() = default;

    // Creates and shows a card / work window; false when none can be made.
    virtual bool openCardWindow(qint32 id, const QString &kind) = 0;
    virtual bool openWorkWindow(qint32 workId) = 0;
    // Modal windows: shown over the main window; the results are what the launchers return.
    virtual qint32 newWeb(qint32 relatedId, const QString &kind, const QString &title, qint32 webId) = 0;
    virtual QString inputBox(const InputBoxArgs &args) = 0;
    virtual void rtb(const RtbArgs &args) = 0;
    virtual qint32 recList(qint32 workId, const QString &workTitle) = 0;
    virtual void charMap() = 0;
    virtual bool catMainWks(qint32 cpsId, const QString &cpsName) = 0;
    virtual void manageFull(const QString &listKind) = 0;
    // True when names were saved.
    virtual bool keys(qint32 language) = 0;
    virtual void fileInfo(const QString &path) = 0;
    // Not modal.
    virtual void pic(const PicArgs &args) = 0;

    // Whether this factory makes the window of that form name ("frmQuick"); the menus grey what it cannot.
    virtual bool canOpen(const QString &formName) const = 0;

    // The tool windows of the main window's menus, each a fresh modal instance unless said otherwise.
    virtual QuickSearchResult quickSearch() = 0;
    virtual void manageClass() = 0;
    virtual void searchAllCps(const QString &tipo) = 0; // "Cps" or "Pfr"
    virtual void catalogUploads() = 0;
    virtual void catalogDownloads() = 0;
    virtual void catalogList() = 0;
    virtual void allmusic() = 0;
    virtual void queryWeb() = 0;
    virtual void freeDb() = 0;
    // The web-import dialog; discSet asks for the disc's place in its set.
    virtual ImportRecWebResult importRecWeb(bool discSet, const QString &title) = 0;
    virtual void importWizard() = 0; // modeless; the launcher keeps it to one
    virtual void query() = 0;        // modeless child window; the launcher keeps it to one
    virtual void webBuilder() = 0;
    virtual void statistics() = 0;
    virtual void recCheck() = 0;
    virtual void align() = 0;
    // The media path updater on the selected rows (ids and their folders), on every row when ids is empty;
    // its RetBool.
    virtual bool mediaPath(const QList<qint32> &ids, const QStringList &folders) = 0;
    virtual bool cleanup() = 0; // MustRestart
    // tabToShow: the 1-based tab selected when the dialog opens; 0 the first.
    virtual void settings(qint32 tabToShow) = 0;
    // The item picker, modal over the main window.
    virtual ChooseItemResult chooseItem(const ChooseItemArgs &args) = 0;
    virtual void massChanges(const QString &tipo, qint32 id) = 0;
};

IWindowFactory &windowFactory();
void setWindowFactory(IWindowFactory *factory); // nullptr: back to a NullWindowFactory

} // namespace vl
