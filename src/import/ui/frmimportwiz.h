#pragma once

#include "core/ui/mdichild.h"

#include <QString>
#include <atomic>
#include <memory>

class QLabel;
class QPushButton;
class QThread;

namespace vl {

class HeaderBand;
class ImportGridStep;
class ImportSourceStep;
class TextSourceReader;
struct ImportLoad;

// The text import wizard: the first step chooses the data type, the mapping of the file's columns and the
// source file with its delimiter; Next reads the source on a thread of its own; the final step shows the rows
// read as a grid and imports them.
class frmImportWiz : public MdiChild
{
    Q_OBJECT
public:
    explicit frmImportWiz(QWidget *parent = nullptr);
    ~frmImportWiz() override;

    ImportSourceStep *sourceStep() const { return m_source; }
    ImportGridStep *gridStep() const { return m_gridStep; }
    // 0 the first step, 2 the final one.
    qint16 currentStep() const { return m_currentStep; }
    // The composer whose works are imported, as last chosen.
    qint32 composerId() const { return m_composerId; }
    // A source is being read.
    bool isLoading() const { return m_loader != nullptr; }
    // What reads the source from the next Next on; by default LoadTextSource.
    void setSourceReader(std::shared_ptr<const TextSourceReader> reader);

signals:
    // A source finished loading, whether it worked or not.
    void loadFinished();

protected:
    void onLoad() override;
    void onClosing() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ShowStep(qint16 step);
    void EnableNextButton();
    void GoNext();
    void cmdBack();
    void startLoad();
    void loadDone(const ImportLoad &load);
    void setBusy(bool busy);
    // Only Stop takes input while rows are written; the other controls get back the state they had.
    void setImporting(bool importing);
    // The main window's bar at the load's percent; below 0 it is put away.
    static void showLoadProgress(int percent);

    struct Paths
    {
        QString CopyName;
        QString WorkDir;
        QString CopyPath;
    } m_paths;
    qint16 m_currentStep = 0;
    qint32 m_composerId = 0;
    QString m_gridIconKey;

    HeaderBand *m_band;
    ImportSourceStep *m_source;
    ImportGridStep *m_gridStep;
    QPushButton *m_next, *m_back, *m_close, *m_help;
    QLabel *m_panel1;

    std::shared_ptr<const TextSourceReader> m_reader;
    QThread *m_loader = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancel;
};

} // namespace vl
