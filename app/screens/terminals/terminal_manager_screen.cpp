/*
 * Lists the registered terminals together with controllers that were discovered, and lets the user
 * add, edit, remove and open them. Terminals and location names come from two providers,
 * discovered devices and live statuses from two holders that share one service; a change in any of
 * these leads to refresh(), which picks one of four states to show. Changes to the registry go
 * through run(), which allows one at a time by means of busy_ and reloads devices and statuses
 * after success. Sheets, changes and door openings run as tasks in scope_.
 */
#include "app/screens/terminals/terminal_manager_screen.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/terminals_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_select_card.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/delete_texts.h"
#include "app/l10n/texts/door_texts.h"
#include "app/l10n/texts/edit_texts.h"
#include "app/l10n/texts/terminal_texts.h"
#include "app/models/terminal_registry_rules.h"
#include "app/providers/controller_status_holder.h"
#include "app/providers/locations_provider.h"
#include "app/providers/terminal_registry_holder.h"
#include "app/providers/terminals_provider.h"
#include "app/screens/locations/location_rights.h"
#include "app/utils/friendly_error.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace merovin {

namespace {

// Separates a serial the reading does not name from one reported offline; value() alone would give
// a default status for the former.
std::optional<ControllerStatus> statusOf(const ControllerStatuses& statuses, const QString& serial)
{
    return statuses.contains(serial) ? std::optional(statuses.value(serial)) : std::nullopt;
}

MerovinIcon registryIcon(TerminalKind kind)
{
    switch (kind) {
    case TerminalKind::vtap:
        return MerovinIcon::outlined(QStringLiteral("credit_card"));
    case TerminalKind::zkteco:
        return MerovinIcon::outlined(QStringLiteral("door_front"));
    // Leaves the switch for the question mark below. There is no default case, so a compiler can
    // warn when a new kind is not handled here.
    case TerminalKind::unknown:
        break;
    }
    return MerovinIcon::outlined(QStringLiteral("help_outline"));
}

// What one terminal row shows.
struct TerminalRowView {
    QString label;
    // Door and location, for example "Door 2 · Lobby" with English texts.
    QString subtitle;
    QString controller;
    // True when spansLocations() says so for this terminal among all registered ones; the row then
    // gets an extra line.
    bool spans = false;
    // Empty means there is no live reading to show, which is different from false.
    std::optional<bool> online;
    bool busy = false;
    LocationRights rights;
    // row() compares views through this operator. Anything drawn that can change belongs in this
    // struct, or the row keeps showing the old state.
    bool operator==(const TerminalRowView&) const = default;
};

// The equal stretches on both sides keep the loader in the middle at any width.
QWidget* centredLoader()
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->addStretch();
    layout->addWidget(new MerovinLoader(kTerminalsMetrics.loaderSize));
    layout->addStretch();
    box->setObjectName(QStringLiteral("terminal-registry-loading"));
    return box;
}

} // namespace

// Subscriptions come first so that no change is missed, then a first draw from what the providers
// already hold, then the two reads. Both holders get their service through service() and so work
// on the same instance.
TerminalManagerScreen::TerminalManagerScreen(LocationsProvider* locations, TerminalsProvider* terminals,
                                             TerminalServiceSource services,
                                             std::function<bool(const QString& permission)> permitted, QWidget* parent)
    : ScreenBase(parent), locations_(locations), terminals_(terminals), services_(std::move(services)),
      permitted_(std::move(permitted)),
      registry_(new FinalHolder<TerminalRegistryHolder>([this] { return service(); }, this)),
      statuses_(new FinalHolder<ControllerStatusHolder>([this] { return service(); }, this))
{
    initDoorsIcons();
    setObjectName(QStringLiteral("terminal-manager"));
    subscribe(locations, &LocationsProvider::changed);
    subscribe(terminals, &TerminalsProvider::changed);
    subscribe(registry_, &TerminalRegistryHolder::changed);
    subscribe(statuses_, &ControllerStatusHolder::changed);
    refreshNow();
    loadDiscovered();
    loadStatus();
    // Only the live status is polled. Discovered devices are read at the start and after a
    // successful change, not on this timer.
    timer_ = Clock::instance().repeating(kTerminalsMetrics.managerStatusMs, [this] { loadStatus(); });
}

