/*
 * Shows an account's doors and cameras by location in nested widgets. The outermost holds an inner
 * navigator and replaces it when the bound account changes. Inside it, one widget lists the
 * locations or goes straight to a lone one, and a tap pushes a page with that location's content.
 * List and content both subscribe to the two holders and work out their body afresh in refresh(),
 * so neither keeps a door list as a member. The holders sit in QPointers, which turn null when the
 * holder is destroyed, and refresh() tests them before use.
 */
#include "app/screens/locations/locations_tab.h"

#include "app/design/theme/locations_metrics.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_select_card.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_tab_bar.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/camera_texts.h"
#include "app/l10n/texts/door_texts.h"
#include "app/l10n/texts/location_texts.h"
#include "app/l10n/texts/terminal_texts.h"
#include "app/models/locations_list.h"
#include "app/providers/locations_provider.h"
#include "app/providers/terminals_provider.h"
#include "app/screens/cameras/location_cameras_view.h"
#include "app/screens/desktop/desktop_inner_navigator.h"
#include "app/screens/desktop/hosted_page.h"
#include "app/screens/doors/mobile_terminals_list.h"
#include "app/widgets/doors/mobile_doors_list_body.h"
#include "app/widgets/doors/terminals_error_body.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// Stays outside the namespace because Q_INIT_RESOURCE expands to a declaration of a global
// function and does not link from within one.
static void initLocationsTabIcons()
{
    Q_INIT_RESOURCE(locations_icons);
}

namespace merovin {

namespace {

QWidget* centredLoader()
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->addStretch();
    layout->addWidget(new MerovinLoader(kLocationsMetrics.loaderSize));
    layout->addStretch();
    return box;
}

// Serves both a location with neither doors nor cameras and an account without any row to list.
QWidget* emptyDoorList()
{
    return new MobileDoorsListBody(MobileDoorsListData{});
}

} // namespace

LocationContent::LocationContent(Location location, LocationsProvider* locations, TerminalsProvider* terminals,
                                 TerminalServiceSource services, CameraSessionSource cameras, QWidget* parent)
    : ScreenBase(parent), location_(std::move(location)), locations_(locations), terminals_(terminals),
      services_(std::move(services)), cameras_(std::move(cameras))
{
    setObjectName(QStringLiteral("location-content"));
    subscribe(locations, &LocationsProvider::changed);
    subscribe(terminals, &TerminalsProvider::changed);
    refreshNow();
}

void LocationContent::refresh()
{
    // A named vector, so that `all` has something to refer to for the whole function when the
    // holder is gone.
    const std::vector<Location> none;
    const std::vector<Location>& all = locations_ ? locations_->locations() : none;
    // Takes over renames and camera changes. A location the holder no longer finds keeps its last
    // known data, and one with an empty id is not looked up at all.
    if (locations_ && !location_.id.isEmpty()) {
        if (std::optional<Location> fresh = locations_->locationById(location_.id)) {
            location_ = *fresh;
        }
    }
    // Built from all the account's locations, not just this one, since isDoorAt() is also told
    // which ids are known.
    const QSet<QString> known = locationIds(all);
    std::vector<Terminal> doors;
    if (terminals_) {
        for (const Terminal& terminal : terminals_->terminals()) {
            if (isDoorAt(terminal, location_.id, known)) {
                doors.push_back(terminal);
            }
        }
    }
    const bool cameras = location_.hasCameras();
    // Collects what the body depends on: the chosen tab, the doors, the streams and whether there
    // are cameras. On tab 0 with one door d1 "Front" and no cameras it is "0", "d1", "Front", "0".
    // Anything new that the body shows straight from location_ belongs in here too.
    QStringList view{QString::number(tab_)};
    for (const Terminal& door : doors) {
        view << door.id << door.label;
    }
    if (cameras) {
        for (const CameraStream& stream : location_.cameras->streams) {
            view << stream.id << stream.label;
        }
    }
    view << QString::number(cameras);
    // The builder captures locals such as `doors` by reference, so it may run only while this
    // refresh() is still active.
    QWidget* body = row(QStringLiteral("content"), view, [&]() -> QWidget* {
        if (doors.empty() && !cameras) {
            return emptyDoorList();
        }
        // Both missing was handled above, so exactly one kind is left here and it is shown without
        // tabs.
        if (doors.empty() || !cameras) {
            return doors.empty() ? cameraView() : doorView();
        }
        const ScreenTexts t(nullptr);
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins({});
        // The callback stores the index before it asks for a refresh, because refresh() reads tab_
        // for the view list and for the body. Nothing else writes tab_, so the choice survives a
        // spell in which one kind is missing and the tabs are not shown.
        auto* tabs = new MerovinTabBar({texts::doors(*t), texts::cameras(*t)}, {}, tab_, [this](int index) {
            tab_ = index;
            requestRefresh();
        });
        tabs->setObjectName(QStringLiteral("location-tabs"));
        const QList<QWidget*> buttons = tabs->tabs();
        // Guards the indexing below; the names are set only if the bar made one button for each of
        // the two labels.
        if (buttons.size() == 2) {
            buttons[0]->setObjectName(QStringLiteral("location-tab-doors"));
            buttons[1]->setObjectName(QStringLiteral("location-tab-cameras"));
        }
        layout->addWidget(tabs);
        layout->addWidget(tab_ == 0 ? doorView() : cameraView());
        layout->addStretch();
        return box;
    });
    showBody(body);
}

QWidget* LocationContent::doorView()
{
    return new MobileTerminalsList(location_.id, locations_, terminals_, services_);
}

// Hands over the Location itself and no holder, unlike doorView(), which is why refresh() lists
// the stream ids and labels in its view.
QWidget* LocationContent::cameraView()
{
    return new LocationCamerasView(location_, cameras_);
}

