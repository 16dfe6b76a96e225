#pragma once

#include <QFont>
#include <QStringList>

namespace merovin {

inline const QString kGeist = QStringLiteral("Geist");
inline const QString kGeistMono = QStringLiteral("GeistMono");

// Registers the embedded Geist and Geist Mono fonts once per process; a call made while another thread
// registers them waits for it.
void ensureMerovinFonts();

// Registers the fonts on a worker thread and lays out a line in each family there, which fills the toolkit's
// shared list of fallback fonts for them; the UI thread's first text then finds both done.
void startLoadingMerovinFonts();
// Waits for that worker: before the application object goes, which the worker's font calls need.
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

} // namespace merovin
