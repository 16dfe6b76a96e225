/*
 * Shows the account's locations and lets the user add, edit, delete or pick the current one.
 * refresh() reads the provider and draws one of four states: loading, error, empty or the list.
 * The buttons of a row lead to setCurrent(), openSheet() or confirmDelete(), which look the
 * location up again by its id, run their work in scope_ and tell the outcome by a toast. The set
 * busy_ links the first of these to the drawing: it holds the ids whose choice is still running.
 */
#include "app/screens/locations/locations_screen.h"

#include "app/design/theme/locations_metrics.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_select_card.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/add_texts.h"
#include "app/l10n/texts/business_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/delete_texts.h"
#include "app/l10n/texts/edit_texts.h"
#include "app/l10n/texts/failed_texts.h"
#include "app/l10n/texts/location_texts.h"
#include "app/l10n/texts/no_texts.h"
#include "app/providers/locations_provider.h"
#include "app/providers/terminals_provider.h"
#include "app/screens/locations/location_dialog.h"
#include "app/screens/locations/location_rights.h"
#include "app/utils/friendly_error.h"

#include <QHBoxLayout>

// Stands outside the namespace because Q_INIT_RESOURCE declares the resource's init function where
// it is used; inside merovin it would name a function of that namespace, which does not exist, and
// linking would fail.
static void initLocationsIcons()
{
    Q_INIT_RESOURCE(locations_icons);
}

