/*
 * Shows one terminal as a set of information rows and, where kind and rights allow it, a button
 * that opens its door. The constructor draws once from the terminal record and then asks the
 * status holder for a live reading; a change in the holder brings refresh() round again with the
 * newer data. refresh() lists the rows anew on each run, while row() rebuilds a widget when its
 * compared value has changed. Opening the door runs as a task in scope_, and busy_ ties that task
 * to the state of the button.
 */
#include "app/screens/terminals/terminal_detail_screen.h"

#include "app/design/theme/terminals_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/location_texts.h"
#include "app/l10n/texts/terminal_texts.h"
#include "app/providers/controller_status_holder.h"
#include "app/screens/locations/location_rights.h"
#include "platform/async/clock.h"

#include <QHBoxLayout>

namespace merovin {

namespace {

// The key becomes the tile's object name. The tile gets no tap handler, so its button semantics
// are switched off as well.
QWidget* infoRow(const QString& key, const MerovinIcon& icon, const QString& title,
                 const std::optional<QString>& subtitle, QWidget* trailing = nullptr)
{
    MerovinSettingsTileData data;
    data.icon = icon;
    data.title = title;
    data.subtitle = subtitle;
    data.trailing = trailing;
    data.buttonSemantics = false;
    auto* tile = new MerovinSettingsTile(data);
    tile->setObjectName(key);
    return tile;
}

} // namespace

// statuses_ is declared after services_ and service_, so the lambda finds both constructed
// whenever the holder calls it.
TerminalDetailScreen::TerminalDetailScreen(Terminal terminal, QString locationName, TerminalServiceSource services,
                                           std::function<bool(const QString& permission)> permitted, QWidget* parent)
    : ScreenBase(parent), terminal_(std::move(terminal)), locationName_(std::move(locationName)),
      services_(std::move(services)), permitted_(std::move(permitted)),
      statuses_(new FinalHolder<ControllerStatusHolder>([this] { return service(); }, this))
{
    initDoorsIcons();
    setObjectName(QStringLiteral("terminal-detail"));
    // Subscribing comes before reload(), so the outcome of the read cannot go unnoticed.
    subscribe(statuses_, &ControllerStatusHolder::changed);
    refreshNow();
    // For other terminals the holder stays empty, status() gives none and refresh() falls back on
    // the record.
    if (terminal_.hasLiveStatus()) {
        statuses_->reload();
    }
}

std::optional<ControllerStatus> TerminalDetailScreen::status() const
{
    const std::optional<ControllerStatuses>& statuses = statuses_->value();
    // A failure hides even a value that was read earlier, so an outdated status is not shown as
    // live. Without the contains() test, a serial the reading does not name would come back as a
    // default status that looks like a real answer.
    if (!statuses || statuses_->failure() || !statuses->contains(terminal_.serialNumber)) {
        return std::nullopt;
    }
    return statuses->value(terminal_.serialNumber);
}

// The service is made once and kept, so status reads and door openings share one instance.
std::shared_ptr<TerminalService> TerminalDetailScreen::service()
{
    if (!service_) {
        service_ = services_ ? services_() : terminalServiceOf(this);
    }
    return service_;
}

void TerminalDetailScreen::openDoor()
{
    // A tap during a running opening is dropped, not queued.
    if (busy_) {
        return;
    }
    std::shared_ptr<TerminalService> terminals = service();
    // The flow can outlast the screen. It holds the service by shared pointer, the terminal by
    // copy and the screen by QPointer, which turns null on deletion and makes the busy callback do
    // nothing.
    QPointer<TerminalDetailScreen> self(this);
    const auto busy = [self](bool on) {
        if (self) {
            self->busy_ = on;
            self->requestRefresh();
        }
    };
    const Terminal terminal = terminal_;
    const auto flow = [self, terminals, busy, terminal]() {
        return confirmAndOpenDoor(QPointer<QWidget>(self.data()), terminals, busy, terminal);
    };
    scope_.start(flow);
}

// The row builders capture locals by reference, so they are valid only while this call runs. The
// button's tap handler lives longer and therefore captures only this.
void TerminalDetailScreen::refresh()
{
    const ScreenTexts t(nullptr);
    const TerminalsMetrics& m = kTerminalsMetrics;
    const bool live = terminal_.hasLiveStatus();
    QList<QWidget*> rows;
    rows.append(row(QStringLiteral("serial"), terminal_.serialNumber, [&] {
        return infoRow(QStringLiteral("terminal-serial"), MerovinIcon::outlined(QStringLiteral("memory")),
                       terminal_.serialNumber, std::nullopt);
    }));
    rows.append(row(QStringLiteral("location"), locationName_, [&] {
        return infoRow(QStringLiteral("terminal-location"), MerovinIcon::outlined(QStringLiteral("place")),
                       texts::location(*t), locationName_);
    }));
    rows.append(row(QStringLiteral("door"), terminal_.doorNumber, [&] {
        return infoRow(QStringLiteral("terminal-door"), MerovinIcon::outlined(QStringLiteral("sensor_door")),
                       texts::terminalDetailDoorLabel(*t), QString::number(terminal_.doorNumber));
    }));
    const std::optional<ControllerStatus> liveStatus = status();
    // A live reading wins over the record, also when it says offline. The record may have no
    // answer either, which leaves online empty.
    const std::optional<bool> online =
        liveStatus ? std::optional(liveStatus->online) : terminal_.isOnline(Clock::instance().nowMs());
    // Three states are packed into one number for the comparison: -1 unknown, 0 not connected, 1
    // connected.
    rows.append(row(QStringLiteral("status"), online.has_value() ? int(*online) : -1, [&]() -> QWidget* {
        if (!online) {
            return infoRow(QStringLiteral("terminal-status-unknown"), MerovinIcon::outlined(QStringLiteral("schedule")),
                           texts::terminalDetailStatusUnknownTitle(*t),
                           live ? texts::terminalDetailStatusUnmeasuredSubtitle(*t)
                                : texts::terminalDetailStatusUnknownSubtitle(*t));
        }
        QWidget* dot = MerovinTrailing::status(QColor::fromRgba(*online ? m.online : m.failed), false);
        return infoRow(QStringLiteral("terminal-status-live"),
                       MerovinIcon::outlined(*online ? QStringLiteral("check_circle") : QStringLiteral("error")),
                       *online ? texts::terminalDetailStatusConnected(*t) : texts::terminalDetailStatusNotConnected(*t),
                       texts::terminalDetailStatusLiveSubtitle(*t), dot);
    }));
    QString readers;
    if (!terminal_.readers.empty()) {
        QStringList parts;
        for (const TerminalReader& reader : terminal_.readers) {
            // A reader without a model is shown by its index: two such readers numbered 1 and 2
            // give "#1 · #2".
            parts << (reader.model ? *reader.model : QStringLiteral("#") + QString::number(reader.index));
        }
        readers = parts.join(QStringLiteral(" · "));
    } else if (liveStatus && liveStatus->readerCount && *liveStatus->readerCount != 0) {
        // A reported count of 0 does not get here; it is treated like a missing count and shows
        // the unrecorded text.
        readers = QString::number(*liveStatus->readerCount);
    } else {
        readers = texts::terminalReadersUnrecorded(*t);
    }
    // Only readers in the record count as recorded. A bare count from the controller is displayed,
    // but the row keeps the object name for unrecorded readers.
    const bool recorded = !terminal_.readers.empty();
    rows.append(row(QStringLiteral("readers"), readers, [&] {
        return infoRow(recorded ? QStringLiteral("terminal-readers") : QStringLiteral("terminal-readers-unrecorded"),
                       MerovinIcon::outlined(QStringLiteral("sensors")), texts::terminalReadersLabel(*t), readers);
    }));
    QList<QWidget*> sections{section(QStringLiteral("general"), texts::general(*t), rows)};
    if (terminal_.kind == TerminalKind::zkteco && locationRightsOf(permitted_).openDoors) {
        // busy_ is the compared value, so the button is rebuilt whenever it flips. While busy the
        // button gets an empty handler.
        sections.append(row(QStringLiteral("open"), busy_, [&] {
            auto* button = new MerovinButton(
                texts::terminalDetailOpenDoor(*t), busy_ ? std::function<void()>() : [this] { openDoor(); },
                MerovinButton::Variant::primary, MerovinButtonSize::regular,
                MerovinIcon::outlined(QStringLiteral("lock_open")), busy_);
            button->setObjectName(QStringLiteral("terminal-open-door"));
            return button;
        }));
    }
    showSections(terminal_.label, m.contentMaxWidth, sections);
}

} // namespace merovin
