#include "attachments/ui/frmrtb.h"

#include "attachments/ui/imagedocprompts.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/irtbsavetarget.h"
#include "core/launchers.h"
#include "core/windowplacement.h"
#include "platform/iinteractive.h"
#include "platform/richtext.h"
#include "platform/rtfreader.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <optional>

namespace vl {

namespace {

enum UndoKind { LastAction = 0, Typing = 1, Delete = 2, DragDrop = 3, CutKind = 4, PasteKind = 5 };

const QString Question = QStringLiteral("The data has been modified. Do you want to save the changes?");

// Whether every character of the selection (the caret's format without one) satisfies the test.
template <typename Test>
bool wholeSelection(const QTextCursor &cursor, Test test)
{
    if (!cursor.hasSelection())
        return test(cursor.charFormat());
    const int start = cursor.selectionStart(), end = cursor.selectionEnd();
    for (QTextBlock b = cursor.document()->findBlock(start); b.isValid() && b.position() < end; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() + f.length() <= start || f.position() >= end)
                continue;
            if (!test(f.charFormat()))
                return false;
        }
    return true;
}

// The one value of a property over the selection; none when it varies.
template <typename Value>
std::optional<Value> uniformValue(const QTextCursor &cursor, Value (*get)(const QTextCharFormat &))
{
    std::optional<Value> first;
    bool mixed = false;
    wholeSelection(cursor, [&](const QTextCharFormat &f) {
        const Value v = get(f);
        if (!first)
            first = v;
        else if (!(*first == v))
            mixed = true;
        return !mixed;
    });
    return mixed ? std::nullopt : first;
}

double pointSize(const QTextCharFormat &f)
{
    return f.fontPointSize() > 0 ? f.fontPointSize() : 8.0;
}
QRgb colorOf(const QTextCharFormat &f)
{
    return f.foreground().color().rgb();
}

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
    m_rtb = new QTextEdit(this);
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
    connect(m_mnuFile, &QMenu::aboutToShow, this, [this] { m_menu.value("mnuFileSave")->setEnabled(m_modified); });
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
    m_cbo->lineEdit()->installEventFilter(this);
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
    m_cbo->addItems({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
                     QStringLiteral("12")});
    m_rtb->document()->setDefaultFont(QFont(QStringLiteral("Verdana"), 8));
    const bool doc = m_args.mode == QLatin1String("Doc");
    setWindowIcon(IconRegistry::icon(ImageList::IL16, doc ? QStringLiteral("Doc") : QStringLiteral("Descr")));
    if (!m_args.editExisting) {
        setWindowTitle(doc ? QStringLiteral(" New document") : QStringLiteral(" New description"));
    } else {
        // Only a number names a document file, so the key cannot point elsewhere.
        bool numeric = false;
        const qint64 id = m_args.key.toLongLong(&numeric);
        if (numeric && id > 0)
            RichText::loadFile(DataFolders.Documents + QLatin1Char('/') + QString::number(id), *m_rtb->document());
        setWindowTitle(m_args.title);
    }
    m_rtb->document()->clearUndoRedoStacks();
    m_rtb->moveCursor(QTextCursor::Start);
    m_undoKinds.clear();
    m_redoKinds.clear();
    m_loading = false;
    m_modified = true;
    SetModified(false);
    m_buttons.value("Paste")->setEnabled(CanPaste());
    selectionChanged();
    UpdateItems();
}

// ---- Modified flag and saving ----

void frmRTB::SetModified(bool value)
{
    if (value == m_modified)
        return;
    m_modified = value;
    m_buttons.value("Save")->setEnabled(m_modified);
}

bool frmRTB::saveByMode()
{
    IRtbSaveTarget *target = FindRtbSaveTarget(m_args.callerHandle);
    if (m_args.mode == QLatin1String("Doc")) {
        if (m_newDoc) {
            const QString title = OpenNewFormInputBox(QStringLiteral("Doc"), QStringLiteral("Save document"),
                                                      QStringLiteral("Document title"), 100, QString(),
                                                      QStringLiteral("Doc"), QStringLiteral("Save current document"),
                                                      false);
            if (title.isEmpty() || !target || !target->Save_Doc(true, title, *m_rtb->document()))
                return false;
            setWindowTitle(title);
        } else if (!target || !target->Save_Doc(false, QString(), *m_rtb->document())) {
            return false;
        }
    } else if (!target || !target->Save_Descr(*m_rtb->document())) {
        return false;
    }
    SetModified(false);
    m_newDoc = false;
    return true;
}

