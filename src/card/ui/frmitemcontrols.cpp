#include "card/ui/frmitem.h"

#include "card/ui/cardlistview.h"
#include "card/ui/cardwidgets.h"
#include "card/ui/frmitemparts.h"
#include "core/cardcommands.h"
#include "core/imainwindow.h"
#include "core/ui/splitter.h"
#include "core/ui/windowhelpers.h"

#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QTextBrowser>

// The card window's controls and their signals.

namespace vl {

using namespace cardwin;

namespace {

// The split view's list captions before the card's colours are read.
const QColor CaptionBlue = QColor(0xC0, 0xC0, 0xFF); // &H00FFC0C0

QString indexed(const char *name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

QFont cardFont(const char *family, double points, bool underline = false)
{
    QFont f{QString::fromLatin1(family)};
    f.setPointSizeF(points);
    f.setUnderline(underline);
    return f;
}

QLabel *plainLabel(QWidget *parent, const QString &name, const QString &text = {})
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    return l;
}

} // namespace

// ---- Controls ----

void frmItem::buildControls()
{
    m_picUp = new CardBand(this);
    m_picUp->setObjectName(QStringLiteral("picUp"));
    m_labelUp = new CardLabel(m_picUp);
    m_labelUp->setObjectName(QStringLiteral("LabelUp"));
    m_labelUp->setFont(cardFont("Tahoma", 15.75));
    m_labelRecSubTitle = plainLabel(m_picUp, QStringLiteral("LabelRecSubTitle"));
    m_labelRecSubTitle->setFont(cardFont("Tahoma", 8.25));
    m_labelClass = plainLabel(m_picUp, QStringLiteral("LabelClass"));
    m_labelClass->setFont(cardFont("Verdana", 8.25));
    m_labelClass->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_labelClass->setWordWrap(true);
    m_picShow = new QWidget(m_picUp);
    m_picShow->setObjectName(QStringLiteral("picShow"));
    for (int i = 0; i < CardPanelCount; ++i) {
        m_shape[size_t(i)] = new TabShape(m_picShow);
        m_shape[size_t(i)]->setObjectName(indexed("Shape", i));
        auto *l = new CardLabel(m_picShow);
        l->setObjectName(indexed("lblShow", i));
        l->setFont(cardFont("Tahoma", 8.25));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setText(cardPanelCaption(CardPanel(i)));
        l->setCursor(Qt::PointingHandCursor);
        connect(l, &CardLabel::clicked, this, [this, i] { lblShow_Click(qint16(i)); });
        m_lblShow[size_t(i)] = l;
    }
    connect(m_picUp, &CardBand::doubleClicked, this, [this] {
        skipFailingStep([this] {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
                FitFormToMdi(*sub);
        });
    });
    connect(m_picUp, &CardBand::rightPressed, this, [] {
        if (IMainWindow *mw = mainWindow())
            skipFailingStep([mw] { mw->ShowCardPopup(CardMenu::Window); });
    });
    connect(m_labelUp, &CardLabel::doubleClicked, this, [this] { ModificaItem(); });
    connect(m_labelUp, &CardLabel::rightPressed, this, [] {
        if (IMainWindow *mw = mainWindow())
            skipFailingStep([mw] { mw->ShowCardPopup(CardMenu::Show); });
    });

    m_statusBar = new QWidget(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_labelBar = new CardLabel(m_statusBar);
    m_labelBar->setObjectName(QStringLiteral("LabelBar"));
    m_labelBar->setFont(cardFont("Tahoma", 8.25, true));
    m_labelBar->setText(QStringLiteral("Hide panel"));
    m_labelBar->setCursor(Qt::PointingHandCursor);
    setGeometryTwips(m_labelBar, 180, 60, 975, 195);
    connect(m_labelBar, &CardLabel::clicked, this, [this] { toggleSidePanel(); });

    m_picBar = new QWidget(this);
    m_picBar->setObjectName(QStringLiteral("PicBar"));
    m_lblImageName = plainLabel(m_picBar, QStringLiteral("lblImageName"));
    m_lblImageName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_lblImageName->setWordWrap(true);
    m_imageBar = new QLabel(m_picBar);
    m_imageBar->setObjectName(QStringLiteral("ImageBar"));
    m_imageBar->setAlignment(Qt::AlignCenter);

    m_lblRight = plainLabel(this, QStringLiteral("lblRight"));

    m_hosts = new QStackedWidget(this);
    m_hosts->setObjectName(QStringLiteral("picArr"));
    const std::array<const char *, CardPanelCount> captionNames = {"lblCardTitle", "Label5", "Label6", nullptr,
                                                                   "Label1", "Label3", "Label7"};
    const std::array<const char *, CardPanelCount> captionTexts = {"", "  Media files", "  Web links", nullptr,
                                                                   "", "", "  Relationships"};
    const std::array<CardList, CardPanelCount> hostList = {CardList::LV1, CardList::LV5, CardList::LV6,
                                                           CardList::LV1, CardList::LV1, CardList::LV3,
                                                           CardList::LV7};
    for (int h = 0; h < CardPanelCount; ++h) {
        auto *host = new QWidget(m_hosts);
        host->setObjectName(indexed("picArr", h));
        m_picArr[size_t(h)] = host;
        auto *border = plainLabel(host, indexed("shapeArr", h));
        border->setFrameShape(QFrame::Box);
        border->setFrameShadow(QFrame::Plain);
        m_shapeArr[size_t(h)] = border;
        if (captionNames[size_t(h)]) {
            CardLabel *caption = new CardLabel(host);
            caption->setObjectName(QString::fromLatin1(captionNames[size_t(h)]));
            caption->setFont(cardFont("Verdana", 9));
            caption->setText(QString::fromLatin1(captionTexts[size_t(h)]));
            caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            m_hostCaption[size_t(h)] = caption;
        }
        if (h == 0) {
            m_lblCardTitle = static_cast<CardLabel *>(m_hostCaption[0]);
            m_vbartb1 = new QTextBrowser(host);
            m_vbartb1->setObjectName(QStringLiteral("VBARTB1"));
            m_vbartb1->setOpenLinks(false);
            m_vbartb1->viewport()->installEventFilter(this);
            connect(m_lblCardTitle, &CardLabel::doubleClicked, this, [this] {
                if (!m_lblCardTitle->text().trimmed().isEmpty())
                    skipFailingStep([this] { runCardCommand(CardCommandCall{CardCommand::Rename_Doc}); });
            });
        } else if (h != 3) {
            const CardList which = hostList[size_t(h)];
            auto *lv = new CardListView(host);
            m_lists[size_t(which)] = lv;
        }
        m_hosts->addWidget(host);
        host->installEventFilter(this);
    }
    const std::array<const char *, CardListCount> listNames = {"LV1", "LV3", "LV5", "LV6", "LV7",
                                                               "LvRec(0)", "LvRec(1)", "LvRec(2)", "LvRec(3)"};

    // The recording split view.
    m_picToSplit = new Splitter(m_picArr[3], 1);
    m_picToSplit->setObjectName(QStringLiteral("picToSplit"));
    m_picUp3 = new QWidget;
    m_picUp3->setObjectName(QStringLiteral("picUp3"));
    m_picBottom3 = new QWidget;
    m_picBottom3->setObjectName(QStringLiteral("picBottom3"));
    m_picToSplit->setPanes(m_picUp3, m_picBottom3);
    m_picToSplit->setSplitterPos(DefaultRecSplitterPos);
    m_picUp3->installEventFilter(this);
    m_picBottom3->installEventFilter(this);
    m_imgLabel = new QLabel(m_picUp3);
    m_imgLabel->setObjectName(QStringLiteral("imgLabel"));
    m_imgLabel->setScaledContents(true);
    const std::array<const char *, 2> lvCaptions = {"   Recording specifications", "   Artists on recording"};
    for (int i = 0; i < 2; ++i) {
        m_lblLv[size_t(i)] = plainLabel(m_picUp3, indexed("lblLv", i), QString::fromLatin1(lvCaptions[size_t(i)]));
        m_lblLv[size_t(i)]->setFont(cardFont("Verdana", 9));
        setControlColors(m_lblLv[size_t(i)], CaptionBlue, Qt::black);
        m_lists[size_t(CardList::LvRec0) + size_t(i)] = new CardListView(m_picUp3);
    }
    m_picLv = new QWidget(m_picBottom3);
    m_picLv->setObjectName(QStringLiteral("picLv"));
    const std::array<const char *, 2> recTabs = {"Works", "Tracks"};
    for (int i = 0; i < 2; ++i) {
        m_shapeRec[size_t(i)] = new TabShape(m_picLv);
        m_shapeRec[size_t(i)]->setObjectName(indexed("ShapeRec", i));
        setGeometryTwips(m_shapeRec[size_t(i)], 60 + i * 1260, 60, CardTabWidth, CardTabHeight);
        auto *l = new CardLabel(m_picLv);
        l->setObjectName(indexed("lblShapeRec", i));
        l->setFont(cardFont("Tahoma", 8.25));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setText(QString::fromLatin1(recTabs[size_t(i)]));
        l->setCursor(Qt::PointingHandCursor);
        connect(l, &CardLabel::clicked, this, [this, i] { lblShapeRec_Click(qint16(i)); });
        m_lblShapeRec[size_t(i)] = l;
    }
    m_recLists = new QStackedWidget(m_picBottom3);
    m_recLists->setObjectName(QStringLiteral("LvRecStack"));
    for (int i = 2; i < 4; ++i) {
        auto *lv = new CardListView(m_recLists);
        m_lists[size_t(CardList::LvRec0) + size_t(i)] = lv;
        m_recLists->addWidget(lv);
    }

    for (int k = 0; k < CardListCount; ++k) {
        CardListView *lv = m_lists[size_t(k)];
        const auto which = CardList(k);
        lv->setObjectName(QString::fromLatin1(listNames[size_t(k)]));
        connect(lv, &CardListView::keyCommand, this, [this, which](int key) { listKey(which, key); });
        connect(lv, &CardListView::rowDoubleClicked, this, [this, which] { listDoubleClick(which); });
        connect(lv, &CardListView::rightButtonPressed, this, [this, which] { listRightButton(which); });
    }
}

} // namespace vl
