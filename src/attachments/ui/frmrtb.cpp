#include "attachments/ui/frmrtb.h"

#include "attachments/ui/insertedparagraphs.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/ui/textboxes.h"
#include "platform/desktop/iinteractive.h"
#include "platform/richtext/richtext.h"
#include "platform/ui/lineeditclipboard.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace vl {

namespace {

// A text box that asks before text goes in by a paste or a drop (both come to insertData), and puts in what it
// measured. A drop is asked about before Qt takes a moved selection from its place, so that a refused move loses
// nothing, and already while the drag passes over the box: the program the text comes from learns of the drop
// only from the answers given then, and takes its text away when they say it is moved. The answers are given
// to the drag's moves, never to its enter: Qt sends a box that refused the enter nothing more of that drag, so a
// drag that comes in over a full paragraph could not then be dropped on another.
class WholeParagraphBox : public RichTextBox
{
public:
    using Accepts = std::function<bool(InsertedParagraphs &, bool drop)>;
    WholeParagraphBox(QWidget *parent, Accepts accepts) : RichTextBox(parent), m_accepts(std::move(accepts))
    {
        for (const QScrollBar *bar : {verticalScrollBar(), horizontalScrollBar()})
            connect(bar, &QScrollBar::valueChanged, this, [this] { followScroll(); });
    }

protected:
    void insertData(const QMimeData &source) override
    {
        if (isReadOnly())
            return;
        std::optional<QTextDocumentFragment> fragment = std::exchange(m_dropped, std::nullopt);
        if (!m_dropping) {
            InsertedParagraphs insertion(source, textCursor(), acceptRichText());
            if (m_accepts(insertion, false))
                fragment = insertion.fragment();
        }
        if (fragment)
            putIn(textCursor(), *fragment);
    }

    // Qt follows the enter with a move at the same point, which answers for it.
    void dragEnterEvent(QDragEnterEvent *e) override
    {
        forgetDrag();
        RichTextBox::dragEnterEvent(e);
    }

    void dragMoveEvent(QDragMoveEvent *e) override
    {
        RichTextBox::dragMoveEvent(e);
        refuseOverLimit(*e);
        m_answer = Answer{e->position().toPoint(), e->possibleActions(), e->buttons(), e->modifiers(),
                          e->isAccepted() ? std::optional<int>(dropPosition(*e)) : std::nullopt};
    }

    void dragLeaveEvent(QDragLeaveEvent *e) override
    {
        forgetDrag();
        RichTextBox::dragLeaveEvent(e);
    }

    // Known by the formats the other program lists: Qt's test reads the text at every point of the drag, and a
    // busy program keeps the window waiting out its timeout each time. The text is read once, by measure.
    bool canInsertFromMimeData(const QMimeData *source) const override
    {
        if (!holdsData(source))
            return false;
        if (source->hasText())
            return true;
        return acceptRichText()
            && (source->hasHtml() || source->hasFormat(QStringLiteral("application/x-qrichtext"))
                || source->hasFormat(QStringLiteral("application/x-qt-richtext"))
                || source->hasFormat(QStringLiteral("text/markdown")));
    }

    // Measured where the last answer put the drop, so the drop takes what that answer accepted.
    void dropEvent(QDropEvent *e) override
    {
        // Qt stops the drag's scrolling only when the drag leaves or Qt puts the drop in; a refused drop, or one
        // put in here, would leave the view scrolling by itself.
        QDragLeaveEvent ended;
        RichTextBox::dragLeaveEvent(&ended);
        // Putting the text in may scroll the view, which must no longer move the drop.
        const std::optional<Answer> answer = std::exchange(m_answer, std::nullopt);
        const QMimeData *dropped = e->mimeData();
        if (dropped && !isReadOnly() && canInsertFromMimeData(dropped)) {
            const int under = dropPosition(*e);
            const int at = answer && answer->at && m_dragData == dropped ? *answer->at : under;
            InsertedParagraphs &insertion = measure(*e, at);
            // Nothing to put in is refused too: a drop taken tells the other program that its text moved here.
            if (insertion.nothing() || !m_accepts(insertion, true)) {
                forgetDrag();
                e->setDropAction(Qt::IgnoreAction);
                e->ignore();
                return;
            }
            if (at != under) {
                dropAt(*e, at, insertion.fragment());
                return;
            }
            m_dropped = insertion.fragment();
        }
        forgetDrag();
        m_dropping = true;
        RichTextBox::dropEvent(e);
        m_dropping = false;
        m_dropped.reset();
    }

private:
    // The last move of the drag over the box and where its answer put the drop (none where it was refused).
    struct Answer
    {
        QPoint point;
        Qt::DropActions actions;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        std::optional<int> at;
    };