bool frmRTB::askToSave(bool withIcon, bool *saved)
{
    if (!m_modified)
        return true;
    MessageRequest q;
    q.text = Question;
    q.buttons = MsgButtons::YesNoCancel;
    q.icon = withIcon ? MsgIcon::Question : MsgIcon::None;
    const MsgResult answer = interactive().message(q);
    if (answer == MsgResult::Cancel)
        return false;
    if (answer == MsgResult::No)
        return true;
    // A save that does not happen cancels the command that asked for it.
    if (!saveByMode())
        return false;
    if (saved)
        *saved = true;
    return true;
}

bool frmRTB::mnuFileSave_Click()
{
    return saveByMode();
}

bool frmRTB::mnuFileNew_Click()
{
    bool saved = false;
    if (!askToSave(true, &saved))
        return false;
    if (saved)
        setWindowTitle(newCaption(false));
    m_newDoc = true;
    m_loading = true;
    m_rtb->clear();
    m_rtb->document()->clearUndoRedoStacks();
    m_undoKinds.clear();
    m_redoKinds.clear();
    m_loading = false;
    SetModified(false);
    return true;
}

bool frmRTB::mnuFileOpen_Click()
{
    if (!askToSave(false))
        return false;
    const std::optional<QString> chosen = ChooseFileToOpen(
        QStringLiteral("Import text"), QStringLiteral("DocType (*.txt;*.rtf;*.doc)|*.txt;*.rtf;*.doc"),
        QStringLiteral("Doc"));
    if (!chosen)
        return false;
    const QString path = *chosen;
    const QString shown = QFileInfo(path).fileName();
    QFile file(path);
    if (QFileInfo(path).size() > ImportLimit) {
        msgBox(QStringLiteral("The file %1 is larger than 10 MB and cannot be imported.").arg(shown), MsgButtons::Ok,
               MsgIcon::Exclamation, QStringLiteral("Import text"));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        msgBox(QStringLiteral("The file %1 cannot be read.").arg(shown), MsgButtons::Ok, MsgIcon::Exclamation,
               QStringLiteral("Import text"));
        return false;
    }
    const QByteArray bytes = file.read(ImportLimit + 1);
    // Word's own format is no text: only RTF and plain text are imported.
    if (!RtfReader::isRtf(bytes) && bytes.left(65536).contains('\0')) {
        msgBox(QStringLiteral("The file %1 is neither RTF nor text and cannot be imported.").arg(shown),
               MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Import text"));
        return false;
    }
    m_newDoc = true;
    setWindowTitle(newCaption(true));
    m_loading = true;
    RichText::load(bytes, *m_rtb->document());
    m_rtb->document()->clearUndoRedoStacks();
    m_undoKinds.clear();
    m_redoKinds.clear();
    m_loading = false;
    SetModified(true);
    return true;
}

void frmRTB::reject()
{
    if (!askToSave(true))
        return;
    PlacedDialog::reject();
}

// ---- Edit operations ----

QString frmRTB::UndoName(int kind)
{
    switch (kind) {
    case LastAction: return QStringLiteral("Last Action");
    case Typing: return QStringLiteral("Typing");
    case Delete: return QStringLiteral("Delete");
    case DragDrop: return QStringLiteral("Drag Drop");
    case CutKind: return QStringLiteral("Cut");
    case PasteKind: return QStringLiteral("Paste");
    default: return QString();
    }
}

int frmRTB::UndoType() const
{
    return m_undoKinds.isEmpty() ? LastAction : m_undoKinds.last();
}

int frmRTB::RedoType() const
{
    return m_redoKinds.isEmpty() ? LastAction : m_redoKinds.last();
}

bool frmRTB::CanPaste() const
{
    return m_rtb->canPaste();
}

bool frmRTB::CanCopy() const
{
    return m_rtb->textCursor().hasSelection();
}

bool frmRTB::CanUndo() const
{
    return m_rtb->document()->isUndoAvailable();
}

bool frmRTB::CanRedo() const
{
    return m_rtb->document()->isRedoAvailable();
}

void frmRTB::Undo()
{
    if (!CanUndo())
        return;
    m_rtb->document()->undo();
    if (!m_undoKinds.isEmpty())
        m_redoKinds << m_undoKinds.takeLast();
}

void frmRTB::Redo()
{
    if (!CanRedo())
        return;
    m_loading = true; // a redo adds no step of its own
    m_rtb->document()->redo();
    m_loading = false;
    SetModified(true);
    if (!m_redoKinds.isEmpty())
        m_undoKinds << m_redoKinds.takeLast();
}

void frmRTB::Cut()
{
    m_pendingKind = CutKind;
    m_rtb->cut();
}

void frmRTB::Copy()
{
    m_rtb->copy();
}

void frmRTB::Paste()
{
    m_pendingKind = PasteKind;
    m_rtb->paste();
    // Every paste gives the whole text the editor's font and size; other formatting stays.
    m_rtb->setUpdatesEnabled(false);
    QTextCursor all(m_rtb->document());
    all.select(QTextCursor::Document);
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Verdana")});
    f.setFontPointSize(8);
    m_pendingKind = PasteKind;
    all.mergeCharFormat(f);
    QTextCursor start(m_rtb->document());
    m_rtb->setTextCursor(start);
    m_rtb->setUpdatesEnabled(true);
}

void frmRTB::Clear()
{
    m_pendingKind = Delete;
    m_rtb->textCursor().removeSelectedText();
}

void frmRTB::UpdateItems()
{
    const bool canUndo = CanUndo(), canRedo = CanRedo();
    QAction *undo = m_menu.value("mnuEditUndo");
    QAction *redo = m_menu.value("mnuEditRedo");
    undo->setEnabled(canUndo);
    undo->setText(canUndo ? QStringLiteral("&Undo ") + UndoName(UndoType()) : QStringLiteral("&Undo"));
    redo->setEnabled(canRedo);
    redo->setText(canRedo ? QStringLiteral("&Redo ") + UndoName(RedoType()) : QStringLiteral("&Redo"));
    m_buttons.value("Undo")->setEnabled(canUndo);
    m_buttons.value("Redo")->setEnabled(canRedo);
    const bool copy = CanCopy(), paste = CanPaste();
    for (const char *name : {"mnuEditCut", "mnuEditCopy", "mnuEditClear"})
        m_menu.value(QString::fromLatin1(name))->setEnabled(copy);
    m_menu.value("mnuEditPaste")->setEnabled(paste);
    m_buttons.value("Cut")->setEnabled(copy);
    m_buttons.value("Copy")->setEnabled(copy);
    m_buttons.value("Paste")->setEnabled(paste);
}

void frmRTB::popupEditMenu(const QPoint &global)
{
    m_mnuEdit->popup(global);
}

// ---- Formatting ----

void frmRTB::selectionChanged()
{
    const QTextCursor c = m_rtb->textCursor();
    // -1 while the selection mixes alignments; left, justified and "leading" all show as left.
    int alignment = 0;
    const int start = c.selectionStart(), end = c.selectionEnd();
    for (QTextBlock b = m_rtb->document()->findBlock(start); b.isValid(); b = b.next()) {
        const int a = int(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
        const int shown = (a == int(Qt::AlignRight) || a == int(Qt::AlignHCenter)) ? a : int(Qt::AlignLeft);
        if (alignment == 0)
            alignment = shown;
        else if (alignment != shown)
            alignment = -1;
        if (b.position() + b.length() > end)
            break;
    }
    m_buttons.value("Align Left")->setChecked(alignment == int(Qt::AlignLeft));
    m_buttons.value("Center")->setChecked(alignment == int(Qt::AlignHCenter));
    m_buttons.value("Align Right")->setChecked(alignment == int(Qt::AlignRight));
    m_buttons.value("Bold")->setChecked(
        wholeSelection(c, [](const QTextCharFormat &f) { return f.fontWeight() >= QFont::Bold; }));
    m_buttons.value("Italic")->setChecked(wholeSelection(c, [](const QTextCharFormat &f) { return f.fontItalic(); }));
    m_buttons.value("Underline")->setChecked(
        wholeSelection(c, [](const QTextCharFormat &f) { return f.fontUnderline(); }));
    if (const auto size = uniformValue<double>(c, &pointSize)) {
        const QSignalBlocker quiet(m_cbo);
        m_cbo->setEditText(QString::number(*size));
    }
    m_buttons.value("Cut")->setEnabled(CanCopy());
    m_buttons.value("Copy")->setEnabled(CanCopy());
}

void frmRTB::toggleAttribute(const QString &key)
{
    QTextCursor c = m_rtb->textCursor();
    std::function<bool(const QTextCharFormat &)> has;
    std::function<void(QTextCharFormat &, bool)> set;
    if (key == QLatin1String("Bold")) {
        has = [](const QTextCharFormat &f) { return f.fontWeight() >= QFont::Bold; };
        set = [](QTextCharFormat &f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); };
    } else if (key == QLatin1String("Italic")) {
        has = [](const QTextCharFormat &f) { return f.fontItalic(); };
        set = [](QTextCharFormat &f, bool on) { f.setFontItalic(on); };
    } else {
        has = [](const QTextCharFormat &f) { return f.fontUnderline(); };
        set = [](QTextCharFormat &f, bool on) { f.setFontUnderline(on); };
    }
    const bool all = wholeSelection(c, has);
    const bool none = wholeSelection(c, [&has](const QTextCharFormat &f) { return !has(f); });
    if (all || none) {
        QTextCharFormat f;
        set(f, !all);
        c.mergeCharFormat(f);
        m_rtb->mergeCurrentCharFormat(f);
    }
    selectionChanged();
    m_rtb->setFocus();
}

void frmRTB::align(Qt::Alignment a)
{
    m_rtb->setAlignment(a);
    selectionChanged();
    m_rtb->setFocus();
}

void frmRTB::textColor()
{
    const QTextCursor c = m_rtb->textCursor();
    const auto one = uniformValue<QRgb>(c, &colorOf);
    const QColor initial = one ? QColor(*one) : QColor(Qt::black);
    const std::optional<QColor> chosen = interactive().color(initial, QString());
    if (!chosen)
        return;
    QTextCharFormat f;
    f.setForeground(*chosen);
    m_rtb->mergeCurrentCharFormat(f);
}

void frmRTB::applySize(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || v <= 0)
        return;
    const double size = std::nearbyint(v); // halves to the even neighbour
    if (size < 1 || size > 1638)
        return;
    QTextCharFormat f;
    f.setFontPointSize(size);
    m_rtb->mergeCurrentCharFormat(f);
}