// Takes the service from the given source or, without one, from the surroundings of this widget,
// and keeps it for later calls.
std::shared_ptr<TerminalService> TerminalManagerScreen::service()
{
    if (!service_) {
        service_ = services_ ? services_() : terminalServiceOf(this);
    }
    return service_;
}

// The empty fallback is static because a reference is returned; a local one would be gone on
// return.
const ControllerStatuses& TerminalManagerScreen::statuses() const
{
    static const ControllerStatuses none;
    // A failed load shows no live state.
    return statuses_->value() && !statuses_->failure() ? *statuses_->value() : none;
}

// As with statuses(), a failed load hides devices found earlier. The list then looks empty, and
// refresh() simply leaves the section out.
const std::vector<DiscoveredDevice>& TerminalManagerScreen::discovered() const
{
    static const std::vector<DiscoveredDevice> none;
    return registry_->value() && !registry_->failure() ? *registry_->value() : none;
}

void TerminalManagerScreen::loadStatus()
{
    statuses_->reload();
}

void TerminalManagerScreen::loadDiscovered()
{
    registry_->reload();
}

// Every change of busy_ asks for a refresh, since row buttons and the header button depend on it.
void TerminalManagerScreen::setBusy(bool busy)
{
    busy_ = busy;
    requestRefresh();
}

// Carries out one change to the registry. The task yields an error message for the user, or
// nothing on success. A call made while another change or a door opening is running is dropped
// without a message, so callers must not count on the change taking place.
void TerminalManagerScreen::run(std::function<QCoro::Task<std::optional<QString>>(TerminalRegistryHolder&)> change)
{
    if (busy_) {
        return;
    }
    setBusy(true);
    // The registry is the screen's child: it outlives the screen's tasks.
    const auto work = [registry = registry_, change]() { return change(*registry); };
    scope_.start(work, [this](std::optional<QString> failure) {
        // Released before the outcome is examined, so the buttons come back after a failure as
        // well.
        setBusy(false);
        if (failure) {
            MerovinToastOptions options;
            options.tone = MerovinToastTone::error;
            showMerovinToast(this, *failure, options);
            return;
        }
        // Reached only on success: registering a device can alter both the discovered list and the
        // statuses worth showing. After a failure the lists stay as they are.
        loadDiscovered();
        loadStatus();
    });
}

QList<TerminalLocationOption> TerminalManagerScreen::locationOptions() const
{
    QList<TerminalLocationOption> options;
    // Without a provider the list is empty, and the editor then starts with no location chosen.
    if (locations_) {
        for (const Location& location : locations_->locations()) {
            options.append({location.id, location.name});
        }
    }
    return options;
}

// Called without a device from the header button and with one from a discovered row, which
// prefills the editor.
void TerminalManagerScreen::add(std::optional<DiscoveredDevice> device)
{
    if (busy_) {
        return;
    }
    const QList<TerminalLocationOption> options = locationOptions();
    // busy_ is not raised while the editor is open; run() raises it once there is a draft to
    // store.
    const auto ask = [this, options, device]() { return showTerminalEditor(this, options, std::nullopt, device); };
    scope_.start(ask, [this](std::optional<TerminalDraft> draft) {
        if (!draft) {
            return;
        }
        const TerminalDraft chosen = *draft;
        run([chosen](TerminalRegistryHolder& registry) { return registry.create(chosen); });
    });
}

void TerminalManagerScreen::edit(const Terminal& terminal)
{
    if (busy_) {
        return;
    }
    const QList<TerminalLocationOption> options = locationOptions();
    const auto ask = [this, options, terminal]() { return showTerminalEditor(this, options, terminal, std::nullopt); };
    // The id is copied because the terminal is only a reference here, and the draft arrives long
    // after this method has returned.
    scope_.start(ask, [this, id = terminal.id](std::optional<TerminalDraft> draft) {
        if (!draft) {
            return;
        }
        const TerminalDraft chosen = *draft;
        // Only name and location are sent. Kind, serial and door identify the terminal and cannot
        // be changed in the editor.
        run([id, chosen](TerminalRegistryHolder& registry) {
            return registry.update(id, chosen.label, chosen.locationId);
        });
    });
}