    // Qt takes the selection away first when the drag moves it within this box.
    bool movesWithin(const QDropEvent &e) const { return e.dropAction() == Qt::MoveAction && e.source() == viewport(); }

    // The drag's data is read once; each point is measured again, since the text's first piece joins what comes
    // before the point in its paragraph and its last piece what comes after it, and whether Ctrl makes a move
    // within the box a copy counts too.
    InsertedParagraphs &measure(const QDropEvent &e, int at)
    {
        const bool moves = movesWithin(e);
        if (!m_drag || m_dragData != e.mimeData()) {
            m_dragData = e.mimeData();
            QElapsedTimer asked;
            asked.start();
            m_drag = moves ? InsertedParagraphs(*e.mimeData(), textCursor(), at, acceptRichText())
                           : InsertedParagraphs(*e.mimeData(), cursorAt(at), acceptRichText());
            m_read.ranOut = m_drag->nothing() && AskRanOutOfTime(asked);
            if (!m_read.askedAgain)
                m_read.enteredAt = e.position().toPoint();
        } else if (moves) {
            m_drag->placeMoved(textCursor(), at);
        } else {
            m_drag->placeAt(cursorAt(at));
        }
        return *m_drag;
    }
    void forgetDrag()
    {
        m_drag.reset();
        m_dragData = nullptr;
        m_answer.reset();
        m_read = {};
    }

    // Data that came in empty is asked for once more as the drag goes on (DragRead), never at the drop.
    void refuseOverLimit(QDropEvent &e)
    {
        if (!e.isAccepted() || isReadOnly())
            return;
        const QPoint point = e.position().toPoint();
        InsertedParagraphs *insertion = &measure(e, dropPosition(e));
        if (m_read.asksAgain(insertion->nothing(), point)) {
            const DragRead again{m_read.enteredAt, false, true};
            forgetDrag();
            m_read = again;
            insertion = &measure(e, dropPosition(e));
        }
        if (insertion->nothing() || !insertion->fits(frmRTB::paragraphLimit())) {
            e.setDropAction(Qt::IgnoreAction);
            e.ignore();
        }
    }

    // Qt scrolls the view while a drag holds still near its edge, and the program the text comes from hears of
    // no new point until the pointer moves: the drop follows the text under the pointer where the answer it
    // holds is still true there, and stays where it was answered where it is not.
    void followScroll()
    {
        if (!m_answer || !m_answer->at || !m_dragData || isReadOnly())
            return;
        QDragMoveEvent move(m_answer->point, m_answer->actions, m_dragData, m_answer->buttons, m_answer->modifiers);
        const int at = dropPosition(move);
        if (at == *m_answer->at || !measure(move, at).fits(frmRTB::paragraphLimit()))
            return;
        m_answer->at = at;
        // Qt's drop caret goes there too.
        RichTextBox::dragMoveEvent(&move);
    }

    // Qt puts a drop in under the pointer; this one goes where the last answer put it.
    void dropAt(QDropEvent &e, int at, const QTextDocumentFragment &fragment)
    {
        QTextCursor into = cursorAt(at);
        into.beginEditBlock();
        if (movesWithin(e))
            textCursor().removeSelectedText();
        putIn(into, fragment);
        into.endEditBlock();
        forgetDrag();
        e.acceptProposedAction();
    }

    void putIn(QTextCursor at, const QTextDocumentFragment &fragment)
    {
        at.insertFragment(fragment);
        setTextCursor(at);
        ensureCursorVisible();
    }

