/*
 * Builds the compact list of doors in one pass from a MobileDoorsListData. The constructor sorts
 * the doors with ordered, then turns each into a list tile with a DoorAvatar, a subtitle and,
 * where allowed, the button from openButton. The data is not kept: links are worked out for the
 * given nowMs and the opening marks are read once, so any change needs a new widget. Presses go
 * straight to the onOpen callback, which has to start the opening itself.
 */
#include "app/widgets/doors/mobile_doors_list_body.h"

#include "app/design/theme/terminals_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/door_texts.h"
#include "app/l10n/texts/terminal_texts.h"
#include "app/models/door_link.h"
#include "app/widgets/doors/door_avatar.h"
#include "app/widgets/doors/door_opening.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace merovin {

namespace {

// Gives either a press button or, while the door is opening, a disabled box with a spinner. Both
// have the same size and object name, so the row does not shift and a lookup by name finds
// whichever is shown.
QWidget* openButton(const Terminal& door, bool opening, const std::function<void(const Terminal&)>& onOpen,
                    const QString& tip)
{
    const TerminalsMetrics& m = kTerminalsMetrics;
    QWidget* button = nullptr;
    if (opening) {
        auto* box = new QWidget;
        box->setFixedSize(m.openButtonSize, m.openButtonSize);
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(QMargins());
        layout->addWidget(new MerovinSpinner(m.openRingSize, QColor::fromRgba(m.accent)), 0, Qt::AlignCenter);
        box->setEnabled(false);
        box->setToolTip(tip);
        button = box;
    } else {
        std::function<void()> press;
        if (onOpen) {
            // Captures copies of the callback and the door, because the sorted vector the door
            // comes from is gone once the list is built.
            press = [onOpen, door] { onOpen(door); };
        }
        auto* icon = new MerovinIconButton(MerovinIcon::outlined(QStringLiteral("lock_open")), tip, press);
        icon->setFixedSize(m.openButtonSize, m.openButtonSize);
        button = icon;
    }
    button->setObjectName(QStringLiteral("door-open-") + door.id);
    return button;
}

} // namespace

std::vector<Terminal> MobileDoorsListBody::ordered(std::vector<Terminal> doors,
                                                   const QMap<QString, QString>& locationNames,
                                                   const QString& unknownLocation)
{
    // A location without a name sorts under the fallback text, in among the real names rather than
    // at the end.
    const auto placeOf = [&](const Terminal& door) {
        return locationNames.value(door.locationId, unknownLocation).toLower();
    };
    // Equal places fall through to the label, equal labels to the door number, compared as a
    // number, so door 2 comes before door 10. Doors equal in all three keep the order they came
    // in, which holds rows still between rebuilds.
    std::stable_sort(doors.begin(), doors.end(), [&](const Terminal& a, const Terminal& b) {
        const QString placeA = placeOf(a);
        const QString placeB = placeOf(b);
        if (placeA != placeB) {
            return placeA < placeB;
        }
        const QString labelA = a.label.toLower();
        const QString labelB = b.label.toLower();
        if (labelA != labelB) {
            return labelA < labelB;
        }
        return a.doorNumber < b.doorNumber;
    });
    return doors;
}

MobileDoorsListBody::MobileDoorsListBody(const MobileDoorsListData& data, QWidget* parent) : QWidget(parent)
{
    // Registers the icon resource before the widgets below are built.
    initDoorsIcons();
    setObjectName(QStringLiteral("doors-list"));
    const ScreenTexts t(nullptr);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    if (data.doors.empty()) {
        auto* empty = new MerovinEmptyState(MerovinIcon::outlined(QStringLiteral("sensor_door")),
                                            texts::terminalsEmpty(*t), texts::terminalsEmptyBody(*t));
        empty->setObjectName(QStringLiteral("terminals-empty"));
        // Equal stretches above and below centre the empty state vertically.
        layout->addStretch();
        layout->addWidget(empty);
        layout->addStretch();
        return;
    }
    QList<QWidget*> rows;
    for (const Terminal& door : ordered(data.doors, data.locationNames, texts::terminalsUnknownLocation(*t))) {
        // A controller with no entry goes to doorLinkOf as nullopt, not as the default status that
        // value() would give for a missing key.
        const std::optional<ControllerStatus> status = data.statuses.contains(door.serialNumber)
                                                           ? std::optional(data.statuses.value(door.serialNumber))
                                                           : std::nullopt;
        MerovinListTileData tile;
        tile.leading = new DoorAvatar(door.kind, doorLinkOf(door, status, data.nowMs));
        tile.title = door.label;
        QStringList parts;
        if (data.showLocation) {
            parts << data.locationNames.value(door.locationId, texts::terminalsUnknownLocation(*t));
        }
        // Other kinds get neither a door number nor an open button, even when onOpen is set.
        if (door.kind == TerminalKind::zkteco) {
            parts << texts::terminalDetailDoorLabel(*t) + QLatin1Char(' ') + QString::number(door.doorNumber);
            if (data.onOpen) {
                tile.trailing =
                    openButton(door, data.opening.contains(door.id), data.onOpen, texts::terminalDetailOpenDoor(*t));
            }
        }
        // Stays unset when there is nothing to say, as for a VTAP door with showLocation off.
        // Location "Lobby" and door 2 give "Lobby · ", the door label and " 2".
        if (!parts.isEmpty()) {
            tile.subtitle = parts.join(QStringLiteral(" · "));
        }
        auto* row = new MerovinListTile(tile);
        row->setObjectName(QStringLiteral("door-") + door.id);
        rows.append(row);
    }
    auto* section = new MerovinSection(MerovinSectionData{texts::doors(*t), rows, nullptr, std::nullopt, true, false});
    section->setObjectName(QStringLiteral("location-doors"));
    layout->addWidget(section);
    // Takes up the spare height, so a short list stays at the top.
    layout->addStretch();
}

} // namespace merovin
