#pragma once

#include <QFont>
#include <QStringList>
#include <vector>

#include "platform/host/font_queries_ahead.h"

namespace merovin {

inline const QString kGeist = QStringLiteral("Geist");
inline const QString kGeistMono = QStringLiteral("GeistMono");

// Registers the embedded Geist and Geist Mono fonts once per process; a call made while another thread
// registers them waits for it.
void ensureMerovinFonts();
// Makes the embedded fonts and the kit's icons readable as resources, once per process.
void ensureMerovinResources();

// Makes the kit's body font (Geist 14) the application's default, so that a widget laid out before its own font
// applies (a new line edit does) needs no other font. Call on the UI thread before other threads use fonts.
void useMerovinFontByDefault();

// Warms the mono family on a worker as well; called once the first frame is out, as its text does not use it.
void startWarmingMerovinMono();
// Waits for those workers: before the application object goes, which the workers' font calls need.
void waitForMerovinFonts();

// The Noto families that stand in for scripts Geist lacks.
QStringList merovinFallbackFamilies();

// A kit font: pixel size, weight (100..900), Geist or GeistMono, letter spacing in pixels, extra fallbacks
// tried before the Noto ones.
QFont merovinFont(qreal pixelSize, int weight = 400, bool mono = false, qreal letterSpacing = 0,
                  const QStringList& fallback = {});

// A kit font as the metrics name it.
struct MerovinFontSpec {
    qreal size = 14;
    int weight = 400;
    bool mono = false;
    qreal letterSpacing = 0;
};
QFont merovinFont(const MerovinFontSpec& spec);
// A named font whose size and letter spacing are shares of `scale`: text drawn in proportion to its box.
QFont merovinFont(const MerovinFontSpec& spec, qreal scale);
MerovinFontSpec scaledFontSpec(const MerovinFontSpec& spec, qreal scale);

// Registers the fonts on a worker thread, hands `ahead` (when there is one) the faces and sizes the first screens
// draw, and lays out a line in Geist there, which fills the toolkit's shared list of fallback fonts for it; the UI
// thread's first text then finds it done. `firstFaces`: faces of the first screens outside the kit's own lists.
void startLoadingMerovinFonts(FontQueriesAhead* ahead = nullptr, std::vector<MerovinFontSpec> firstFaces = {});
// The kit's faces and sizes: those the sign-in and members screens draw first (with `firstFaces` after the kit's),
// then the rest of the type scale.
std::vector<FontQuery> merovinFontQueries(const std::vector<MerovinFontSpec>& firstFaces = {});

// The kit's type scale: a text's font names its role, not its size. A size, weight or spacing outside the scale
// is a MerovinFontSpec named for its use in the design layer: in the family's metrics in app/design/theme, or
// in merovin_font_specs.h.
enum class MerovinFontRole {
    caption,       // 12, regular: hints, footers, table detail
    captionStrong, // 12, semibold: badges, small labels
    captionBold,   // 12, bold
    label,         // 13, regular: secondary lines, field labels
    labelStrong,   // 13, semibold
    body,          // 14, regular: most text
    bodyMedium,    // 14, medium
    bodyStrong,    // 14, semibold: row titles, buttons
    bodyBold,      // 14, bold
    lead,          // 15, regular
    leadStrong,    // 15, semibold
    subtitle,      // 16, semibold
    subtitleBold,  // 16, bold: card and sheet headings
    title,         // 18, bold: section and dialog titles
    heading,       // 20, bold
    headline,      // 22, bold: page titles
    display,       // 24, bold: figures and hero numbers
};

// The size and weight of a role, in Geist (`mono` picks Geist Mono at the same size and weight).
MerovinFontSpec merovinFontSpec(MerovinFontRole role, bool mono = false);
QFont merovinFont(MerovinFontRole role, bool mono = false);

} // namespace merovin
