#include "cdlookup/ui/frmfreedbservers.h"

#include "cdlookup/clsfreedb.h"
#include "cdlookup/splitatblanks.h"
#include "core/windowplacement.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QRadialGradient>
#include <QScreen>
#include <QTreeWidget>

namespace vl {

namespace {

constexpr int px(int twips)
{
    return twips / 15;
}

constexpr int kBandHeight = px(1020);

// A compact disc, until the shared icon set has one of its own.
QPixmap discPicture(int size)
{
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pm(int(size * dpr), int(size * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 0.5, size - 1.0, size - 1.0);
    const QPointF c = r.center();
    QConicalGradient shine(c, 30);
    shine.setColorAt(0.0, QColor(0xd8, 0xe4, 0xf0));
    shine.setColorAt(0.2, QColor(0xf4, 0xe8, 0xf8));
    shine.setColorAt(0.4, QColor(0xb8, 0xc8, 0xd8));
    shine.setColorAt(0.6, QColor(0xe8, 0xf4, 0xe0));
    shine.setColorAt(0.8, QColor(0xc0, 0xcc, 0xe0));
    shine.setColorAt(1.0, QColor(0xd8, 0xe4, 0xf0));
    p.setPen(QPen(QColor(0x70, 0x78, 0x88), size >= 24 ? 1.5 : 1.0));
    p.setBrush(shine);
    p.drawEllipse(r);
    p.setBrush(QColor(0xa8, 0xb0, 0xbc));
    p.drawEllipse(c, size * 0.17, size * 0.17);
    p.setBrush(Qt::white);
    p.drawEllipse(c, size * 0.07, size * 0.07);
    return pm;
}

} // namespace

frmFreeDbServers::frmFreeDbServers(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFreeDbServers"));
    resize(px(7200), px(5400));
    if (!LoadFormPlacement(this, false)) {
        if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
        }
    }

    setWindowIcon(QIcon(discPicture(16)));
    setWindowTitle(QStringLiteral(" FreeDB servers"));

    m_picForm = new QWidget(this);
    m_picForm->setObjectName(QStringLiteral("PicForm"));
    m_picForm->setAutoFillBackground(true);
    QPalette band = m_picForm->palette();
    band.setColor(QPalette::Window, band.color(QPalette::Base));
    m_picForm->setPalette(band);

    m_imageForm = new QLabel(m_picForm);
    m_imageForm->setObjectName(QStringLiteral("ImageForm"));
    m_imageForm->setPixmap(discPicture(32));
    m_imageForm->adjustSize();

    for (int i = 0; i < 2; ++i) {
        m_labelForm[i] = new QLabel(m_picForm);
        m_labelForm[i]->setObjectName(QStringLiteral("LabelForm(%1)").arg(i));
        m_lines[i] = new QFrame(m_picForm);
        m_lines[i]->setObjectName(QStringLiteral("LinePic(%1)").arg(i));
        m_lines[i]->setFrameShape(QFrame::HLine);
        m_lines[i]->setFrameShadow(QFrame::Plain);
        // An etched edge: a dark line over a light one.
        QPalette line = m_lines[i]->palette();
        line.setColor(QPalette::WindowText, line.color(i == 0 ? QPalette::Mid : QPalette::Light));
        m_lines[i]->setPalette(line);
    }
    QFont title = m_labelForm[0]->font();
    title.setBold(true);
    m_labelForm[0]->setFont(title);
    m_labelForm[0]->setText(QStringLiteral("List of FreeDB servers"));
    m_labelForm[1]->setText(QStringLiteral("Double-click on item to choose the server"));
    for (QLabel *l : m_labelForm)
        l->adjustSize();

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame"));
    m_frame->setFrameShape(QFrame::StyledPanel);

    m_lv = new QTreeWidget(m_frame);
    m_lv->setObjectName(QStringLiteral("LV"));
    m_lv->setColumnCount(1);
    m_lv->setHeaderHidden(true);
    m_lv->setRootIsDecorated(false);
    m_lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lv->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lv->setIconSize(QSize(16, 16));
    connect(m_lv, &QTreeWidget::doubleClicked, this, [this] { LV_DblClick(); });

    FillServerList();
    layoutControls();
}

QString frmFreeDbServers::RowText(const QString &siteLine)
{
    const QStringList parts = splitAtBlanks(siteLine, 15);

    QString description;
    for (qsizetype i = 6; i < parts.size(); ++i)
        description += u' ' + parts[i];
    return parts[0] + QStringLiteral("  (") + description.trimmed() + u')';
}

QString frmFreeDbServers::HostFromCaption(const QString &caption)
{
    const qsizetype p = caption.indexOf(u'(');
    return (p < 0 ? caption : caption.left(p)).trimmed();
}

void frmFreeDbServers::FillServerList()
{
    clsFreeDb client;
    QStringList sites;
    const int n = client.GetServerSites(sites);
    if (n < 1)
        return;
    m_listFilled = true;
    const QIcon icon(discPicture(16));
    for (const QString &line : std::as_const(sites)) {
        auto *item = new QTreeWidgetItem(m_lv, {RowText(line)});
        item->setIcon(0, icon);
    }
}

void frmFreeDbServers::LV_DblClick()
{
    if (m_lv->topLevelItemCount() == 0 || m_lv->selectedItems().isEmpty())
        return;
    m_chosenHost = HostFromCaption(m_lv->selectedItems().first()->text(0));
    accept();
}

void frmFreeDbServers::done(int result)
{
    SaveFormPlacement(this);
    QDialog::done(result);
}

void frmFreeDbServers::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutControls();
}

void frmFreeDbServers::layoutControls()
{
    const int w = width();
    m_picForm->setGeometry(0, 0, w, kBandHeight);
    m_imageForm->move(px(120), (kBandHeight - m_imageForm->height()) / 2);
    m_labelForm[0]->move(px(1800), px(120));
    m_labelForm[1]->move(px(2100), px(360));
    m_lines[0]->setGeometry(0, kBandHeight - 2, w, 1);
    m_lines[1]->setGeometry(0, kBandHeight - 1, w, 1);

    m_frame->setGeometry(px(120), kBandHeight, w - px(240), height() - kBandHeight);
    m_lv->setGeometry(px(30), px(130), m_frame->width() - px(60), m_frame->height() - px(170));
    m_lv->setColumnWidth(0, m_lv->viewport()->width());
}

} // namespace vl
