#pragma once

#include <QString>
#include <QtGlobal>

namespace vl {

// Theme colours of frames, borders and headers, COLORREF values (a value with the high bit set names a
// system colour). Set once at start-up.
extern qint32 XpColor1;
extern qint32 XpColor2;
extern qint32 XpColor3;

// Picks the colours for a desktop with or without a visual style and the style's colour scheme name;
// a scheme it does not know leaves XpColor2 and XpColor3 as they were.
void ApplyXpColors(bool visualStyle, const QString &schemeName);

// This desktop has no visual-style scheme to read, so the classic colours apply.
void SetXpColors();

} // namespace vl
