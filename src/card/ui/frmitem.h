#pragma once

#include "card/cardheader.h"
#include "card/cardkind.h"
#include "card/cardlists.h"
#include "card/ui/icardpart.h"
#include "core/cardcommands.h"
#include "core/icardwindow.h"
#include "core/irtbsavetarget.h"
#include "core/ui/mdichild.h"

#include <QColor>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QStackedWidget;
class QTextBrowser;

namespace vl {

class CardBand;
class CardLabel;
class CardListView;
class Splitter;
class TabShape;

// The card window of one composer, performer, recording or custom item. Controls carry the names the rest
// of the program knows them by; members of a control array are named "name(index)" ("lblShow(3)",
// "picArr(5)", "LvRec(1)").
class frmItem : public MdiChild, public ICardWindow, public ICardCommandTarget, public ICardContext,
               public IRtbSaveTarget
{
    Q_OBJECT
public:
    // The opener sets the item before the window is shown; the card loads as it is first shown.
    frmItem(qint32 id, const QString &tipo, QWidget *parent = nullptr);
    ~frmItem() override;

    qint32 Id() const { return m_id; }
    QString Tipo() const { return m_tipo; }
    QString Status() const { return m_status; }
    bool Panel() const { return m_panel; }
    QString ShortCaption() const override { return m_shortCaption; }
    qint16 LastStateRec() const { return m_lastStateRec; }

    // ICardWindow
    void LoadItemData() override;
    void LoadRecData() override;
    void LoadImages() override;
    void LoadRecSpecs() override;
    void LoadRecArtists() override;
    void LoadRecContents() override;
    void LoadRecTracks() override;
    void LeggiColoriForm() override;
    void LoadClassificazione() override;
    void LoadCompositions() override;

    // ICardCommandTarget
    bool runCardCommand(const CardCommandCall &call) override;
    CardState cardState() const override;

    // ICardContext
    qint32 cardId() const override { return m_id; }
    QString cardKind() const override { return m_tipo; }
    QWidget *cardWidget() override { return this; }
    QWidget *panelHost(CardPanel panel) override;
    void setNavigation(const CardNavigation &nav) override;
    CardNavigation navigation() const override { return m_nav; }

    // IRtbSaveTarget: the card's documents part stores what the document editor saved.
    bool Save_Descr(const QTextDocument &text) override;
    bool Save_Doc(bool bNewDoc, const QString &sTitle, const QTextDocument &text) override;

    // Lays the window out; runs on every resize and after the side panel is toggled.
    void Form_Resize();
    // Marks a panel's tab, or a split-view tab, active.
    void InvertiColoriLinguette(qint16 index);
    void InvertiColoriLinguetteRec(qint16 index);
    // A tab's click: the main window's Show handler of that panel.
    void lblShow_Click(qint16 index);
    void lblShapeRec_Click(qint16 index);
    void ModificaItem();
    void LoadRecordings();
    void LoadRelations();
    void Manage_Relations();
    void GoToRelationCard();
    void GoToArtistCard();
    void RefreshRecordingContents();
    bool CountArtists() const;

protected:
    void onLoad() override;
    void onClosing() override;
    void onActivated() override;
    void onDeactivated() override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void placeFromFormerKey();
    void PrepareCardLayout();
    void ArrangeTabs();
    void SetListColumns();
    void toggleSidePanel();
    void layoutHost(int host);
    void layoutUpperPane();
    void layoutLowerPane();
    void ShowLastState();
    void ShowLastRecTab();
    void SaveLastState();
    void showLabelLogo(qint32 labelId);
    void FitLabelLogo();
    // Brings the panel's host forward and makes its key the Status.
    void showPanel(CardPanel panel);
    // Fills a panel from a part, the card's own loader or nothing (its empty columns), then shows it.
    void loadPanel(CardPanel panel);
    void listKey(CardList list, int key);
    void listDoubleClick(CardList list);
    void listRightButton(CardList list);
    bool runOwnCommand(const CardCommandCall &call);
    void progress(int value);
    CardListView *list(CardList which) const { return m_lists[std::size_t(which)]; }
    CardColors colors() const;

    qint32 m_id = 0;
    QString m_tipo;
    std::optional<CardKind> m_kind;
    QString m_status;
    QString m_shortCaption;
    QString m_caption;
    bool m_panel = true;
    int m_panelWidth = 4000; // twips
    qint16 m_lastState = 0;
    qint16 m_lastStateRec = 0;
    qint32 m_lastStateRecSplitterPos = 0;
    CardNavigation m_nav;
    QPixmap m_logo;

    CardBand *m_picUp = nullptr;
    CardLabel *m_labelUp = nullptr;
    QLabel *m_labelRecSubTitle = nullptr;
    QLabel *m_labelClass = nullptr;
    QWidget *m_picShow = nullptr;
    std::array<TabShape *, CardPanelCount> m_shape{};
    std::array<CardLabel *, CardPanelCount> m_lblShow{};
    QWidget *m_statusBar = nullptr;
    CardLabel *m_labelBar = nullptr;
    QWidget *m_picBar = nullptr;
    QLabel *m_lblImageName = nullptr;
    QLabel *m_imageBar = nullptr;
    QLabel *m_lblRight = nullptr;
    QStackedWidget *m_hosts = nullptr;
    std::array<QWidget *, CardPanelCount> m_picArr{};
    std::array<QLabel *, CardPanelCount> m_shapeArr{};
    std::array<QLabel *, CardPanelCount> m_hostCaption{}; // by host index; none for the split view
    CardLabel *m_lblCardTitle = nullptr;
    QTextBrowser *m_vbartb1 = nullptr;
    Splitter *m_picToSplit = nullptr;
    QWidget *m_picUp3 = nullptr;
    QWidget *m_picBottom3 = nullptr;
    QLabel *m_imgLabel = nullptr;
    std::array<QLabel *, 2> m_lblLv{};
    QWidget *m_picLv = nullptr;
    std::array<TabShape *, 2> m_shapeRec{};
    std::array<CardLabel *, 2> m_lblShapeRec{};
    QStackedWidget *m_recLists = nullptr;
    std::array<CardListView *, CardListCount> m_lists{};

    std::vector<std::unique_ptr<ICardPart>> m_parts;
};

} // namespace vl
