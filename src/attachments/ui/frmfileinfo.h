#pragma once

#include "core/ui/placeddialog.h"
#include "winutil/cfileinfo.h"
#include "winutil/cfileversioninfo.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QWidget;

namespace vl {

// What the file system and a program file's version block say about one file. It only shows: the
// attribute boxes change nothing.
class frmFileInfo : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmFileInfo(QWidget *owner = nullptr);

    QString UserFile;

protected:
    void onLoad() override;

private:
    void fill();
    void showVersionEntry();

    QTabWidget *m_tabs;
    QWidget *m_general;
    QWidget *m_version;
    QLabel *m_icon;
    QLineEdit *m_name;
    QLineEdit *m_type, *m_location, *m_size, *m_compSize, *m_created, *m_modified, *m_accessed, *m_dosName, *m_dosPath;
    std::array<QCheckBox *, 6> m_attrs{};
    QLineEdit *m_fileVer, *m_description, *m_copyright, *m_verValue;
    QListWidget *m_verList;
    CFileInfo m_info;
    CFileVersionInfo m_versionInfo;
};

} // namespace vl
