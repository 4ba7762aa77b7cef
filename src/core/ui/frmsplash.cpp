/*
 * Draws a frameless window with logo, program name and version, and runs it in one of two modes
 * that the constructor takes from the global SplashAsAbout. At start-up, startUp shows it on top
 * and starts a five-second timer, whose end calls onEndSplash, or waits while holdEnd keeps it
 * back. As the About box it has no timer running and closes on a mouse release or Escape, clearing
 * SplashAsAbout on the way. In start-up mode the timer code does not close the window itself but
 * leaves that to onEndSplash.
 */
#include "core/ui/frmsplash.h"

#include "core/class1.h"
#include "core/globals.h"
#include "core/resliberror.h"
#include "core/texthelpers.h"
#include "platform/ui/qtinteractive.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace vl {

namespace {

constexpr qint16 ResGifLogo = 102;

// The program's logo: a violin's f-hole curve in a round badge, drawn rather than shipped.
QPixmap drawLogo(int size)
{
    // Every measure is a fraction of size, so the drawing scales as a whole. At 120 the disc spans
    // 4.8 to 115.2 and the curve's pen is about 8.6 wide.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(size * 0.35, size * 0.3, size * 0.7);
    g.setColorAt(0, QColor(0xE8, 0xC1, 0x7A));
    g.setColorAt(1, QColor(0x9A, 0x5B, 0x1E));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x4A, 0x24, 0x08), size / 32.0));
    p.drawEllipse(QRectF(size * 0.04, size * 0.04, size * 0.92, size * 0.92));
    QPainterPath f;
    const double w = size;
    // Two cubic pieces meet at (0.52, 0.50) to form the S. The dots drawn later sit near its ends
    // and mirror each other through the centre: 0.64 and 0.36 across, 0.22 and 0.78 down.
    f.moveTo(w * 0.62, w * 0.22);
    f.cubicTo(w * 0.40, w * 0.18, w * 0.38, w * 0.40, w * 0.52, w * 0.50);
    f.cubicTo(w * 0.66, w * 0.60, w * 0.62, w * 0.82, w * 0.38, w * 0.78);
    p.setPen(QPen(QColor(0x2B, 0x12, 0x02), size / 14.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(f);
    p.setBrush(QColor(0x2B, 0x12, 0x02));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(w * 0.64, w * 0.22), w * 0.06, w * 0.06);
    p.drawEllipse(QPointF(w * 0.36, w * 0.78), w * 0.06, w * 0.06);
    p.drawRect(QRectF(w * 0.40, w * 0.47, w * 0.20, w * 0.04));
    return pm;
}

QLabel *label(QWidget *parent, const QString &text, int pointSize, bool bold, const QColor &colour,
              const char *family = nullptr)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    if (family)
        f.setFamily(QString::fromLatin1(family));
    f.setPointSize(pointSize);
    f.setBold(bold);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    return l;
}

} // namespace

QString frmSplash::VersionText(int major, int minor, int revision)
{
    // The qualifier is needed: a plain VersionText would find this member first and call itself
    // without end.
    return vl::VersionText(major, minor, revision);
}