    // Where Qt's drop puts the text: the point in the document, hit fuzzily.
    int dropPosition(const QDropEvent &e) const
    {
        const QScrollBar *h = horizontalScrollBar();
        const QPointF offset(isRightToLeft() ? h->maximum() - h->value() : h->value(), verticalScrollBar()->value());
        return std::max(0, document()->documentLayout()->hitTest(e.position() + offset, Qt::FuzzyHit));
    }
    QTextCursor cursorAt(int position) const
    {
        QTextCursor at(document());
        at.setPosition(position);
        return at;
    }

    Accepts m_accepts;
    bool m_dropping = false;
    std::optional<QTextDocumentFragment> m_dropped;
    std::optional<InsertedParagraphs> m_drag;
    const QMimeData *m_dragData = nullptr;
    DragRead m_read;
    std::optional<Answer> m_answer;
};

// The image of a button; its key without blanks ("Align Left" is "AlignLeft").
QIcon buttonIcon(QString key)
{
    return IconRegistry::icon(ImageList::IL16, key.remove(QLatin1Char(' ')));
}

} // namespace

frmRTB::frmRTB(QWidget *owner, const RtbArgs &args) : PlacedDialog(owner, QStringLiteral("frmRTB"), false), m_args(args)
{
    m_newDoc = !args.editExisting;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);
    buildMenus();
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_toolbar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { popupEditMenu(m_toolbar->mapToGlobal(p)); });
    layout->addWidget(m_toolbar);
    m_rtb = new WholeParagraphBox(
        this, [this](InsertedParagraphs &insertion, bool drop) { return acceptsInsert(insertion, drop); });
    m_rtb->setObjectName(QStringLiteral("RTB"));
    m_rtb->setAcceptRichText(true);
    m_rtb->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_rtb, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { popupEditMenu(m_rtb->mapToGlobal(p)); });
    auto *pad = new QVBoxLayout;
    pad->setContentsMargins(7, 7, 7, 7);
    pad->addWidget(m_rtb);
    layout->addLayout(pad, 1);
    m_sb = new QStatusBar(this);
    m_sb->setObjectName(QStringLiteral("SB"));
    layout->addWidget(m_sb);
    buildToolbar();

    m_rtb->installEventFilter(this);
    m_rtb->viewport()->installEventFilter(this);
    QTextDocument *doc = m_rtb->document();
    connect(doc, &QTextDocument::contentsChanged, this, [this] {
        if (!m_loading)
            SetModified(true);
    });
    connect(doc, &QTextDocument::undoCommandAdded, this, [this] {
        if (m_loading)
            return;
        m_undoKinds << m_pendingKind;
        m_redoKinds.clear();
        m_pendingKind = LastAction;
    });
    // The toolbar shows what the Edit menu would offer, not only after the menu was last opened.
    connect(doc, &QTextDocument::undoAvailable, this, [this] { followEditMenu(); });
    connect(doc, &QTextDocument::redoAvailable, this, [this] { followEditMenu(); });
    connect(m_rtb, &QTextEdit::cursorPositionChanged, this, [this] { selectionChanged(); });
    connect(m_rtb, &QTextEdit::selectionChanged, this, [this] { selectionChanged(); });
    resize(640, 480);
    setHelpTopic(HelpContext::DocumentEditor);
}

