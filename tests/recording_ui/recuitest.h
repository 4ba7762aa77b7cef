#pragma once

#include "core/cardcommands.h"
#include "core/icardwindow.h"
#include "core/iformwindow.h"
#include "core/iwindowregistry.h"
#include "items/iitemeditors.h"
#include "recording/ui/frmrec.h"
#include "support/itemwindowtest.h"
#include "support/recordingwindowfactory.h"

#include <QDialog>
#include <memory>

class QTreeWidget;

namespace vl::test {

// A card window as the recording editor sees it: registered under its card key, recording what was
// called on it.
class FakeCard : public IFormWindow, public ICardWindow, public ICardCommandTarget
{
public:
    explicit FakeCard(QString tag) : m_tag(std::move(tag)) {}
    QString formName() const override { return QStringLiteral("frmItem"); }
    QString formTag() const override { return m_tag; }
    void bringToFront() override { calls << QStringLiteral("front"); }
    bool isMinimized() const override { return false; }
    void restoreNormal() override {}
    void setUpdatesSuspended(bool) override {}
    ICardWindow *cardWindow() override { return this; }
    ICardCommandTarget *commandTarget() override { return this; }
    void LoadRecData() override { calls << QStringLiteral("LoadRecData"); }
    void LoadRecSpecs() override { calls << QStringLiteral("LoadRecSpecs"); }
    void LoadRecArtists() override { calls << QStringLiteral("LoadRecArtists"); }
    void LoadRecContents() override { calls << QStringLiteral("LoadRecContents"); }
    void LoadRecTracks() override { calls << QStringLiteral("LoadRecTracks"); }
    bool runCardCommand(const CardCommandCall &call) override
    {
        calls << QStringLiteral("%1 %2").arg(cardCommandName(call.command)).arg(call.index);
        if (call.command == CardCommand::SetStatus)
            m_status = QStringLiteral("RecContents");
        return true;
    }
    CardState cardState() const override
    {
        CardState s;
        s.Status = m_status;
        return s;
    }
    QStringList calls;

private:
    QString m_tag;
    QString m_status = QStringLiteral("Rec");
};

// The window factory and registry: a card opened through the launcher is registered at once.
class FakeCards : public RecordingWindowFactory, public IWindowRegistry
{
public:
    FakeCards() { setWindowRegistry(this); }
    ~FakeCards() override { setWindowRegistry(nullptr); }
    bool openCardWindow(qint32 id, const QString &kind) override
    {
        RecordingWindowFactory::openCardWindow(id, kind);
        add(QStringLiteral("%1#%2").arg(id).arg(kind));
        return true;
    }
    FakeCard &add(const QString &tag)
    {
        cards.push_back(std::make_unique<FakeCard>(tag));
        return *cards.back();
    }
    QList<IFormWindow *> loadedWindows() const override
    {
        QList<IFormWindow *> out;
        for (const auto &c : cards)
            out << c.get();
        return out;
    }
    std::vector<std::unique_ptr<FakeCard>> cards;
};

// The recording editor installed as the item services' editor over the shared start of the window tests.
class RecUiTest : public ItemWindowTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the editor on a recording (0: new) with the script, as the item services do.
    EditorResult edit(qint32 id, Script script, bool showCheck = false);

    static frmRec &rec(QDialog &d) { return static_cast<frmRec &>(d); }
    // Replaces the text of a box as typing would.
    static void type(QWidget &w, const QString &name, const QString &text);
    // Clicks a tab of the strip as the user would; true when that tab is then shown.
    static bool clickTab(QDialog &d, int tab);
    static bool enabled(QWidget &w, const QString &name);
    static QStringList rows(QTreeWidget &lv, int column = 0);
    // Saves a picture of the window in the build folder for a look.
    static void snapshot(QWidget &w, const QString &file);

    // A recording with units and tracks: "disc.number title length" each.
    qint32 addRecordingWithTracks(const QString &title, qint32 units, const QStringList &tracks);
    QString recTitle(qint32 id);

    FakeCards cards;

private:
    struct Editors : IItemEditors
    {
        EditorResult EditRec(qint32 id, bool showCheck) override;
    } m_editors;
};

} // namespace vl::test
