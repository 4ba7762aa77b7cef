#pragma once

#include "core/iwindowfactory.h"
#include "core/ui/placeddialog.h"

#include <QHash>
#include <QList>

class QAction;
class QComboBox;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTextCharFormat;
class QTextEdit;
class QToolBar;

namespace vl {

class InsertedParagraphs;

// The document editor: a card's document (mode "Doc") or a work's description ("Descr"). It reads the
// document's file when it opens and hands every save back to the window that opened it (IRtbSaveTarget);
// it writes nothing itself.
class frmRTB : public PlacedDialog
{
    Q_OBJECT
public:
    frmRTB(QWidget *owner, const RtbArgs &args);

    // Undo action names by kind: 0 "Last Action", 1 "Typing", 2 "Delete", 3 "Drag Drop", 4 "Cut", 5 "Paste".
    static QString UndoName(int kind);
    int UndoType() const;
    int RedoType() const;
    bool CanPaste() const;
    bool CanCopy() const;
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    void Cut();
    void Copy();
    void Paste();
    void Clear();
    void UpdateItems();

    // File menu; each false when it did not happen (cancelled, or the save it needed failed).
    bool mnuFileNew_Click();
    bool mnuFileOpen_Click();
    bool mnuFileSave_Click();

    bool isModified() const { return m_modified; }
    bool isNewDocument() const { return m_newDoc; }
    QTextEdit *RTB() const { return m_rtb; }
    QAction *toolButton(const QString &key) const { return m_buttons.value(key); }

    // The largest file File > Open imports.
    static constexpr qint64 ImportLimit = 10 * 1024 * 1024;
    // The longest paragraph the editor edits, in characters: in a longer one a key takes more than about a
    // tenth of a second to answer on a machine of two cores (bench/richtext_bench, BM_WholeParagraphKey). A
    // document holding a longer paragraph is shown read-only, and a paste or drop that would make one is
    // refused.
    static constexpr qsizetype ParagraphLimit = 150'000;
    static qsizetype paragraphLimit();
    // Tests lower the limit, so that paragraphs just under and over it stay quick to edit; 0 restores it.
    static void setParagraphLimitForTests(qsizetype limit);
    // False while the document is shown read-only for a paragraph over the limit.
    bool isEditable() const;

protected:
    void onLoad() override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum UndoKind { LastAction = 0, Typing = 1, Delete = 2, DragDrop = 3, CutKind = 4, PasteKind = 5 };

    void buildMenus();
    void buildToolbar();
    void SetModified(bool value);
    bool saveByMode();
    bool askToSave(bool withIcon, bool *saved = nullptr);
    void selectionChanged();
    void toggleAttribute(const QString &key);
    void mergeFormat(const QTextCharFormat &f);
    void align(Qt::Alignment a);
    void textColor();
    void applySize(const QString &text);
    void popupEditMenu(const QPoint &global);
    void followEditMenu();
    QAction *formatKeyAction(const QKeyEvent &key) const;
    // The font-size box's own keys; true when the event was taken.
    bool sizeBoxEvent(QEvent &event);
    // Leaving the font-size box applies a number and is refused for any other text.
    void keepSizeBoxFocus();
    QString newCaption(bool document) const;

    void loadDocumentFile();
    // Shows the document read-only when its longest paragraph is over the limit, else editable; tell shows
    // the message that says why and how to change it.
    void fitParagraphLimit(qsizetype longest, bool tell);
    // Whether a paste or a drop may go in: false, with a message, when it would make a paragraph over the limit.
    bool acceptsInsert(InsertedParagraphs &insertion, bool drop);

    RtbArgs m_args;
    // What the opened document holds that the editor cannot keep ("2 pictures ..."); empty when nothing.
    QString m_unkept;
    bool m_newDoc = true;
    bool m_modified = false;
    bool m_loading = false;
    // The longest paragraph of the document as it was loaded.
    qsizetype m_loadedLongest = 0;
    int m_pendingKind = 0;
    // The font-size box holds what the person typed there, not yet applied.
    bool m_sizeTyped = false;
    QList<int> m_undoKinds;
    QList<int> m_redoKinds;
    QMenuBar *m_menuBar = nullptr;
    QMenu *m_mnuFile = nullptr;
    QMenu *m_mnuEdit = nullptr;
    QHash<QString, QAction *> m_menu;
    QToolBar *m_toolbar = nullptr;
    QHash<QString, QAction *> m_buttons;
    QComboBox *m_cbo = nullptr;
    QTextEdit *m_rtb = nullptr;
    QStatusBar *m_sb = nullptr;
    // Whether the clipboard held something to paste when last asked: at the load and when the Edit menu opens.
    // Its owner may not answer (a stopped program) and keep the window waiting out Qt's timeout, so nothing else
    // asks it, neither a key, a step of Undo nor a change of the clipboard.
    bool m_pasteOffered = false;
};

// Shows the editor modal over owner.
void openRtb(QWidget *owner, const RtbArgs &args);

} // namespace vl
