/*
 * Builds the settings for a generated catalogue's web site from two paths: the catalogue's own
 * folder fixes the data folders, while the site goes to outputDir.
 */
#include "websiteenv.h"

#include <QDir>
#include <QFileInfo>

namespace vl::bench {

WebSiteEnvironment generatedSiteEnvironment(const QString &catalogue, const QString &outputDir)
{
    // Absolute, so a relative catalogue path still gives full folder names: /data/x.vlb yields
    // /data/Velloran_Images.
    const QString home = QFileInfo(catalogue).absolutePath();
    WebSiteEnvironment env;
    env.settings.BackgroundColor = 0xFFFFFF;
    env.settings.HeaderFontSize = 18;
    env.settings.TextFontSize = 10;
    env.settings.TextFontType = QStringLiteral("Verdana");
    env.settings.OutputDir = QDir(outputDir).absolutePath();
    env.settings.MainPageTitle = QStringLiteral("My collection");
    env.folders.Images = home + QStringLiteral("/Velloran_Images");
    env.folders.Documents = home + QStringLiteral("/Velloran_Docs");
    env.folders.Labels = home + QStringLiteral("/Velloran_Labels");
    env.folders.Database = QFileInfo(catalogue).absoluteFilePath();
    env.keptFolders = {home, QDir::homePath(), env.folders.Images, env.folders.Documents, env.folders.Labels};
    return env;
}

} // namespace vl::bench