namespace merovin {

namespace {

// What one row shows.
struct LocationRowView {
    QString name;
    QString subtitle;
    bool current = false;
    bool busy = false;
    LocationRights rights;
    // The defaulted comparison takes in each field, so whatever the tile draws from the location
    // or the rights belongs in this struct; otherwise two differing rows would compare equal.
    bool operator==(const LocationRowView&) const = default;
};

// Joins the address and the label, trimmed, and leaves out missing or blank ones so that no stray
// separator appears: " Harbour " and "B2" give "Harbour · B2", while " Harbour " and "  " give
// "Harbour".
QString subtitleOf(const Location& location)
{
    QStringList parts;
    for (const std::optional<QString>& part : {location.address, location.businessLocationLabel}) {
        if (part && !part->trimmed().isEmpty()) {
            parts.append(part->trimmed());
        }
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace

// The icons are registered before the first drawing, which may already need them.
LocationsScreen::LocationsScreen(LocationsProvider* locations, LocationsScreenServices services, QWidget* parent)
    : ScreenBase(parent), locations_(locations), services_(std::move(services))
{
    initLocationsIcons();
    setObjectName(QStringLiteral("locations-screen"));
    subscribe(locations, &LocationsProvider::changed);
    refreshNow();
}

// The order of the tests matters: loading comes before error, and error before empty, so an empty
// list is called empty only after a load that ended without an error.
void LocationsScreen::refresh()
{
    const ScreenTexts t(nullptr);
    const QString title = texts::businessLocations(*t);
    const int width = kLocationsMetrics.contentMaxWidth;
    // Asked anew on each refresh, so a changed role shows with the next one. The same answer
    // governs the header button and the one in the empty state.
    const bool mayAdd = locationRightsOf(services_.permitted).add;
    // Captures copies and no references to locals of refresh(), so it can be called after
    // refresh() has returned.
    const auto actions = [this, mayAdd, tip = texts::addLocation(*t)]() -> QList<QWidget*> {
        if (!mayAdd) {
            return {};
        }
        auto* add = new HeaderAddButton([this] { openSheet(std::nullopt); }, tip);
        add->setObjectName(QStringLiteral("locations-add"));
        return {add};
    };
    // Before the first load the list is empty too; hasLoaded() keeps that from being shown as "no
    // locations". A missing provider also ends here, so the code below can use locations_ without
    // a test.
    if (!locations_ || locations_->isLoading() || !locations_->hasLoaded()) {
        QWidget* loader = row(QStringLiteral("state-loading"), true, [] {
            auto* box = new QWidget;
            auto* layout = new QHBoxLayout(box);
            layout->addStretch();
            layout->addWidget(new MerovinLoader(kLocationsMetrics.loaderSize));
            layout->addStretch();
            box->setObjectName(QStringLiteral("locations-loading"));
            return box;
        });
        showSections(title, width, {loader}, actions);
        return;
    }
    if (const std::optional<QString>& error = locations_->error()) {
        QPointer<LocationsProvider> holder = locations_;
        // The error text is the row's state, so a different message counts as a change.
        QWidget* failed = row(QStringLiteral("state-error"), *error, [&] {
            auto* state = new MerovinErrorState(
                texts::somethingWentWrong(*t),
                [this, holder] {
                    if (holder) {
                        // The result is not handled here: it shows in the provider's state, which
                        // a later refresh() reads.
                        scope_.start([holder] { return holder->fetchLocations(); });
                    }
                },
                *error, QStringLiteral("locations-retry"));
            state->setObjectName(QStringLiteral("locations-error"));
            return state;
        });
        showSections(title, width, {failed}, actions);
        return;
    }
    if (locations_->locations().empty()) {
        // The add right is the row's state, because the button comes and goes with it.
        QWidget* empty = row(QStringLiteral("state-empty"), mayAdd, [&] {
            // Stays null without the right to add, and the empty state is then given no button.
            MerovinButton* add = nullptr;
            if (mayAdd) {
                add = new MerovinButton(
                    texts::addLocation(*t), [this] { openSheet(std::nullopt); }, MerovinButton::Variant::primary,
                    MerovinButtonSize::regular, MerovinIcon::filled(QStringLiteral("add")));
                add->setObjectName(QStringLiteral("locations-empty-add"));
            }
            auto* state = new MerovinEmptyState(MerovinIcon::outlined(QStringLiteral("storefront")),
                                                texts::noLocationsFound(*t), texts::addLocationsToGetStarted(*t), add);
            state->setObjectName(QStringLiteral("locations-empty"));
            return state;
        });
        showSections(title, width, {empty}, actions);
        return;
    }
    QList<QWidget*> rows;
    for (const Location& location : locations_->locations()) {
        rows.append(locationRow(location.id));
    }
    showSections(title, width, {section(QStringLiteral("locations"), title, rows)}, actions);
}

// Called from refresh() after its test of locations_, so the provider is used here without one.
// Everything the tile shows is first gathered in view, which serves both as the row's state and as
// the builder's data.
QWidget* LocationsScreen::locationRow(const QString& id)
{
    const std::optional<Location> location = locations_->locationById(id);
    LocationRowView view;
    // An id that is no longer found gives a row with an empty name and subtitle.
    view.name = location ? location->name : QString();
    view.subtitle = location ? subtitleOf(*location) : QString();
    view.current = locations_->isCurrentLocation(id);
    view.busy = busy_.contains(id);
    view.rights = locationRightsOf(services_.permitted);
    // The id and view are copied in, and the buttons get the id alone, so a press works with the
    // location as it is then and not as it was when drawn.
    return row(QStringLiteral("location-") + id, view, [this, id, view] {
        const ScreenTexts t(nullptr);
        auto* trailing = new QWidget;
        auto* layout = new QHBoxLayout(trailing);
        layout->setContentsMargins({});
        layout->setSpacing(kLocationsMetrics.trailingSpacing);
        // A row has either the badge or the pin: the current location cannot be chosen again.
        if (view.current) {
            auto* badge = new MerovinBadge(texts::current(*t), MerovinBadgeTone::brand);
            badge->setObjectName(QStringLiteral("location-current-") + id);
            layout->addWidget(badge);
        } else {
            auto* pin = new MerovinIconButton(
                MerovinIcon::outlined(QStringLiteral("push_pin")), texts::setAsCurrentLocation(*t),
                [this, id] { setCurrent(id); }, false, view.busy);
            pin->setObjectName(QStringLiteral("location-set-current-") + id);
            layout->addWidget(pin);
        }
        if (view.rights.edit) {
            auto* edit = new MerovinIconButton(MerovinIcon::outlined(QStringLiteral("edit")), texts::editLocation(*t),
                                               [this, id] { openSheet(id); });
            edit->setObjectName(QStringLiteral("location-edit-") + id);
            layout->addWidget(edit);
        }
        if (view.rights.remove) {
            auto* remove = new MerovinIconButton(
                MerovinIcon::outlined(QStringLiteral("delete")), texts::deleteLocation(*t),
                [this, id] { confirmDelete(id); }, true);
            remove->setObjectName(QStringLiteral("location-delete-") + id);
            layout->addWidget(remove);
        }

        MerovinSettingsTileData data;
        data.leading = new MerovinImageTile(std::nullopt,
                                            view.current ? MerovinIcon::filled(QStringLiteral("storefront"))
                                                         : MerovinIcon::outlined(QStringLiteral("storefront")),
                                            false, view.current);
        data.title = view.name;
        if (!view.subtitle.isEmpty()) {
            data.subtitle = view.subtitle;
        }
        data.trailing = trailing;
        data.buttonSemantics = false;
        auto* tile = new MerovinSettingsTile(data);
        tile->setObjectName(QStringLiteral("location-") + id);
        return tile;
    });
}

// Makes the location current in the background. While its id is in busy_, another press for the
// same location is ignored; other locations can still be chosen, so several ids may be in the set
// at once.
void LocationsScreen::setCurrent(const QString& id)
{
    const std::optional<Location> location = locations_ ? locations_->locationById(id) : std::nullopt;
    if (!location || busy_.contains(id)) {
        return;
    }
    // Entered before the task starts, so the refresh already draws the row as busy.
    busy_.insert(id);
    requestRefresh();
    QPointer<LocationsProvider> holder = locations_;
    // A copy, because the provider's list may change while the task waits; the final toast then
    // still has the name that was chosen.
    const Location chosen = *location;
    // Turns an exception into a readable text, so the completion below receives a failure as a
    // value.
    const auto choose = [holder, chosen]() -> QCoro::Task<std::optional<QString>> {
        if (!holder) {
            co_return std::nullopt;
        }
        try {
            // A missing label or address is sent as an empty string. All four arguments are
            // strings, so swapping two of them would still compile.
            co_await holder->setCurrentLocation(chosen.businessLocationLabel.value_or(QString()),
                                                chosen.address.value_or(QString()), chosen.id, chosen.name);
            co_return std::nullopt;
        } catch (const std::exception& error) {
            co_return friendlyErrorMessage(error);
        }
    };
    scope_.start(choose, [this, chosen](std::optional<QString> failure) {
        // Comes before the outcome is looked at, so the row is freed after a failure as well and
        // the choice can be tried again.
        busy_.remove(chosen.id);
        requestRefresh();
        const ScreenTexts t(nullptr);
        MerovinToastOptions options;
        if (failure) {
            options.tone = MerovinToastTone::error;
            showMerovinToast(this, texts::failedToSetCurrentLocation(*t, *failure), options);
            return;
        }
        options.tone = MerovinToastTone::success;
        options.durationMs = kLocationsMetrics.toastMs;
        showMerovinToast(this, texts::currentLocationSet(*t, chosen.name), options);
    });
}

// Opens the form for a new location when editedId is empty, otherwise for that one. A new location
// keeps a door count of 0 and gets no terminals action.
void LocationsScreen::openSheet(const std::optional<QString>& editedId)
{
    if (!locations_) {
        return;
    }
    LocationDialogInput input;
    if (editedId) {
        input.editing = locations_->locationById(*editedId);
        // The location may have gone since the row was drawn; without this test the form would
        // open as if for a new one.
        if (!input.editing) {
            return;
        }
        // Counted as the sheet opens.
        input.doorCount =
            services_.terminals ? static_cast<int>(services_.terminals->forLocation(*editedId).size()) : 0;
        input.openTerminals = services_.openTerminals;
    }
    // The test is run at each opening, and a service that was not supplied counts as no fiscal
    // fields.
    input.fiscalFields = services_.fiscalFields && services_.fiscalFields();
    input.loadCompanies = services_.loadCompanies;
    QPointer<LocationsProvider> holder = locations_;
    const bool editing = editedId.has_value();
    // The provider is held through a QPointer, which becomes null if the provider is destroyed
    // before the sheet is opened.
    const auto open = [this, holder, input]() { return showLocationDialog(this, holder, input); };
    scope_.start(open, [this, editing](bool saved) {
        // A cancelled sheet ends without a toast.
        if (!saved) {
            return;
        }
        const ScreenTexts t(nullptr);
        MerovinToastOptions toast;
        toast.tone = MerovinToastTone::success;
        showMerovinToast(this, editing ? texts::locationUpdatedSuccessfully(*t) : texts::locationAddedSuccessfully(*t),
                         toast);
    });
}

// Asks before deleting. The deletion runs inside the sheet's confirm action, and the toast follows
// once the sheet has completed.
void LocationsScreen::confirmDelete(const QString& id)
{
    const std::optional<Location> location = locations_ ? locations_->locationById(id) : std::nullopt;
    if (!location) {
        return;
    }
    QPointer<LocationsProvider> holder = locations_;
    // Carries the error text from the action to the completion, as the action itself can return
    // just a bool. Both hold a share, so the slot lives as long as either needs it.
    auto failure = std::make_shared<std::optional<QString>>();
    const ScreenTexts t(nullptr);
    MerovinConfirmAction action = [holder, id, failure]() -> QCoro::Task<bool> {
        try {
            if (holder) {
                co_await holder->deleteLocation(id);
            }
        } catch (const std::exception& error) {
            *failure = friendlyErrorMessage(error);
        }
        // The sheet closes either way; the outcome is told by a toast.
        co_return true;
    };
    MerovinConfirmOptions options;
    options.confirmColor = palette::color(palette::kError);
    options.confirmKey = QStringLiteral("location-delete-confirm");
    const QString label = texts::delete_(*t);
    // Uses the name as it was when delete was pressed.
    const QString message = texts::deleteLocationConfirmation(*t, location->name);
    const QString title = texts::deleteLocation(*t);
    const auto ask = [this, label, message, action, title, options]() {
        return showConfirmSheet(this, label, MerovinIcon::outlined(QStringLiteral("delete")), message, action, title,
                                options);
    };
    scope_.start(ask, [this, failure](bool confirmed) {
        if (!confirmed) {
            return;
        }
        const ScreenTexts t(nullptr);
        MerovinToastOptions toast;
        // A confirmed sheet does not yet mean a deleted location, since the action returns true
        // after an exception too. The first star reaches the optional, empty when nothing was
        // thrown; the second reaches its text.
        if (*failure) {
            toast.tone = MerovinToastTone::error;
            showMerovinToast(this, texts::failedToDeleteLocation(*t, **failure), toast);
        } else {
            toast.tone = MerovinToastTone::success;
            showMerovinToast(this, texts::locationDeletedSuccessfully(*t), toast);
        }
    });
}

} // namespace merovin
