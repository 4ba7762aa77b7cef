/*
 * Asks which columns and which rows of a list go into its report, and keeps the answer for the
 * caller to read. The caller sets objLv before the dialog loads; onLoad then builds one check box
 * for each column and fills in the full row range. While the range is edited, rangeProblem is run
 * again and its text shown as a hint, and OK runs the same test before it stores anything. The
 * results count only when RetBool is true. The list model is read but not owned, and RetData still
 * needs it after the dialog has closed.
 */
#include "html/ui/frmreportchecks.h"

#include "core/helpcontexts.h"
#include "core/iwindowfactory.h"
#include "core/launchers.h"
#include "core/ui/headerband.h"
#include "html/ui/numericbox.h"
#include "platform/values/twips.h"
#include "winutil/modxpcolors.h"
#include "winutil/olecolor.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QEvent>
#include <QKeyEvent>

namespace vl {

namespace {

// The columns frame's inside, where the boxes lie (twips).
constexpr int AreaLeft = 75;
// Box positions are worked out in the dialog's twips, and these two offsets are subtracted to
// place them inside the pane.
constexpr int AreaTop = 1800;

QLabel *label(QWidget *parent, const char *name, const char *text, int l, int t, int w, int h)
{
    auto *lbl = new QLabel(QString::fromLatin1(text), parent);
    lbl->setObjectName(QString::fromLatin1(name));
    lbl->setGeometry(twipsToPx(l), twipsToPx(t), twipsToPx(w), twipsToPx(h));
    return lbl;
}

// The frame is an empty sibling of the controls, not their parent, so their coordinates stay those
// of the dialog.
QFrame *groupFrame(QWidget *parent, const char *name, int l, int t, int w, int h)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::Box);
    f->setGeometry(twipsToPx(l), twipsToPx(t), twipsToPx(w), twipsToPx(h));
    QPalette p = f->palette();
    p.setColor(QPalette::WindowText, colorFromRgbValue(XpColor1));
    f->setPalette(p);
    return f;
}

// The caption sits across the top line of its frame. Its filled background hides the line behind
// the text, and raising it keeps it above the frame.
void captionColour(QLabel *l)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colorFromRgbValue(XpColor2));
    l->setPalette(p);
    l->setAutoFillBackground(true);
    l->adjustSize();
    l->raise();
}

} // namespace

frmReportChecks::frmReportChecks(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmReportChecks"), true)
{
    makeFixed(5580, 4350);
    setWindowTitle(QStringLiteral(" Report settings"));
    setHelpTopic(HelpContext::ReportSettings);
    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));

    groupFrame(this, "Shape2", 60, 900, 5415, 615);
    captionColour(label(this, "LabelShape2", " Rows ", 180, 795, 480, 195));
    label(this, "Label2", "From:", 300, 1148, 840, 165);
    label(this, "Label3", "To:", 2220, 1125, 600, 210);
    for (int i = 0; i < 2; ++i) {
        // The position in m_range is also the box number that rangeProblem reports: 0 is From, 1
        // is To.
        m_range[size_t(i)] = new NumericBox(this);
        m_range[size_t(i)]->setObjectName(QStringLiteral("txtRange(%1)").arg(i));
        m_range[size_t(i)]->setGeometry(twipsToPx(i == 0 ? 1080 : 2800), twipsToPx(1080), twipsToPx(780),
                                        twipsToPx(300));
        connect(m_range[size_t(i)], &QLineEdit::textChanged, this, &frmReportChecks::showRangeProblem);
    }
    // What is wrong with the range shows beside the boxes while it is wrong; the focus stays free.
    m_rangeHint = label(this, "lblRangeHint", "", 3660, 960, 1770, 510);
    m_rangeHint->setWordWrap(true);
    QPalette hintPalette = m_rangeHint->palette();
    hintPalette.setColor(QPalette::WindowText, Qt::darkRed);
    m_rangeHint->setPalette(hintPalette);
    groupFrame(this, "Shape1", 60, 1680, 5415, 2115);
    captionColour(label(this, "LabelShape1", " Columns ", 180, 1560, 690, 195));

    // The boxes lie in a scrolling area inside the frame, so lists of more than 18 columns stay usable.
    m_columnsArea = new QScrollArea(this);
    m_columnsArea->setObjectName(QStringLiteral("ColumnsArea"));
    m_columnsArea->setFrameShape(QFrame::NoFrame);
    m_columnsArea->setGeometry(twipsToPx(AreaLeft), twipsToPx(AreaTop), twipsToPx(5385), twipsToPx(1980));
    m_columns = new QWidget;
    m_columns->setObjectName(QStringLiteral("ColumnsPane"));
    // The scroll area takes ownership of the pane, which was made without a parent.
    m_columnsArea->setWidget(m_columns);
    m_columnsArea->viewport()->setAutoFillBackground(false);
    // The pane follows the viewport, whose size is known only once the window is shown.
    m_columnsArea->viewport()->installEventFilter(this);
    m_columns->setAutoFillBackground(false);

    const struct
    {
        // The index is what cmdArr_Click switches on and the place in m_cmd; the rows themselves
        // run from left to right as the buttons lie.
        int index;
        const char *caption;
        int left;
        int width;
    } buttons[] = {
        {3, "Settings", 180, 1665}, {0, "OK", 1920, 1125}, {1, "Cancel", 3120, 1125}, {2, "Help", 4320, 1125}};
    for (const auto &b : buttons) {
        auto *btn = new QPushButton(QString::fromLatin1(b.caption), this);
        btn->setObjectName(QStringLiteral("cmdArr(%1)").arg(b.index));
        btn->setGeometry(twipsToPx(b.left), twipsToPx(3900), twipsToPx(b.width), twipsToPx(345));
        // Otherwise a button with the focus would become the default, and Enter would no longer
        // mean OK.
        btn->setAutoDefault(false);
        const int index = b.index;
        connect(btn, &QPushButton::clicked, this, [this, index] { cmdArr_Click(index); });
        m_cmd[size_t(b.index)] = btn;
    }
    m_cmd[0]->setDefault(true);
    // The settings dialog opens only where the program has one.
    m_cmd[3]->setEnabled(windowFactory().canOpen(QStringLiteral("frmSettings")));
    setTabOrder(m_range[0], m_range[1]);
}