// The mode is copied into m_about because clicked and reject clear the global before the window
// has closed, and closeEvent still has to know which mode it is in.
frmSplash::frmSplash(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), m_about(SplashAsAbout)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(ProgramTitle());
    setFixedSize(520, 300);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The gradient runs from 0 to 300, the fixed height set above; a change to one needs the same
    // change to the other.
    QLinearGradient bg(0, 0, 0, 300);
    bg.setColorAt(0, QColor(0x3B, 0x0D, 0x11));
    bg.setColorAt(1, QColor(0x12, 0x04, 0x06));
    pal.setBrush(QPalette::Window, bg);
    setPalette(pal);

    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    // The logo of the resource library; a drawn one where the library cannot give it.
    QPixmap logo;
    try {
        // Two failures lead to the drawn logo: an exception skips the load, and data that cannot
        // be read as a GIF leaves the pixmap null.
        logo.loadFromData(ResLib().GifToFile(ResGifLogo), "GIF");
    } catch (const ResLibError &) {
    }
    imgLogo->setPixmap(logo.isNull() ? drawLogo(120) : logo);

    const QColor gold(0xE8, 0xC1, 0x7A);
    const QColor light(0xF2, 0xE6, 0xD0);
    // The order counts, as the layout and startUp use these labels by index. The last one stays
    // empty until startUp writes the status into it.
    lbl << label(this, ProgramTitle(), 34, true, gold, "Serif")
        << label(this, QStringLiteral("Cantavest"), 11, false, light)
        << label(this, VersionText(ProgramVersionMajor(), ProgramVersionMinor(), ProgramVersionRevision()), 9, false,
                 light)
        << label(this, QString(), 9, false, light);
    for (int i = 0; i < lbl.size(); ++i)
        lbl[i]->setObjectName(QStringLiteral("lbl_%1").arg(i));
    Label2 =
        label(this, QStringLiteral("Warning: copying or distributing this program without permission is prohibited."),
              7, false, QColor(0xB8, 0xA8, 0x90));
    Label2->setObjectName(QStringLiteral("Label2"));

    auto *text = new QVBoxLayout;
    text->addStretch();
    text->addWidget(lbl[0]);
    text->addWidget(lbl[1]);
    text->addSpacing(18);
    text->addWidget(lbl[2]);
    text->addWidget(lbl[3]);
    text->addStretch();
    auto *row = new QHBoxLayout;
    row->addSpacing(12);
    row->addWidget(imgLogo, 0, Qt::AlignVCenter);
    row->addSpacing(24);
    row->addLayout(text, 1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 16, 20, 10);
    outer->addLayout(row, 1);
    outer->addWidget(Label2, 0, Qt::AlignHCenter);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
    // A coarse timer may fire up to 5 % early, and the splash is shown for at least its 5 seconds.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);

    // A release over a label goes to the label first, so the filter lets a click there count as a
    // click on the window.
    for (QLabel *l : std::as_const(lbl))
        l->installEventFilter(this);
    imgLogo->installEventFilter(this);
    Label2->installEventFilter(this);
    // On a 1920 by 1080 screen at the origin the centres are (959, 539) and (259, 149), which puts
    // the window at (700, 390).
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void frmSplash::startUp()
{
    if (m_about)
        return;
    // Set before show, because changing window flags hides a window that is already visible.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // It stays on top: whatever the start asks meanwhile must come above it, with the keys.
    setProperty(QtInteractive::OwnsStartDialogs, true);
    show();
    Timer1->start();
    // Takes the first tick by hand. That sets m_firstTick, so the timer's own first timeout, five
    // seconds later, is the one that ends the splash.
    Timer1_Timer();
    lbl[3]->setText(QStringLiteral("Load settings......."));
}

void frmSplash::Timer1_Timer()
{
    if (!m_firstTick) {
        m_firstTick = true;
        return;
    }
    // Stopped before anything else, so that the end falls due once and not every five seconds.
    Timer1->stop();
    if (m_held) {
        // The end is noted rather than lost; holdEnd(false) carries it out later.
        m_endDue = true;
        return;
    }
    if (onEndSplash)
        onEndSplash();
}

void frmSplash::holdEnd(bool hold)
{
    m_held = hold;
    // Released after 3 seconds, nothing is due yet and the timer ends the splash at 5. Released
    // after 8, the end has been due since 5 and is carried out now.
    if (hold || !m_endDue)
        return;
    m_endDue = false;
    // Queued so that the caller of holdEnd returns before the splash ends. With this as context,
    // the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (onEndSplash)
            onEndSplash();
    });
}

void frmSplash::clicked()
{
    if (!SplashAsAbout)
        return;
    // Cleared before closing, so a second call for the same release, from the filter and then from
    // the window, returns at the test above. close then runs through closeEvent to reject, which
    // m_about lets pass.
    SplashAsAbout = false;
    close();
}

void frmSplash::reject()
{
    // Closing it would end the program before its main window opens.
    if (!m_about)
        return;
    SplashAsAbout = false;
    QDialog::reject();
}

void frmSplash::closeEvent(QCloseEvent *event)
{
    if (m_about) {
        QDialog::closeEvent(event);
        return;
    }
    // The start closes it itself; the window manager's close (Alt+F4) would end the program as Escape did. Not
    // through QDialog, whose close is a reject.
    if (event->spontaneous())
        event->ignore();
    else
        event->accept();
}

bool frmSplash::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        clicked();
    // The release is passed on and not swallowed, so the label still handles it as usual.
    return QDialog::eventFilter(watched, event);
}

void frmSplash::mouseReleaseEvent(QMouseEvent *event)
{
    clicked();
    QDialog::mouseReleaseEvent(event);
}

} // namespace vl