void TerminalManagerScreen::remove(const Terminal& terminal)
{
    if (busy_) {
        return;
    }
    const ScreenTexts t(nullptr);
    MerovinConfirmOptions options;
    options.confirmColor = QColor::fromRgba(kTerminalsMetrics.failed);
    options.confirmKey = QStringLiteral("terminal-remove-confirm");
    // The name stands above the explanation, separated by a blank line, so the user sees which
    // terminal is meant.
    const QString message = terminal.label + QStringLiteral("\n\n") + texts::terminalRemoveBody(*t);
    // The texts are copied into strings now, because t ends with this method while the sheet is
    // still to be shown.
    const QString label = texts::delete_(*t);
    const QString title = texts::terminalRemoveTitle(*t);
    // The sheet's own action does nothing but report success. The removal starts in the callback
    // below through run(), where it gets the same busy handling and reloads as the other changes.
    const auto ask = [this, label, message, title, options]() {
        return showConfirmSheet(
            this, label, MerovinIcon::outlined(QStringLiteral("delete")), message,
            []() -> QCoro::Task<bool> { co_return true; }, title, options);
    };
    scope_.start(ask, [this, id = terminal.id](bool confirmed) {
        if (!confirmed) {
            return;
        }
        run([id](TerminalRegistryHolder& registry) { return registry.remove(id); });
    });
}

// Does not use run(), because the flow asks for confirmation first and reports its busy phases
// itself through the callback.
void TerminalManagerScreen::open(const Terminal& terminal)
{
    if (busy_) {
        return;
    }
    std::shared_ptr<TerminalService> terminals = service();
    QPointer<TerminalManagerScreen> self(this);
    // The QPointer is checked on each report, so one that arrives after the screen has been
    // deleted is ignored.
    const auto busy = [self](bool on) {
        if (self) {
            self->setBusy(on);
        }
    };
    const auto flow = [self, terminals, busy, terminal]() {
        return confirmAndOpenDoor(QPointer<QWidget>(self.data()), terminals, busy, terminal);
    };
    // The status is read again however the flow ended; the callback gets no result to tell an
    // opening from a cancelled one.
    scope_.start(flow, [this] { loadStatus(); });
}