// Appends to m_checks, so it is meant to run once for each dialog. Without a list there are no
// boxes and zero rows, and OK then refuses.
void frmReportChecks::onLoad()
{
    m_band->setIconKey(QStringLiteral("Report"));
    m_band->setTitle(QStringLiteral("Columns and rows on report."));
    m_band->setHint(QStringLiteral("Select how the report will appear."));

    const int n = objLv ? objLv->columnCount() : 0;
    for (int i = 0; i < n; ++i) {
        auto *box = new QCheckBox(objLv->headerData(i, Qt::Horizontal).toString(), m_columns);
        box->setObjectName(QStringLiteral("Check(%1)").arg(i));
        box->setChecked(true);
        // Never narrower than its caption: a cut name cannot be told from its neighbours.
        box->resize(std::max(twipsToPx(1560), box->sizeHint().width()),
                    std::max(twipsToPx(210), box->sizeHint().height()));
        box->show(); // made after the window was shown
        m_checks << box;
    }
    if (!m_checks.isEmpty())
        m_checks.front()->setEnabled(false); // the first column is always reported
    placeColumnChecks();
    // Keyboard order: From, the boxes, To, then the buttons.
    QWidget *previous = m_range[0];
    for (QCheckBox *box : m_checks) {
        setTabOrder(previous, box);
        previous = box;
    }
    setTabOrder(previous, m_range[1]);
    setTabOrder(m_range[1], m_cmd[3]);
    setTabOrder(m_cmd[3], m_cmd[0]);
    setTabOrder(m_cmd[0], m_cmd[1]);
    setTabOrder(m_cmd[1], m_cmd[2]);

    // Set before the texts below, because each setText runs showRangeProblem, which compares with
    // this count.
    m_listRows = objLv ? objLv->rowCount() : 0;
    m_rowFrom = 1;
    m_rowTo = m_listRows;
    m_range[0]->setText(QStringLiteral("1"));
    m_range[1]->setText(QString::number(m_listRows));
    m_range[0]->setFocus();
}

// Runs at load and again whenever the viewport changes size, so it computes the positions afresh
// from the boxes and keeps nothing between calls.
void frmReportChecks::placeColumnChecks()
{
    // Three columns of six boxes, 300 twips apart; from the nineteenth on the third column goes on down. A
    // column wider than its place pushes the next one right, and the pane scrolls across.
    const auto columnOf = [](qsizetype i) { return i <= 5 ? 0 : (i <= 11 ? 1 : 2); };
    // The widest box of each column, in pixels, decides how far the next column has to move.
    std::array<int, 3> widest{};
    for (qsizetype i = 0; i < m_checks.size(); ++i)
        widest[size_t(columnOf(i))] = std::max(widest[size_t(columnOf(i))], m_checks.at(i)->width());
    const int gap = twipsToPx(40);
    // A box of the minimum width just fits its place: 500 + 1560 + 40 is 2100, the left of the
    // second column, and 2100 + 1560 + 40 is 3700, that of the third.
    std::array<int, 3> lefts{twipsToPx(500 - AreaLeft), twipsToPx(2100 - AreaLeft), twipsToPx(3700 - AreaLeft)};
    // Goes from left to right, so a shift of the second column carries over to the third.
    for (size_t c = 1; c < lefts.size(); ++c)
        lefts[c] = std::max(lefts[c], lefts[c - 1] + widest[c - 1] + gap);
    int top = 2200;
    int right = 0;
    int bottom = 0;
    for (qsizetype i = 0; i < m_checks.size(); ++i) {
        // Box 0 lies at 1900 and box 1 at the initial top of 2200. Boxes 6 and 12 start again at
        // 1900, and box 18, the seventh of the third column, comes to 3700.
        int at = 1900;
        if (i > 0) {
            if (i == 6 || i == 12)
                top = 1900;
            at = top;
            top += 300;
        }
        QCheckBox *box = m_checks.at(i);
        box->move(lefts[size_t(columnOf(i))], twipsToPx(at - AreaTop));
        right = std::max(right, box->geometry().right());
        bottom = std::max(bottom, box->geometry().bottom());
    }
    // At least as wide as the viewport, and wider when a box reaches beyond it, which is when the
    // area scrolls across. With no boxes only the small bottom margin remains as height.
    m_columns->resize(std::max(m_columnsArea->viewport()->width(), right + gap), bottom + twipsToPx(60));
}

