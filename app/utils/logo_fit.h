#pragma once

#include "app/models/logo_forms.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace merovin {

// The logo treatment to use and, for "onecolor", its ink colour.
struct LogoTreatmentChoice {
    std::optional<QString> color;
    QString treatment;

    bool operator==(const LogoTreatmentChoice&) const = default;
};

// "original", then "transparent" with a transparent file, then "onecolor" with one or for an authored logo.
QStringList logoOptionsFor(const LogoForms& forms);
// The treatment that reads best on `background` ("#RRGGBB", the hash optional).
LogoTreatmentChoice recommendLogoTreatment(const LogoForms& forms, const std::optional<QString>& background);
// The share of the logo's ink (by its 32-bin luminance histogram) that contrasts 3:1 with `background`;
// 0 without an analysis or a readable background.
double inkReadsShare(const std::optional<LogoInk>& ink, const std::optional<QString>& background);
// The ink of a one-colour logo: its coloured plate when that reads on the background (#141A21 when none
// parses), else white or #111111, whichever contrasts more.
QString oneColourFor(const LogoForms& forms, const std::optional<QString>& background);

} // namespace merovin
