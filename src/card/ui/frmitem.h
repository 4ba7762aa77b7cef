#pragma once

#include "card/cardheader.h"
#include "card/cardkind.h"
#include "card/cardlists.h"
#include "card/ui/icardpart.h"
#include "core/cardcommands.h"
#include "core/icardwindow.h"
#include "core/irtbsavetarget.h"
#include "core/ui/mdichild.h"

#include <QString>

#include <memory>
#include <optional>

class QLabel;

namespace vl {

class CardHeaderTabs;
class CardLabel;
class CardListView; // the lists' type, for those who find them by name
class CardPanelHosts;

// The card window of one composer, performer, recording or custom item. Controls carry the names the rest
// of the program knows them by; members of a control array are named "name(index)" ("lblShow(3)",
// "picArr(5)", "LvRec(1)"). The window is a frame: its header band and tabs, and its panels with their lists,
// parts and recording split view, are collaborators that own their controls.
class frmItem : public MdiChild,
                public ICardWindow,
                public ICardCommandTarget,
                public ICardContext,
                public IRtbSaveTarget
{
    Q_OBJECT
public:
    // The opener sets the item before the window is shown; the card loads as it is first shown.
    frmItem(qint32 id, const QString &tipo, QWidget *parent = nullptr);
    ~frmItem() override;

    qint32 Id() const { return m_id; }
    QString Tipo() const { return m_tipo; }
    QString Status() const;
    bool Panel() const { return m_panel; }
    QString ShortCaption() const override { return m_shortCaption; }
    qint16 LastStateRec() const;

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
    void ModificaItem();
    void LoadRecordings();
    void LoadRelations();
    void Manage_Relations();
    void RefreshRecordingContents();
    bool CountArtists() const;

protected:
    void onLoad() override;
    void onClosing() override;
    void onActivated() override;
    void onDeactivated() override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildControls();
    void placeFromFormerKey();
    void toggleSidePanel();
    void ShowLastState();
    void SaveLastState();
    bool runOwnCommand(const CardCommandCall &call);

    qint32 m_id = 0;
    QString m_tipo;
    std::optional<CardKind> m_kind;
    QString m_shortCaption;
    QString m_caption;
    bool m_panel = true;
    int m_panelWidth = 4000; // twips
    qint16 m_lastState = 0;
    qint32 m_lastStateRecSplitterPos = 0;
    CardNavigation m_nav;

    std::unique_ptr<CardHeaderTabs> m_header;
    QWidget *m_statusBar = nullptr;
    CardLabel *m_labelBar = nullptr;
    QWidget *m_picBar = nullptr;
    QLabel *m_lblImageName = nullptr;
    QLabel *m_imageBar = nullptr;
    QLabel *m_lblRight = nullptr;
    std::unique_ptr<CardPanelHosts> m_panels;
};

} // namespace vl