// Gives the first problem found, testing From before To and their order last. In a list of 10
// rows, 0 to 5 blames From, while 8 to 3 is reported against To. The box number is set even when
// nothing is wrong, so callers go by the text.
QString frmReportChecks::rangeProblem(int &box) const
{
    // Any row of the list may be reported, however long the list.
    const auto number = [](const QString &text, bool &ok) { return text.trimmed().toLongLong(&ok); };
    // An empty text, or a number too long for 64 bits, fails to convert and is reported as not
    // being a row number.
    bool fromOk = false, toOk = false;
    const qint64 f = number(m_range[0]->text(), fromOk);
    const qint64 t = number(m_range[1]->text(), toOk);
    box = 0;
    if (m_listRows == 0)
        return QStringLiteral("The list has no rows.");
    if (!fromOk)
        return QStringLiteral("From: type a row number.");
    if (f < 1 || f > m_listRows)
        return QStringLiteral("From: a row from 1 to %1.").arg(m_listRows);
    box = 1;
    if (!toOk)
        return QStringLiteral("To: type a row number.");
    if (t < 1 || t > m_listRows)
        return QStringLiteral("To: a row from 1 to %1.").arg(m_listRows);
    if (f > t)
        return QStringLiteral("From comes after To.");
    return {};
}

void frmReportChecks::showRangeProblem()
{
    int box = 0;
    m_rangeHint->setText(rangeProblem(box));
}

bool frmReportChecks::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed; it still goes on to the base class and the viewport.
    if (event->type() == QEvent::Resize && watched == m_columnsArea->viewport())
        placeColumnChecks();
    return PlacedDialog::eventFilter(watched, event);
}

void frmReportChecks::keyPressEvent(QKeyEvent *event)
{
    // A QDialog closes on Escape, so the key is taken here before the base class sees it.
    if (event->key() == Qt::Key_Escape) {
        event->accept(); // no button answers Esc
        return;
    }
    PlacedDialog::keyPressEvent(event);
}

void frmReportChecks::cmdArr_Click(int index)
{
    switch (index) {
    case 0: {
        // A wrong range says why (it shows already) and hands the box to mend the focus, once.
        int box = 0;
        if (!rangeProblem(box).isEmpty()) {
            showRangeProblem();
            m_range[size_t(box)]->setFocus();
            m_range[size_t(box)]->selectAll();
            return;
        }
        // The two lists run in parallel: the header at a position belongs to the column index at
        // the same position. Clearing them first keeps an earlier answer from being added to.
        m_retHeaders.clear();
        m_retColumns.clear();
        for (int i = 0; i < m_checks.size(); ++i) {
            if (i == 0 || m_checks.at(i)->isChecked()) {
                m_retHeaders << m_checks.at(i)->text();
                m_retColumns << i;
            }
        }
        // The test above has put both numbers between 1 and the row count, so they fit an int.
        m_rowFrom = m_range[0]->text().trimmed().toInt();
        m_rowTo = m_range[1]->text().trimmed().toInt();
        m_retCount = m_rowTo - m_rowFrom > 0 ? m_rowTo - m_rowFrom : 1;
        m_retBool = true;
        accept();
        break;
    }
    case 1:
        m_retBool = false;
        reject();
        break;
    case 2:
        sendHelpKey();
        break;
    case 3:
        OpenFormSettings(6); // its "Html" tab
        break;
    default:
        break;
    }
}

// Returns one list for each column of the source, with the chosen ones moved to the front. With
// four columns, 0 and 2 chosen and rows 2 to 3, the first two lists hold cells and the last two
// hold two empty strings each. Nothing is returned before OK or without a list.
QList<QStringList> frmReportChecks::RetData() const
{
    QList<QStringList> columns;
    if (!m_retBool || !objLv)
        return columns;
    const int n = int(m_checks.size());
    for (int k = 0; k < n; ++k) {
        QStringList column;
        // Rows are 1-based here and 0-based in the model, hence r - 1 in the index.
        for (qint32 r = m_rowFrom; r <= m_rowTo; ++r)
            column << (k < m_retColumns.size()
                           ? objLv->data(objLv->index(r - 1, m_retColumns.at(k)), Qt::DisplayRole).toString()
                           : QString());
        columns << column;
    }
    return columns;
}

} // namespace vl
