#pragma once

#include <QString>
#include <QtGlobal>

namespace vl {

// The settings of vrc.cfg as the program holds them in memory, one record per section. Colours are COLORREF
// values (red in the low byte); flags are 1 (on) and 0 (off).

struct ColorSettingsRec
{
    qint32 MdiBack = 0;
    qint32 CpsBC = 0, PfrBC = 0, RecBC = 0, CusBC = 0;
    qint32 CpsFC = 0, PfrFC = 0, RecFC = 0, CusFC = 0;
    qint32 CpsLC = 0, PfrLC = 0, RecLC = 0, CusLC = 0;
    qint32 CpsHC = 0, PfrHC = 0, RecHC = 0, CusHC = 0;
    qint32 WksFC = 0, WkcFC = 0, WkcBC = 0;
};

struct ToolboxSettingsRec
{
    qint16 Position = 0; // -1 docked left, 1 docked right, 0 floating
    bool Visible = false;
    qint32 Width = 0; // twips; 0 stands for the pane's own default
};

struct DataFoldersRec
{
    QString Images;
    QString Documents;
    QString Labels;
    QString Media;
    QString Database; // full path of the catalogue file
};

struct MaintenanceSettingsRec
{
    qint32 Compact = 0;
    qint32 Backup = 0;
    qint32 CopyDb = 0;
    QString DestFolder; // ends in the folder separator
};

struct MiscSettingsRec
{
    QString FreeDB;
    qint32 Menu = 0;
    qint32 Version = 0;
    qint32 WKey = 0; // language 1..5 of the musical-key names
    qint16 WorkInBold = 0;
    QString MakerSite; // the program's home page; empty when none is known
};

struct ReportSettingsRec
{
    qint32 BackgroundColor = 0;
    QString BackgroundImage;
    qint16 HeaderFontSize = 0;
    qint16 TextFontSize = 0;
    qint32 TextFontColor = 0;
    QString TextFontType;
    QString OutputDir;
    QString MainPageTitle;
    qint32 Signature = 0;
};

struct RuntimeSettingsRec
{
    qint16 ClassCps = 0, ClassPfr = 0, ClassRec = 0, ClassCus = 0;
    qint16 ShowCps = 0, ShowPfr = 0, ShowRec = 0, ShowCus = 0;
    qint16 WorkComboIndex = -1; // remembered during one run only
    qint16 HtmlColor1 = 0, HtmlColor2 = 0;
    // Last-used folders, one per kind of file dialog.
    QString LastDirImages, LastDirDocs, LastDirLabels, LastDirMedia, LastDirList, BackImageDir, Catalog, LastDirPers,
        LastDirTextCleanup, LastDirTempImport, LastDirImageEx, LastDirWkRep, LastDirDocEx;
};

struct ProxySettingsRec
{
    qint32 Enabled = 0;
    QString Address;
    QString Port;
    QString User;
    QString Password; // kept in the desktop keyring, never in vrc.cfg
};

} // namespace vl