void frmRTB::buildMenus()
{
    struct Item
    {
        const char *name;
        const char *caption;
        bool separatorBefore;
    };
    m_mnuFile = m_menuBar->addMenu(QStringLiteral("&File"));
    m_mnuFile->setObjectName(QStringLiteral("mnuFile"));
    m_mnuEdit = m_menuBar->addMenu(QStringLiteral("&Edit"));
    m_mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    const auto add = [this](QMenu *menu, const Item &i, std::function<void()> run) {
        if (i.separatorBefore)
            menu->addSeparator();
        QAction *a = menu->addAction(QString::fromLatin1(i.caption));
        a->setObjectName(QString::fromLatin1(i.name));
        connect(a, &QAction::triggered, this, std::move(run));
        m_menu.insert(a->objectName(), a);
    };
    add(m_mnuFile, {"mnuFileNew", "&New", false}, [this] { mnuFileNew_Click(); });
    add(m_mnuFile, {"mnuFileOpen", "&Open", false}, [this] { mnuFileOpen_Click(); });
    add(m_mnuFile, {"mnuFileSave", "&Save", true}, [this] { mnuFileSave_Click(); });
    add(m_mnuFile, {"mnuFileExit", "E&xit", true}, [this] { close(); });
    add(m_mnuEdit, {"mnuEditUndo", "&Undo", false}, [this] { Undo(); });
    add(m_mnuEdit, {"mnuEditRedo", "&Redo", false}, [this] { Redo(); });
    add(m_mnuEdit, {"mnuEditCut", "Cu&t", true}, [this] { Cut(); });
    add(m_mnuEdit, {"mnuEditCopy", "&Copy", false}, [this] { Copy(); });
    add(m_mnuEdit, {"mnuEditPaste", "&Paste", false}, [this] { Paste(); });
    add(m_mnuEdit, {"mnuEditClear", "C&lear", false}, [this] { Clear(); });
    add(m_mnuEdit, {"mnuEditSelectAll", "Select &all", true}, [this] { m_rtb->selectAll(); });
    add(m_mnuEdit, {"mnuEditAlignLeft", "Align &left", true}, [this] { align(Qt::AlignLeft); });
    add(m_mnuEdit, {"mnuEditAlignCenter", "Align c&enter", false}, [this] { align(Qt::AlignHCenter); });
    add(m_mnuEdit, {"mnuEditAlignRight", "Align &right", false}, [this] { align(Qt::AlignRight); });
    // The keys a rich-text box answers to, shown beside the commands they run.
    m_menu.value(QStringLiteral("mnuEditUndo"))->setShortcut(QKeySequence::Undo);
    m_menu.value(QStringLiteral("mnuEditRedo"))->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence::Redo});
    m_menu.value(QStringLiteral("mnuEditCut"))->setShortcut(QKeySequence::Cut);
    m_menu.value(QStringLiteral("mnuEditCopy"))->setShortcut(QKeySequence::Copy);
    m_menu.value(QStringLiteral("mnuEditPaste"))->setShortcut(QKeySequence::Paste);
    m_menu.value(QStringLiteral("mnuEditSelectAll"))->setShortcut(QKeySequence::SelectAll);
    m_menu.value(QStringLiteral("mnuEditAlignLeft"))->setShortcut(Qt::CTRL | Qt::Key_L);
    m_menu.value(QStringLiteral("mnuEditAlignCenter"))->setShortcut(Qt::CTRL | Qt::Key_E);
    m_menu.value(QStringLiteral("mnuEditAlignRight"))->setShortcut(Qt::CTRL | Qt::Key_R);
    connect(m_mnuFile, &QMenu::aboutToShow, this,
            [this] { m_menu.value(QStringLiteral("mnuFileSave"))->setEnabled(m_modified); });
    connect(m_mnuEdit, &QMenu::aboutToShow, this, [this] { UpdateItems(); });
}

