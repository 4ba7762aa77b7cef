#pragma once

#include "html/websitebuilder.h"

#include <QString>

namespace vl::bench {

// The web site settings of a catalogue made by vlgencat: its data folders beside it (Velloran_Images,
// Velloran_Docs, Velloran_Labels), the default report settings, the site in outputDir.
WebSiteEnvironment generatedSiteEnvironment(const QString &catalogue, const QString &outputDir);

} // namespace vl::bench