bool frmRTB::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_rtb && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        if ((k->key() == Qt::Key_V && mods == Qt::ControlModifier) ||
            (k->key() == Qt::Key_Insert && mods == Qt::ShiftModifier)) {
            Paste();
            return true;
        }
        if (k->matches(QKeySequence::Undo)) {
            Undo();
            return true;
        }
        if (k->matches(QKeySequence::Redo)) {
            Redo();
            return true;
        }
        if (k->matches(QKeySequence::Cut)) {
            Cut();
            return true;
        }
        if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete)
            m_pendingKind = Delete;
        else if (!k->text().isEmpty())
            m_pendingKind = Typing;
    } else if (watched == m_rtb->viewport() && event->type() == QEvent::Drop) {
        m_pendingKind = DragDrop;
    } else if (watched == m_cbo->lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                applySize(m_cbo->currentText());
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            bool numeric = false;
            m_cbo->currentText().trimmed().toDouble(&numeric);
            if (!numeric) {
                QTimer::singleShot(0, m_cbo, [cbo = m_cbo] { cbo->setFocus(); });
            } else {
                applySize(m_cbo->currentText());
            }
        }
    }
    return PlacedDialog::eventFilter(watched, event);
}

void openRtb(QWidget *owner, const RtbArgs &args)
{
    frmRTB dlg(owner, args);
    dlg.runModal();
}

} // namespace vl