// Works in two steps: everything that can change is first collected in a TerminalRowView, and the
// builder then draws from that view. The names map leads from location id to location name.
QWidget* TerminalManagerScreen::terminalRow(const Terminal& terminal, const QMap<QString, QString>& names)
{
    const ScreenTexts t(nullptr);
    const std::optional<ControllerStatus> status = statusOf(statuses(), terminal.serialNumber);
    TerminalRowView view;
    view.label = terminal.label;
    view.subtitle = texts::door(*t) + QLatin1Char(' ') + QString::number(terminal.doorNumber) + QStringLiteral(" · ") +
                    names.value(terminal.locationId, texts::terminalsUnknownLocation(*t));
    // Model and serial are joined, followed by the readers if there is a summary: "M1 · S1"
    // without one, "M1 · S1 · R" when the summary is "R".
    QStringList controller{controllerModel(terminal, status), terminal.serialNumber};
    if (const std::optional<QString> readers =
            readerSummary(terminal, status, texts::terminalReaderIn(*t), texts::terminalReaderOut(*t))) {
        controller << *readers;
    }
    view.controller = controller.join(QStringLiteral(" · "));
    view.spans = terminals_ && spansLocations(terminal, terminals_->terminals());
    // Only the live reading counts here; without one the row says nothing about the connection
    // instead of falling back on the record.
    if (terminal.kind == TerminalKind::zkteco && status) {
        view.online = status->online;
    }
    view.busy = busy_;
    view.rights = locationRightsOf(permitted_);
    // The builder captures copies because the button handlers inside it stay with the widgets,
    // while terminal refers to an entry in the provider's list that may be replaced.
    return row(QStringLiteral("terminal-") + terminal.id, view, [this, view, terminal] {
        const ScreenTexts t(nullptr);
        const TerminalsMetrics& m = kTerminalsMetrics;
        const QString id = terminal.id;
        auto* trailing = new QWidget;
        auto* layout = new QHBoxLayout(trailing);
        layout->setContentsMargins(QMargins());
        layout->setSpacing(m.trailingSpacing);
        // Tests whether a reading exists, not whether the terminal is online. The value itself is
        // read with *view.online below, so an offline controller gets a pill too.
        if (view.online) {
            QWidget* pill =
                MerovinTrailing::status(QColor::fromRgba(*view.online ? m.online : m.offline), false,
                                        *view.online ? texts::terminalOnline(*t) : texts::terminalOffline(*t));
            pill->setObjectName(QStringLiteral("terminal-status-") + id);
            layout->addWidget(pill);
        }
        // Needs a controller and the right to open doors. This right is separate from manageDoors,
        // so a user may see this button without the two below.
        if (terminal.kind == TerminalKind::zkteco && view.rights.openDoors) {
            auto* openButton = new MerovinButton(
                texts::terminalOpenAction(*t),
                view.busy ? std::function<void()>() : [this, terminal] { open(terminal); },
                MerovinButton::Variant::secondary, MerovinButtonSize::small,
                MerovinIcon::outlined(QStringLiteral("lock_open")));
            openButton->setObjectName(QStringLiteral("terminal-open-") + id);
            layout->addWidget(openButton);
        }
        // While busy the handlers are empty functions. busy is part of the view, so the row is
        // rebuilt with working handlers when the change ends.
        if (view.rights.manageDoors) {
            auto* editButton = new MerovinIconButton(
                MerovinIcon::outlined(QStringLiteral("edit")), texts::edit(*t),
                view.busy ? std::function<void()>() : [this, terminal] { edit(terminal); });
            editButton->setObjectName(QStringLiteral("terminal-edit-") + id);
            layout->addWidget(editButton);
            auto* removeButton = new MerovinIconButton(
                MerovinIcon::outlined(QStringLiteral("delete")), texts::delete_(*t),
                view.busy ? std::function<void()>() : [this, terminal] { remove(terminal); }, true);
            removeButton->setObjectName(QStringLiteral("terminal-remove-") + id);
            layout->addWidget(removeButton);
        }

        auto* lines = new QWidget;
        auto* column = new QVBoxLayout(lines);
        column->setContentsMargins(QMargins());
        column->setSpacing(0);
        auto* controllerLine = new MerovinText(view.controller, merovinFont(MerovinFontRole::caption),
                                               QColor::fromRgba(m.controllerLine), 1);
        controllerLine->setObjectName(QStringLiteral("terminal-controller-") + id);
        column->addWidget(controllerLine);
        // Added only when needed, so other rows keep a single line here.
        if (view.spans) {
            auto* spans = new MerovinText(texts::terminalSpansLocations(*t), merovinFont(MerovinFontRole::caption),
                                          QColor::fromRgba(m.spans), 0);
            spans->setObjectName(QStringLiteral("terminal-spans-") + id);
            column->addWidget(spans);
        }
        MerovinSettingsTileData data;
        data.leading = new MerovinImageTile(std::nullopt, registryIcon(terminal.kind));
        data.title = view.label;
        data.subtitle = view.subtitle;
        data.content = lines;
        data.trailing = trailing;
        data.buttonSemantics = false;
        auto* tile = new MerovinSettingsTile(data);
        tile->setObjectName(QStringLiteral("terminal-") + id);
        return tile;
    });
}

// The row is identified by serial, as a discovered device has no terminal id yet.
QWidget* TerminalManagerScreen::discoveredRow(const DiscoveredDevice& device)
{
    const bool mayRegister = locationRightsOf(permitted_).manageDoors;
    // Lists what the row depends on, with flags as digits: a device "S1" without a model, not busy
    // and with the right to register, gives "S1", "", "0", "1".
    const QStringList view{device.serialNumber, device.model.value_or(QString()), QString::number(busy_),
                           QString::number(mayRegister)};
    return row(QStringLiteral("discovered-") + device.serialNumber, view, [this, device, mayRegister] {
        const ScreenTexts t(nullptr);
        MerovinSettingsTileData data;
        data.leading = new MerovinImageTile(std::nullopt, MerovinIcon::outlined(QStringLiteral("memory")));
        // Without a model the serial serves as the title and appears again in the subtitle.
        data.title = device.model.value_or(device.serialNumber);
        data.subtitle = device.serialNumber + QStringLiteral(" · ") + texts::terminalDiscoveredSubtitle(*t);
        // Users without the right still see the device, but without the button.
        if (mayRegister) {
            data.trailing = MerovinTrailing::button(
                texts::terminalRegisterAction(*t), busy_ ? std::function<void()>() : [this, device] { add(device); });
            data.trailing->setObjectName(QStringLiteral("terminal-register-") + device.serialNumber);
        }
        data.buttonSemantics = false;
        auto* tile = new MerovinSettingsTile(data);
        tile->setObjectName(QStringLiteral("terminal-discovered-") + device.serialNumber);
        return tile;
    });
}

