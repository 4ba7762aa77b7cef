/*
 * Shows a card's documents one at a time in a read-only text box and carries out the commands on
 * them. LoadDocs fills m_rows from the store, and the row that is current there decides which file
 * showCurrentRow reads and which document a rename or removal acts on. A change goes to the store
 * first and reaches m_rows or the panel after it succeeded. The editor hands its text back through
 * Save_Doc. m_back, m_forward and m_positionText must be set before tellPositions, which passes
 * them on to the card.
 */
#include "attachments/ui/carddocs.h"

#include "attachments/docstore.h"
#include "attachments/ui/frmdoclist.h"
#include "attachments/ui/frmsort.h"
#include "attachments/ui/imagedocprompts.h"
#include "core/globals.h"
#include "core/imainwindow.h"
#include "core/launchers.h"
#include "core/pictureexport.h"
#include "platform/desktop/iinteractive.h"
#include "platform/richtext/richtext.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTextEdit>

#include <exception>

namespace vl {

// The card's widget must exist, which makeDocsCardPart checks beforehand. The text box, the title
// label and the store may each be missing, so the other methods test for them.
CardDocs::CardDocs(ICardContext &card) : m_card(card)
{
    QWidget *w = card.cardWidget();
    m_text = w->findChild<QTextEdit *>(QStringLiteral("VBARTB1"));
    m_title = w->findChild<QLabel *>(QStringLiteral("lblCardTitle"));
    if (m_text) {
        m_text->setReadOnly(true);
        // Keys arrive at the text edit itself but mouse events at its viewport, so F2 and the
        // double click need the filter on both.
        m_text->installEventFilter(this);
        m_text->viewport()->installEventFilter(this);
    }
    // Without Cn there is no store: LoadDocs then yields an empty list, and the methods that
    // change documents return early.
    if (Cn)
        m_store = std::make_unique<DocStore>(*Cn, DataFolders.Documents);
}

// Defined here, where DocStore is a complete type: the header just declares it, and unique_ptr
// needs the full type to delete it.
CardDocs::~CardDocs() = default;

void CardDocs::load(CardLoadStep s)
{
    if (s == CardLoadStep::Docs)
        LoadDocs();
}

// True means that the command belongs to this part, even when it had nothing to do, such as
// NextDoc on the last row. False is for commands it does not know.
bool CardDocs::runCardCommand(const CardCommandCall &call)
{
    switch (call.command) {
    case CardCommand::PreviousDoc:
        PreviousDoc();
        return true;
    case CardCommand::NextDoc:
        NextDoc();
        return true;
    case CardCommand::New_Doc:
        New_Doc();
        return true;
    case CardCommand::Edit_Doc:
        Edit_Doc();
        return true;
    case CardCommand::Rename_Doc:
        Rename_Doc();
        return true;
    case CardCommand::Remove_Doc:
        Remove_Doc();
        return true;
    case CardCommand::LoadDocList:
        LoadDocList();
        return true;
    case CardCommand::LoadDocsForSort:
        LoadDocsForSort();
        return true;
    case CardCommand::ExportDocToFile:
        ExportDocToFile();
        return true;
    case CardCommand::CopyDocText:
        if (m_text && !m_rows.isEmpty())
            QApplication::clipboard()->setText(RichText::plainText(*m_text->document()));
        return true;
    default:
        return false;
    }
}

void CardDocs::addToState(CardState &state) const
{
    state.docCount = m_rows.RecordCount();
    state.docPosition = m_rows.isEmpty() ? 0 : m_rows.AbsolutePosition();
}

QString CardDocs::cardCaption() const
{
    return CardCaption(m_card);
}

quintptr CardDocs::callerHandle()
{
    // The editor finds the card among the loaded windows; the card hands the save to this part.
    auto *target = dynamic_cast<IRtbSaveTarget *>(m_card.cardWidget());
    return target ? RtbCallerHandle(*target) : 0;
}

// Starts from the card's present navigation and overwrites just the document fields, so the values
// of the images part survive. An empty position text goes out as -1.
void CardDocs::tellPositions()
{
    CardNavigation nav = m_card.navigation();
    nav.docPos = m_positionText.isEmpty() ? QStringLiteral("-1") : m_positionText;
    nav.back2 = m_back;
    nav.forward2 = m_forward;
    ShowNavigation(m_card, nav);
}

// ---- Showing ----

void CardDocs::LoadDocs()
{
    std::vector<ImageDocRow> rows;
    if (m_store) {
        try {
            rows = m_store->rows(m_card.cardId(), m_card.cardKind());
        } catch (const std::exception &) {
            // A list that cannot be read shows as empty.
        }
    }
    m_rows.assign(std::move(rows));
    if (m_rows.isEmpty()) {
        m_positionText.clear();
        m_back = m_forward = false;
        tellPositions();
        return;
    }
    ShowCurrentDoc();
}

// Works out both flags from the count and the position, so it is the one to call after the list
// has changed or the current row has jumped. Row 1 of 3 gives back false and forward true.
void CardDocs::ShowCurrentDoc()
{
    const int count = m_rows.RecordCount();
    const int pos = m_rows.AbsolutePosition();
    m_forward = pos < count;
    m_back = pos > 1;
    if (count == 0) {
        m_positionText.clear();
        if (m_title)
            m_title->clear();
        if (m_text)
            m_text->clear();
        tellPositions();
        return;
    }
    showCurrentRow();
}

// Leaves m_back and m_forward as they are, so the caller sets them before the call. A missing file
// empties the box and brings a message, yet the title and position are still updated, so the user
// sees which document is concerned.
void CardDocs::showCurrentRow()
{
    const ImageDocRow *row = m_rows.current();
    if (!row || !m_store)
        return;
    QString note;
    const QString file = m_store->fileOf(row->ID);
    if (m_text) {
        if (QFileInfo(file).isFile()) {
            RtfReadResult result;
            if (!RichText::loadFile(file, *m_text->document(), &result)) {
                m_text->clear();
                note = QStringLiteral("the file cannot be read");
            } else if (result.damaged) {
                note = QStringLiteral("damaged file, shown as far as it could be read");
            }
        } else {
            m_text->clear();
            msgBox(QStringLiteral("File not found!"), MsgButtons::Ok, MsgIcon::Critical);
        }
    }
    m_positionText = QStringLiteral("%1 of %2").arg(m_rows.AbsolutePosition()).arg(m_rows.RecordCount());
    if (m_title)
        m_title->setText(QStringLiteral("  ") + row->Title
                         + (note.isEmpty() ? QString() : QStringLiteral("   (") + note + QLatin1Char(')')));
    tellPositions();
}

void CardDocs::NextDoc()
{
    if (!m_rows.MoveNext())
        return;
    // A successful step forward means there is a row behind, so just the other end needs
    // comparing: from 2 to 3 of 3 gives forward false.
    m_back = true;
    m_forward = m_rows.AbsolutePosition() < m_rows.RecordCount();
    showCurrentRow();
}

void CardDocs::PreviousDoc()
{
    if (!m_rows.MovePrevious())
        return;
    m_forward = true;
    m_back = m_rows.AbsolutePosition() > 1;
    showCurrentRow();
}

void CardDocs::GoToDoc(qint64 cardId)
{
    if (!m_rows.find(cardId))
        return;
    ShowCurrentDoc();
}

void CardDocs::LoadDocList()
{
    QWidget *w = m_card.cardWidget();
    const qint32 id = OpenDocList(w ? w->window() : nullptr, m_card.cardId(), m_card.cardKind(), cardCaption());
    if (id != 0)
        GoToDoc(id);
}

// ---- The editor ----

void CardDocs::New_Doc()
{
    OpenNewFormRtb(QString(), QString(), callerHandle(), false, QStringLiteral("Doc"));
}

void CardDocs::Edit_Doc()
{
    const ImageDocRow *row = m_rows.current();
    if (!row)
        return;
    OpenNewFormRtb(QString::number(row->ID), row->Title, callerHandle(), true, QStringLiteral("Doc"));
}

void CardDocs::editOrNew()
{
    if (m_text && m_text->document()->isEmpty())
        New_Doc();
    else
        Edit_Doc();
}

// The save interface asks for this method, but no description is kept here, so it reports that
// nothing was saved.
bool CardDocs::Save_Descr(const QTextDocument &text)
{
    (void)text;
    return false;
}

// The result tells the caller whether the text was stored. sTitle counts for a new document alone;
// an existing one keeps its title, which Rename_Doc changes.
bool CardDocs::Save_Doc(bool bNewDoc, const QString &sTitle, const QTextDocument &text)
{
    if (!m_store)
        return false;
    QString error;
    if (bNewDoc) {
        const std::optional<ImageDocRow> row = m_store->add(m_card.cardId(), m_card.cardKind(), sTitle, text, &error);
        if (row) {
            m_rows.append(*row);
            // The count has changed, so the flags and the position text must be worked out again.
            ShowCurrentDoc();
            return true;
        }
    } else if (const ImageDocRow *row = m_rows.current()) {
        if (m_store->rewrite(row->ID, text, &error)) {
            showCurrentRow();
            return true;
        }
    } else {
        error = QStringLiteral("The document was removed meanwhile.");
    }
    ReportFailure(QStringLiteral("The document could not be saved."), error, QStringLiteral("Save document"));
    return false;
}

// ---- Renaming, removing, sorting, exporting ----

void CardDocs::Rename_Doc()
{
    ImageDocRow *row = m_rows.current();
    if (!row || !m_store)
        return;
    const QString title = OpenNewFormInputBox(QStringLiteral("Rename"), QStringLiteral("Rename document"),
                                              QStringLiteral("Document title"), 100, row->Title, QStringLiteral("Doc"),
                                              QStringLiteral("Rename the current document"), false);
    if (title.isEmpty())
        return;
    QString error;
    if (!m_store->rename(row->ID, title, &error)) {
        ReportFailure(QStringLiteral("The document could not be renamed."), error, QStringLiteral("Rename document"));
        return;
    }
    // The row takes storedTitle's form of the text, so the list follows the store without being
    // read again.
    row->Title = m_store->storedTitle(title);
    if (m_title)
        m_title->setText(QStringLiteral("  ") + row->Title);
}

void CardDocs::Remove_Doc()
{
    const ImageDocRow *row = m_rows.current();
    if (!row || !m_store)
        return;
    if (!ConfirmRemoval(row->Title, cardCaption(), QStringLiteral("Remove document"), 2))
        return;
    QString error;
    if (!m_store->remove(row->ID, &error)) {
        ReportFailure(QStringLiteral("The document could not be removed."), error, QStringLiteral("Remove document"));
        return;
    }
    // Taken from the list after the store has removed it, so a failure leaves the document in
    // view.
    m_rows.removeCurrent();
    ShowCurrentDoc();
}

void CardDocs::LoadDocsForSort()
{
    QWidget *w = m_card.cardWidget();
    const SortResult result = openSort(w ? w->window() : nullptr, frmSort::Table::Cards, m_card.cardId(),
                                       m_card.cardKind(), m_card.ShortCaption());
    if (result.RetBool && !result.ArrSorted.isEmpty())
        Sort_Docs(result.ArrSorted);
}

void CardDocs::Sort_Docs(const QList<qint64> &ArrSorted)
{
    if (!m_store)
        return;
    QString error;
    if (!m_store->sort(m_card.cardId(), m_card.cardKind(), ArrSorted, &error)) {
        ReportFailure(QStringLiteral("The new order could not be saved."), error, QStringLiteral("Sort documents"));
        return;
    }
    // The rows are read again because m_rows still holds the old order.
    LoadDocs();
}

void CardDocs::ExportDocToFile()
{
    if (!m_text)
        return;
    // The export writes what the box holds, not a copy of the file on disk.
    const QTextDocument *doc = m_text->document();
    ExportToChosenFile({QStringLiteral("Export document"), QStringLiteral("Rich Text Format (rtf)|*.rtf"),
                        QStringLiteral("DocEx"), QStringLiteral(".rtf"), QStringLiteral("Export document"),
                        [doc](const QString &path) -> std::optional<ExportFailure> {
                            int error = 0;
                            if (RichText::saveFile(path, *doc, &error))
                                return std::nullopt;
                            return SystemExportFailure(error);
                        }});
}

bool CardDocs::eventFilter(QObject *watched, QEvent *event)
{
    // Only the left button's: a second right click soon after another is the card's popup again.
    if (m_text && watched == m_text->viewport() && event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        editOrNew();
        // Returning true keeps the event from the text edit, so a double click does not also
        // select a word.
        return true;
    }
    if (watched == m_text && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
        editOrNew();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

std::unique_ptr<ICardPart> makeDocsCardPart(ICardContext &card)
{
    // A card without the text box gets no documents part. The check must come before the
    // constructor, which uses the widget without testing it.
    if (!card.cardWidget() || !card.cardWidget()->findChild<QTextEdit *>(QStringLiteral("VBARTB1")))
        return nullptr;
    return std::make_unique<CardDocs>(card);
}

} // namespace vl
