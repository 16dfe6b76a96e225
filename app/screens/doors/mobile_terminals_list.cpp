/*
 * Lists the doors of a location and runs the opening of a door. Changes of the providers, the live
 * statuses and the set of doors being opened all lead to refresh, which shows a loading row, an
 * error row or the doors. Each row carries a comparable value, so a refresh that finds nothing new
 * keeps the widgets already shown. Opening goes from a door's button through open into a
 * confirmation flow, which reports its progress back through markOpening.
 */
#include "app/screens/doors/mobile_terminals_list.h"

#include "app/design/theme/terminals_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/door_texts.h"
#include "app/l10n/texts/terminal_texts.h"
#include "app/models/locations_list.h"
#include "app/providers/controller_status_holder.h"
#include "app/providers/locations_provider.h"
#include "app/providers/terminals_provider.h"
#include "app/widgets/doors/mobile_doors_list_body.h"
#include "app/widgets/doors/terminals_error_body.h"

#include <QEvent>
#include <QHBoxLayout>

namespace merovin {

namespace {

// What the list shows, compared between refreshes.
struct DoorsView {
    // Flat text lists: six entries per door here and three per controller in the statuses, so
    // comparing two views is plain list equality.
    QStringList doors;
    QStringList statuses;
    QStringList opening;
    // Counts steps of 15 seconds, not minutes; see where refresh sets it.
    qint64 minute = 0;
    bool mayOpen = true;
    bool operator==(const DoorsView&) const = default;
};

// An id that occurs twice keeps the name of its last location, as insert replaces the earlier
// value.
QMap<QString, QString> namesOf(const std::vector<Location>& locations)
{
    QMap<QString, QString> names;
    for (const Location& location : locations) {
        names.insert(location.id, location.name);
    }
    return names;
}

} // namespace

MobileTerminalsList::MobileTerminalsList(QString locationId, LocationsProvider* locations, TerminalsProvider* terminals,
                                         TerminalServiceSource services, QWidget* parent)
    : ScreenBase(parent), locationId_(std::move(locationId)), locations_(locations), terminals_(terminals),
      services_(std::move(services)),
      statuses_(new FinalHolder<ControllerStatusHolder>([this] { return service(); }, this))
{
    setObjectName(QStringLiteral("mobile-terminals-list"));
    subscribe(locations, &LocationsProvider::changed);
    subscribe(terminals, &TerminalsProvider::changed);
    subscribe(statuses_, &ControllerStatusHolder::changed);
    timer_ = Clock::instance().repeating(kTerminalsMetrics.doorsStatusMs, [this] { reloadStatus(); });
    refreshNow();
    // Loads the statuses at once; otherwise the first ones would come only when the timer first
    // fires.
    reloadStatus();
}

std::shared_ptr<TerminalService> MobileTerminalsList::service()
{
    // Asked at each use: made before the list has a parent, it would carry no session.
    return services_ ? services_() : terminalServiceOf(this);
}

bool MobileTerminalsList::event(QEvent* event)
{
    // Built before it is placed, the list knows the login's rights only once it has a parent.
    if (event->type() == QEvent::ParentChange) {
        requestRefresh();
    }
    return ScreenBase::event(event);
}

void MobileTerminalsList::reloadStatus()
{
    statuses_->reload();
}

// The states are tried in order: loading, error, doors. A terminals provider that is already
// destroyed counts as loading, because the guarded pointer is then null.
void MobileTerminalsList::refresh()
{
    const ScreenTexts t(nullptr);
    if (!terminals_ || terminals_->isLoading()) {
        showBody(row(QStringLiteral("state-loading"), true, [] {
            auto* box = new QWidget;
            auto* layout = new QHBoxLayout(box);
            layout->addStretch();
            layout->addWidget(new MerovinLoader(kTerminalsMetrics.tileIconSize));
            layout->addStretch();
            box->setObjectName(QStringLiteral("doors-loading"));
            return box;
        }));
        return;
    }
    if (const std::optional<QString>& error = terminals_->error()) {
        // The error text is the row's value, so a different message builds a new body while a
        // repeated one keeps it.
        showBody(row(QStringLiteral("state-error"), *error,
                     [&] { return new TerminalsErrorBody(texts::terminalsLoadFailed(*t), *error); }));
        return;
    }
    // An empty list that lives as long as this call, for the reference below to bind to when the
    // locations provider is gone.
    const std::vector<Location> noLocations;
    const std::vector<Location>& all = locations_ ? locations_->locations() : noLocations;
    const QMap<QString, QString> names = namesOf(all);
    const QSet<QString> known = locationIds(all);
    MobileDoorsListData data;
    data.locationNames = names;
    // Stands in until a first set of statuses has been loaded; the doors are then listed without
    // any live status.
    const ControllerStatuses none;
    const ControllerStatuses& statuses = statuses_->value() ? *statuses_->value() : none;
    data.statuses = statuses;
    data.opening = opening_;
    data.nowMs = Clock::instance().nowMs();
    DoorsView view;
    for (const Terminal& terminal : terminals_->terminals()) {
        if (isDoorAt(terminal, locationId_, known)) {
            data.doors.push_back(terminal);
            // A door field that the body shows has to be added here too, or a change of it alone
            // would leave the old row in place. A door without a last-seen time is entered as -1,
            // which keeps it apart from a time of 0.
            view.doors << terminal.id << terminal.label << terminal.locationId << terminal.serialNumber
                       << QString::number(terminal.doorNumber) << QString::number(terminal.lastSeenAt.value_or(-1));
        }
    }
    // Covers the statuses of all controllers, not just those of the doors listed, so a change
    // elsewhere also makes the view differ.
    for (auto it = statuses.cbegin(); it != statuses.cend(); ++it) {
        view.statuses << it.key() << QString::number(it->online) << QString::number(it->lastSeenAt.value_or(-1));
    }
    view.opening = QStringList(opening_.cbegin(), opening_.cend());
    // A set has no fixed order. Sorted, the same doors compare equal however the set hands them
    // out.
    view.opening.sort();
    // Lets a refresh rebuild the body as time passes even if no door has changed: 59,999 ms gives
    // 3 and 60,000 ms gives 4, while two refreshes within one step compare equal.
    view.minute = data.nowMs / 15'000;
    // A login whose role may not open doors is offered no open button.
    view.mayOpen = mayOpenDoors(this);
    if (view.mayOpen) {
        // The callback outlives this call, so it holds its own copies of the names and of the text
        // for an unknown location.
        data.onOpen = [this, names, unknown = texts::terminalsUnknownLocation(*t)](const Terminal& door) {
            open(door, names.value(door.locationId, unknown));
        };
    }
    // The list's pull to refresh: the statuses now, as well as on the timer.
    QWidget* again = row(QStringLiteral("refresh"), true, [this, &t] {
        auto* line = new QWidget;
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(QMargins());
        layout->addStretch();
        auto* button = new MerovinIconButton(MerovinIcon::outlined(QStringLiteral("refresh")), texts::refresh(*t),
                                             [this] { reloadStatus(); });
        button->setObjectName(QStringLiteral("doors-refresh"));
        layout->addWidget(button);
        return line;
    });
    QWidget* doors = row(QStringLiteral("doors"), view, [&] { return new MobileDoorsListBody(data); });
    showBody(box(QStringLiteral("doors-column"), Qt::Vertical, {again, doors}));
}

// Marking a door twice or clearing one that is not marked leaves the set as it is. The refresh
// carries the change into the view's list of doors being opened.
void MobileTerminalsList::markOpening(const QString& id, bool opening)
{
    if (opening) {
        opening_.insert(id);
    } else {
        opening_.remove(id);
    }
    requestRefresh();
}

void MobileTerminalsList::open(const Terminal& door, const QString& locationName)
{
    // A door whose opening is still running is not started again; other doors are unaffected, as
    // the set is kept by id.
    if (opening_.contains(door.id)) {
        return;
    }
    // The flow keeps a share of this service, so it stays alive until the flow ends, even if the
    // list goes first.
    std::shared_ptr<TerminalService> terminals = service();
    QPointer<MobileTerminalsList> self(this);
    // The flow may call this after the list is destroyed; the guarded pointer turns such a call
    // into nothing.
    const auto marked = [self, id = door.id](bool opening) {
        if (self) {
            self->markOpening(id, opening);
        }
    };
    if (MerovinDesktopScope::of(this)) {
        const auto flow = [self, terminals, marked, door]() {
            return confirmAndOpenDoor(QPointer<QWidget>(self.data()), terminals, marked, door);
        };
        // On the desktop the statuses are reloaded however the flow ends, and no outcome is shown
        // from here.
        scope_.start(flow, [this] { reloadStatus(); });
        return;
    }
    const auto flow = [self, terminals, marked, door, locationName]() {
        return confirmCompactOpen(QPointer<QWidget>(self.data()), terminals, marked, door, locationName);
    };
    // In the compact layout an empty outcome ends the matter silently. Otherwise the outcome is
    // shown, and only a failure reloads the statuses.
    scope_.start(flow, [this, door](std::optional<DoorOpenOutcome> outcome) {
        if (!outcome) {
            return;
        }
        showOutcome(door, *outcome);
        if (!outcome->ok) {
            reloadStatus();
        }
    });
}

// Success names the door by its label. Failure shows the outcome's own message and adds an OK
// action, with its own duration and key.
void MobileTerminalsList::showOutcome(const Terminal& door, const DoorOpenOutcome& outcome)
{
    const ScreenTexts t(nullptr);
    const TerminalsMetrics& m = kTerminalsMetrics;
    MerovinToastOptions options;
    options.dismissible = false;
    if (outcome.ok) {
        options.tone = MerovinToastTone::success;
        options.background = QColor::fromRgba(m.online);
        options.durationMs = m.sentSnackMs;
        options.key = QStringLiteral("door-open-sent");
        showMerovinToast(this, texts::doorOpenSent(*t, door.label), options);
        return;
    }
    options.tone = MerovinToastTone::error;
    options.background = QColor::fromRgba(m.failed);
    options.durationMs = m.failedSnackMs;
    options.actionLabel = texts::ok(*t);
    options.key = QStringLiteral("door-open-failed");
    showMerovinToast(this, outcome.message, options);
}

} // namespace merovin