LocationsTab::LocationsTab(LocationsProvider* locations, TerminalsProvider* terminals, TerminalServiceSource services,
                           CameraSessionSource cameras, QWidget* parent)
    : ScreenBase(parent), locations_(locations), terminals_(terminals), services_(std::move(services)),
      cameras_(std::move(cameras))
{
    initLocationsTabIcons();
    setObjectName(QStringLiteral("locations-tab"));
    subscribe(locations, &LocationsProvider::changed);
    subscribe(terminals, &TerminalsProvider::changed);
    refreshNow();
}

// Picks one body, and the order of the tests matters: loading comes before the error, so a reload
// hides an earlier error, and the error comes before the list, so a failed terminals load replaces
// locations that did load.
void LocationsTab::refresh()
{
    const ScreenTexts t(nullptr);
    if (!locations_ || !terminals_ || terminals_->isLoading() || locations_->isLoading() || !locations_->hasLoaded()) {
        showBody(row(QStringLiteral("state-loading"), true, [] { return centredLoader(); }));
        return;
    }
    if (const std::optional<QString>& error = terminals_->error()) {
        showBody(row(QStringLiteral("state-error"), *error,
                     [&] { return new TerminalsErrorBody(texts::terminalsLoadFailed(*t), *error); }));
        return;
    }
    const std::vector<Location> rows =
        locationsToList(locations_->locations(), terminals_->terminals(), texts::terminalsUnknownLocation(*t));
    // Counts the account's locations as well as the rows. With two locations and doors at just one
    // there is a single row, yet the list is shown; with one location its content opens at once.
    if (rows.size() == 1 && locations_->locations().size() < 2) {
        const Location& only = rows.front();
        // The id alone makes up key and value. A rename changes neither, and LocationContent picks
        // it up through its own subscription.
        showBody(row(QStringLiteral("single-") + only.id, only.id,
                     [&] { return new LocationContent(only, locations_, terminals_, services_, cameras_); }));
        return;
    }
    if (rows.empty()) {
        showBody(row(QStringLiteral("state-empty"), true, [] { return emptyDoorList(); }));
        return;
    }
    // Three entries per row, the same fields the tile shows; a missing address counts as an empty
    // string, which keeps the entries aligned.
    QStringList view;
    for (const Location& location : rows) {
        view << location.id << location.name << location.address.value_or(QString());
    }
    showBody(row(QStringLiteral("list"), view, [this, rows] {
        QList<QWidget*> tiles;
        for (const Location& location : rows) {
            MerovinListTileData data;
            data.leading = new MerovinImageTile(std::nullopt, MerovinIcon::outlined(QStringLiteral("location_on")));
            data.title = location.name;
            const QString address = location.address.value_or(QString()).trimmed();
            // An address of blanks alone is trimmed to nothing and gives a tile without a
            // subtitle.
            if (!address.isEmpty()) {
                data.subtitle = address;
            }
            data.showChevron = true;
            // Copies the location, since the loop's reference is gone by the time of a tap.
            data.onTap = [this, location] { open(location); };
            auto* tile = new MerovinListTile(data);
            tile->setObjectName(QStringLiteral("location-") + location.id);
            tiles.append(tile);
        }
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->addWidget(new MerovinSection(MerovinSectionData{QString(), tiles, nullptr, std::nullopt, true, false}));
        layout->addStretch();
        return box;
    }));
}

// Climbs the parents to the nearest inner navigator. The page is created only once one is found,
// so without one a tap does nothing and leaves no widget without an owner.
void LocationsTab::open(const Location& location)
{
    for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* navigator = qobject_cast<DesktopInnerNavigator*>(up)) {
            MerovinPageData data;
            data.title = location.name;
            data.body = new LocationContent(location, locations_, terminals_, services_, cameras_);
            auto* page = new MerovinPage(data);
            page->setObjectName(QStringLiteral("location-page"));
            navigator->push(page);
            return;
        }
    }
}

DesktopLocationsScreen::DesktopLocationsScreen(LocationsProvider* locations, TerminalsProvider* terminals,
                                               TerminalServiceSource services, CameraSessionSource cameras,
                                               QWidget* parent)
    : QWidget(parent), locations_(locations), terminals_(terminals), services_(std::move(services)),
      cameras_(std::move(cameras))
{
    setObjectName(QStringLiteral("desktop-locations"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    if (locations != nullptr) {
        connect(locations, &LocationsProvider::changed, this, &DesktopLocationsScreen::rebuildIfAccountChanged);
    }
    // Comes after the layout is set, because the rebuild adds its widget to layout().
    rebuildIfAccountChanged();
}

void DesktopLocationsScreen::rebuildIfAccountChanged()
{
    const std::optional<QString> account = locations_ ? locations_->boundAccountId() : std::nullopt;
    // The navigator test makes the first call build even when no account is bound, where both
    // optionals are empty and so equal. Later change signals for the same account end here and
    // keep the pages that are open.
    if (navigator_ && account == account_) {
        return;
    }
    account_ = account;
    // Deleted at once, which also takes it out of the layout before the new one is added; on the
    // first call the pointer is null and delete does nothing.
    delete navigator_.data();
    // The builder captures these guarded copies instead of `this`, so it sees null rather than a
    // dangling pointer if a holder is destroyed.
    QPointer<LocationsProvider> locations = locations_;
    QPointer<TerminalsProvider> terminals = terminals_;
    auto* navigator = new DesktopInnerNavigator([locations, terminals, services = services_, cameras = cameras_] {
        return new LocationsTab(locations, terminals, services, cameras);
    });
    navigator_ = new HostedPage(texts::locations(*ScreenTexts(nullptr)), navigator, true);
    layout()->addWidget(navigator_);
}

} // namespace merovin
