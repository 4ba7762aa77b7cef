#include "mainwin/ui/cardtoolbars.h"

#include "core/cardcommands.h"
#include "core/cardkeys.h"
#include "core/configfile.h"
#include "mainwin/ui/mdi.h"
#include "mainwin/ui/mdiparts.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

namespace vl {

namespace {

// The buttons of the two card toolbars.
const char *const cardButtons[] = {"Images", "Back1", "Forward1", "Docs", "Back2", "Forward2"};

} // namespace

CardToolbars::CardToolbars(MDI &frame) : QObject(&frame), m_frame(frame)
{
    m_txtImage = new QLineEdit;
    m_txtImage->setObjectName(QStringLiteral("txtImage"));
    m_txtDoc = new QLineEdit;
    m_txtDoc->setObjectName(QStringLiteral("txtDoc"));
    for (QLineEdit *e : {m_txtImage, m_txtDoc}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignCenter);
        e->setFixedWidth(twipsToPx(800));
        e->setFocusPolicy(Qt::NoFocus);
    }
    m_cboPic = new QComboBox;
    m_cboPic->setObjectName(QStringLiteral("cboPic"));
    m_cboPic->setToolTip(QStringLiteral("Resize active picture-box"));
    m_cboPic->setFixedWidth(twipsToPx(800) + 12);
    connect(m_cboPic, &QComboBox::activated, this, &CardToolbars::zoomChosen);
}

QWidget *CardToolbars::editor(const QString &key) const
{
    if (key == QLatin1String("txtImage"))
        return m_txtImage;
    if (key == QLatin1String("txtDoc"))
        return m_txtDoc;
    return m_cboPic;
}

int CardToolbars::zoomIndex() const
{
    return m_cboPic->currentIndex();
}

// ---- Card toolbars ----

void CardToolbars::EnableTbrsCard()
{
    for (const char *key : cardButtons)
        if (QAction *a = m_frame.findChild<QAction *>(QString::fromLatin1(key)))
            a->setEnabled(true);
    m_txtImage->setEnabled(true);
    m_txtDoc->setEnabled(true);
}

void CardToolbars::DisableAllTbrButtons()
{
    m_frame.UncheckMnuShow();
    m_txtImage->clear();
    m_txtDoc->clear();
    for (const char *key : cardButtons)
        if (QAction *a = m_frame.findChild<QAction *>(QString::fromLatin1(key)))
            a->setEnabled(false);
    m_txtImage->setEnabled(false);
    m_txtDoc->setEnabled(false);
}

void CardToolbars::ManageImagesDocsTextBox(const QString &imagePos, const QString &docPos, bool back1, bool forward1,
                                           bool back2, bool forward2)
{
    const auto shown = [](const QString &t) { return t == QLatin1String("-1") ? QString() : t; };
    m_txtImage->setText(shown(imagePos));
    m_txtDoc->setText(shown(docPos));
    setItemsEnabled(m_frame, {{"Back1", back1}, {"Forward1", forward1}, {"Back2", back2}, {"Forward2", forward2}});
}

// ---- Zoom box ----

void CardToolbars::FillZoomBox(const QStringList &entries, int selected)
{
    const QSignalBlocker quiet(m_cboPic);
    m_cboPic->clear();
    m_cboPic->addItems(entries);
    m_cboPic->setCurrentIndex(selected);
}

void CardToolbars::EnableZoomBox(bool on)
{
    m_cboPic->setEnabled(on);
}

void CardToolbars::zoomChosen()
{
    IFormWindow *child = m_frame.activeChild();
    if (!child || child->formName() != QLatin1String("frmPic"))
        return;
    if (LockCboPic) {
        LockCboPic = false;
        return;
    }
    CardCommandCall call{CardCommand::ResizeForm};
    call.zoom = qint16(LeadingNumber(m_cboPic->currentText()));
    call.index = qint16(m_cboPic->currentIndex());
    RunCardMenuCommand(call);
}

} // namespace vl