void frmRTB::buildToolbar()
{
    struct Button
    {
        const char *key;
        const char *tip;
        bool check;
        bool separatorBefore;
    };
    static const Button buttons[] = {
        {"New", "New", false, false},
        {"Open", "Open", false, true},
        {"Save", "Save", false, true},
        {"Cut", "Cut", false, true},
        {"Copy", "Copy", false, false},
        {"Paste", "Paste", false, false},
        {"Undo", "Undo", false, true},
        {"Redo", "Redo", false, false},
        {"Align Left", "Align Left", true, true},
        {"Center", "Center", true, false},
        {"Align Right", "Align Right", true, false},
        {"Bold", "Bold", true, true},
        {"Italic", "Italic", true, false},
        {"Underline", "Underline", true, false},
        {"TextColor", "Text color", false, true},
    };
    for (const Button &b : buttons) {
        if (b.separatorBefore)
            m_toolbar->addSeparator();
        const QString key = QString::fromLatin1(b.key);
        QAction *a = m_toolbar->addAction(buttonIcon(key), key);
        a->setObjectName(key);
        a->setToolTip(QString::fromLatin1(b.tip));
        a->setCheckable(b.check);
        m_buttons.insert(key, a);
        connect(a, &QAction::triggered, this, [this, key] {
            if (key == QLatin1String("New")) {
                if (mnuFileNew_Click())
                    setWindowTitle(newCaption(true).mid(1));
            } else if (key == QLatin1String("Open")) {
                mnuFileOpen_Click();
            } else if (key == QLatin1String("Save")) {
                mnuFileSave_Click();
            } else if (key == QLatin1String("Cut")) {
                Cut();
            } else if (key == QLatin1String("Copy")) {
                Copy();
            } else if (key == QLatin1String("Paste")) {
                Paste();
            } else if (key == QLatin1String("Undo")) {
                Undo();
            } else if (key == QLatin1String("Redo")) {
                Redo();
            } else if (key == QLatin1String("Align Left")) {
                align(Qt::AlignLeft);
            } else if (key == QLatin1String("Center")) {
                align(Qt::AlignHCenter);
            } else if (key == QLatin1String("Align Right")) {
                align(Qt::AlignRight);
            } else if (key == QLatin1String("TextColor")) {
                textColor();
            } else {
                toggleAttribute(key);
            }
        });
    }
    m_buttons.value(QStringLiteral("Bold"))->setShortcut(Qt::CTRL | Qt::Key_B);
    m_buttons.value(QStringLiteral("Italic"))->setShortcut(Qt::CTRL | Qt::Key_I);
    m_buttons.value(QStringLiteral("Underline"))->setShortcut(Qt::CTRL | Qt::Key_U);
    m_cbo = new QComboBox(this);
    m_cbo->setObjectName(QStringLiteral("cbo"));
    m_cbo->setEditable(true);
    m_cbo->setFont(QFont(QStringLiteral("Tahoma"), 8));
    m_cbo->setToolTip(QStringLiteral("Text size"));
    m_cbo->setInsertPolicy(QComboBox::NoInsert);
    m_cbo->setMinimumContentsLength(3);
    QAction *holder = m_toolbar->addWidget(m_cbo);
    holder->setObjectName(QStringLiteral("TextHeight"));
    connect(m_cbo, &QComboBox::textActivated, this, [this](const QString &t) { applySize(t); });
    // The window system's keys and focus go to the box, which hands them to its line edit unfiltered; a key
    // sent to the line edit itself reaches only the line edit.
    m_cbo->installEventFilter(this);
    m_cbo->lineEdit()->installEventFilter(this);
    keepSizeBoxFocus();
}

QString frmRTB::newCaption(bool document) const
{
    const bool doc = m_args.mode == QLatin1String("Doc");
    if (doc)
        return document ? QStringLiteral("  New document") : QStringLiteral("  New card");
    return QStringLiteral("  New description");
}

void frmRTB::onLoad()
{
    m_loading = true;
    m_cbo->addItems(
        {QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")});
    m_rtb->document()->setDefaultFont(QFont(QStringLiteral("Verdana"), 8));
    const bool doc = m_args.mode == QLatin1String("Doc");
    setWindowIcon(IconRegistry::icon(ImageList::IL16, doc ? QStringLiteral("Doc") : QStringLiteral("Descr")));
    if (!m_args.editExisting) {
        setWindowTitle(doc ? QStringLiteral(" New document") : QStringLiteral(" New description"));
    } else {
        loadDocumentFile();
        setWindowTitle(m_args.title);
    }
    m_rtb->document()->clearUndoRedoStacks();
    m_rtb->moveCursor(QTextCursor::Start);
    m_undoKinds.clear();
    m_redoKinds.clear();
    m_loading = false;
    m_modified = true;
    SetModified(false);
    selectionChanged();
    UpdateItems();
    fitParagraphLimit(m_loadedLongest, true);
    // A read-only document saves nothing, so nothing it holds can be lost.
    if (!m_unkept.isEmpty() && isEditable())
        msgBox(QStringLiteral("This document holds %1, which the editor cannot show or keep. You can change the "
                              "rest; before a save removes them you will be asked, and you can keep the stored "
                              "document as it is.")
                   .arg(m_unkept),
               MsgButtons::Ok, MsgIcon::Exclamation);
}

void openRtb(QWidget *owner, const RtbArgs &args)
{
    frmRTB dlg(owner, args);
    dlg.runModal();
}

} // namespace vl
