/*
 * Builds a dialog that cuts a text into lines at a separator and saves the result. onLoad fills
 * the first pane from FilePath, cmdBreak sends that pane through BreakUpText into the second, and
 * cmdSave writes the second pane as it then stands. FilePath carries the source's path in and,
 * after a successful save, the written file's path out, with m_retBool set to true. The buttons
 * follow the data: Break needs a separator and Save needs a result.
 */
#include "import/ui/frmbreakup.h"

#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/pictureexport.h"
#include "core/ui/splitter.h"
#include "core/ui/textboxes.h"
#include "core/windowplacement.h"
#include "import/textgrid.h"
#include "platform/desktop/iinteractive.h"
#include "platform/files/textfile.h"
#include "platform/values/twips.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace vl {

frmBreakUp::frmBreakUp(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmBreakUp"), false)
{
    setMinimumSize(twipsToPx(5500), twipsToPx(4000));
    resize(twipsToPx(7500), twipsToPx(5500));
    setHelpTopic(HelpContext::ImportWizard);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(twipsToPx(60), twipsToPx(60), twipsToPx(60), 0);
    auto *strip = new QHBoxLayout;
    strip->addWidget(new QLabel(QStringLiteral("Split text by:"), this));
    m_txtChar = new QLineEdit(this);
    m_txtChar->setObjectName(QStringLiteral("txtChar"));
    // Lets eventFilter see Enter before the box and the dialog do.
    m_txtChar->installEventFilter(this);
    strip->addWidget(m_txtChar, 1);
    m_break = new QPushButton(QStringLiteral("Break"), this);
    m_break->setObjectName(QStringLiteral("cmdBreak"));
    m_save = new QPushButton(QStringLiteral("Save"), this);
    m_save->setObjectName(QStringLiteral("cmdSave"));
    for (QPushButton *b : {m_break, m_save}) {
        // A QPushButton in a dialog is auto-default unless told otherwise, so Enter could click
        // it; here Enter in the box is left to eventFilter.
        b->setAutoDefault(false);
        b->setEnabled(false);
        strip->addWidget(b);
    }
    lay->addLayout(strip);
    m_split = new Splitter(this, 1);
    m_split->setObjectName(QStringLiteral("picToSplit"));
    m_textA = new PlainTextBox;
    m_textA->setObjectName(QStringLiteral("TextA"));
    m_textB = new PlainTextBox;
    m_textB->setObjectName(QStringLiteral("TextB"));
    m_split->setPanes(m_textA, m_textB);
    lay->addWidget(m_split, 1);
    auto *sb = new QStatusBar(this);
    sb->setObjectName(QStringLiteral("SB"));
    lay->addWidget(sb);

    connect(m_txtChar, &QLineEdit::textChanged, this, [this](const QString &t) { m_break->setEnabled(!t.isEmpty()); });
    connect(m_break, &QPushButton::clicked, this, [this] { cmdBreak(); });
    connect(m_save, &QPushButton::clicked, this, [this] { cmdSave(); });
}

void frmBreakUp::onLoad()
{
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Break")));
    setWindowTitle(QLatin1Char(' ') + FilePath);
    m_split->setMinPaneSize(60);
    // Position 40 applies only when LoadSplitters returns false.
    if (!LoadSplitters(this))
        m_split->setSplitterPos(40);
    m_textA->clear();
    m_textB->clear();
    // A file that cannot be read leaves the box empty.
    if (!FilePath.isEmpty())
        m_textA->setPlainText(TextFile::read(FilePath).value_or(QString()));
}

void frmBreakUp::cmdBreak()
{
    // The box shows the CR LF lines as plain lines; Save writes them back with CR LF.
    m_textB->setPlainText(
        BreakUpText(m_textA->toPlainText(), m_txtChar->text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // A text of separators and blanks only yields no lines and leaves Save disabled.
    m_save->setEnabled(!m_textB->toPlainText().isEmpty());
}

void frmBreakUp::cmdSave()
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.title = QStringLiteral("Save to file");
    request.initialDir =
        FilePath.isEmpty() ? GetLastDir(QStringLiteral("TextCleanup")) : QFileInfo(FilePath).absolutePath();
    request.filter = QStringLiteral("Text file (txt)|*.txt");
    const FileDialogResult r = interactive().fileDialog(request);
    if (!r.accepted || r.files.isEmpty() || r.files.first().isEmpty())
        return;
    QString path = r.files.first();
    // Case counts: list.txt stays, while list or list.TXT gets .txt added.
    if (!path.endsWith(QLatin1String(".txt"), Qt::CaseSensitive))
        path += QStringLiteral(".txt");
    SetLastDir(QStringLiteral("TextCleanup"), path);
    QString text = m_textB->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    int error = 0;
    // Retry writes the same text to the same path again; Abort and Ignore both leave, with
    // FilePath and m_retBool unchanged.
    while (!TextFile::write(path, text, &error)) {
        const ExportFailure why = SystemExportFailure(error);
        const MsgResult answer = interactive().message(
            {QStringLiteral("Error nr. %1\r\nDescription: %2.\r\nFile: ").arg(why.number).arg(why.description) + path,
             QStringLiteral("Save file"), MsgIcon::Critical, MsgButtons::AbortRetryIgnore, 2});
        if (answer != MsgResult::Retry)
            return; // the source stays as it was unless the file was written
    }
    // Reached only after a write succeeded; a later save then starts in this file's folder.
    FilePath = path;
    m_retBool = true;
}

bool frmBreakUp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtChar && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (!m_txtChar->text().isEmpty())
                cmdBreak();
            // Enter is consumed even with an empty box, so it never goes on to the dialog.
            return true;
        }
    }
    return PlacedDialog::eventFilter(watched, event);
}

} // namespace vl
