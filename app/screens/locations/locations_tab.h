#pragma once

#include "app/models/location.h"
#include "app/providers/cameras/camera_session.h"
#include "app/screens/screen_base.h"
#include "app/widgets/doors/door_opening.h"

#include <QPointer>

namespace merovin {

class LocationsProvider;
class TerminalsProvider;

// One location's doors and cameras: both as tabs, one alone, or the empty door list.
class LocationContent : public ScreenBase {
    Q_OBJECT
public:
    LocationContent(Location location, LocationsProvider* locations, TerminalsProvider* terminals,
                    TerminalServiceSource services = {}, CameraSessionSource cameras = {}, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    // The location's doors list.
    QWidget* doorView();
    QWidget* cameraView();

    Location location_;
    QPointer<LocationsProvider> locations_;
    QPointer<TerminalsProvider> terminals_;
    TerminalServiceSource services_;
    CameraSessionSource cameras_;
    int tab_ = 0;
};

// The compact doors tab: the locations with doors or cameras (and the doors of no known location), a lone
// one opened at once; a row opens its location page in the nearest inner navigator.
class LocationsTab : public ScreenBase {
    Q_OBJECT
public:
    LocationsTab(LocationsProvider* locations, TerminalsProvider* terminals, TerminalServiceSource services = {},
                 CameraSessionSource cameras = {}, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    void open(const Location& location);

    QPointer<LocationsProvider> locations_;
    QPointer<TerminalsProvider> terminals_;
    TerminalServiceSource services_;
    CameraSessionSource cameras_;
};

// The desktop doors page: the tab in an inner navigator, started again when the account changes.
class DesktopLocationsScreen : public QWidget {
    Q_OBJECT
public:
    // `services` makes the terminal service for the doors' statuses and open commands, `cameras` the session
    // the cameras are reached with; none: they are not reached.
    DesktopLocationsScreen(LocationsProvider* locations, TerminalsProvider* terminals,
                           TerminalServiceSource services = {}, CameraSessionSource cameras = {},
                           QWidget* parent = nullptr);

private:
    void rebuildIfAccountChanged();

    QPointer<LocationsProvider> locations_;
    QPointer<TerminalsProvider> terminals_;
    TerminalServiceSource services_;
    CameraSessionSource cameras_;
    std::optional<QString> account_;
    QPointer<QWidget> navigator_;
};

} // namespace merovin
