#pragma once

#include <QString>

namespace merovin {

// One address found by the geocoder.
struct PlaceSuggestion {
    QString label;
    double latitude = 0;
    double longitude = 0;
    bool operator==(const PlaceSuggestion&) const = default;
};

} // namespace merovin