// The states are tried in a fixed order: loading, error, empty, list. Each of the first three
// returns after showing itself, and all four pass the same actions, so the add button does not
// depend on the state.
void TerminalManagerScreen::refresh()
{
    const ScreenTexts t(nullptr);
    const QString title = texts::terminalsTitle(*t);
    const int width = kTerminalsMetrics.contentMaxWidth;
    const bool busy = busy_;
    const bool mayAdd = locationRightsOf(permitted_).manageDoors;
    // Captures by value, so it does not rely on the locals of this call. It remembers the button
    // in addButton_ for later refreshes.
    const auto actions = [this, mayAdd, tip = texts::terminalsAdd(*t)]() -> QList<QWidget*> {
        if (!mayAdd) {
            return {};
        }
        auto* add = new HeaderAddButton([this] { this->add(std::nullopt); }, tip);
        add->setObjectName(QStringLiteral("terminals-add"));
        addButton_ = add;
        return {add};
    };
    // Switches the existing header button directly, without building a new one.
    if (addButton_) {
        addButton_->setEnabled(!busy);
    }
    // A missing provider is shown as loading.
    if (!terminals_ || terminals_->isLoading()) {
        showSections(title, width, {row(QStringLiteral("state-loading"), true, [] { return centredLoader(); })},
                     actions);
        return;
    }
    // An error replaces the whole list, including any discovered devices.
    if (const std::optional<QString>& error = terminals_->error()) {
        QWidget* failed = row(QStringLiteral("state-error"), *error, [&] {
            auto* state = new MerovinErrorState(texts::terminalsLoadFailed(*t), {}, *error);
            state->setObjectName(QStringLiteral("terminal-registry-error"));
            return state;
        });
        showSections(title, width, {failed}, actions);
        return;
    }
    const std::vector<Terminal>& terminals = terminals_->terminals();
    // Both lists must be empty. With no terminals but one discovered device, the screen goes on
    // and shows only the discovered section.
    if (terminals.empty() && discovered().empty()) {
        QWidget* empty = row(QStringLiteral("state-empty"), true, [&] {
            auto* state = new MerovinEmptyState(MerovinIcon::outlined(QStringLiteral("sensor_door")),
                                                texts::terminalRegistryEmpty(*t), texts::terminalRegistryEmptyBody(*t));
            state->setObjectName(QStringLiteral("terminal-registry-empty"));
            return state;
        });
        showSections(title, width, {empty}, actions);
        return;
    }
    // Built once per refresh, so each row finds its location by id without searching the list.
    QMap<QString, QString> names;
    if (locations_) {
        for (const Location& location : locations_->locations()) {
            names.insert(location.id, location.name);
        }
    }
    QList<QWidget*> sections;
    // A section without rows is left out, heading included.
    if (!terminals.empty()) {
        QList<QWidget*> rows;
        for (const Terminal& terminal : terminals) {
            rows.append(terminalRow(terminal, names));
        }
        sections.append(section(QStringLiteral("doors"), texts::doors(*t), rows));
    }
    if (!discovered().empty()) {
        QList<QWidget*> rows;
        for (const DiscoveredDevice& device : discovered()) {
            rows.append(discoveredRow(device));
        }
        sections.append(section(QStringLiteral("discovered"), texts::terminalDiscoveredTitle(*t), rows));
    }
    showSections(title, width, sections, actions);
}

} // namespace merovin
