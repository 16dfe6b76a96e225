#pragma once

#include <QCoroTask>
#include <optional>
#include <utility>

namespace merovin {

class GeolocationSource;

// The current position for the wizard's location steps; none on a refusal or any failure.
class WizardLocationService {
public:
    explicit WizardLocationService(GeolocationSource& location) : location_(location) {}

    // Asks for the permission once when it is denied (not when denied forever).
    QCoro::Task<std::optional<std::pair<double, double>>> currentLatLng();

private:
    GeolocationSource& location_;
};

} // namespace merovin
