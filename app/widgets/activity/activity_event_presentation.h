#pragma once

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/models/entry_platform.h"
#include "app/models/scan_event.h"

#include <QColor>
#include <QString>
#include <optional>

namespace merovin {

class AppLocalizations;

// Where an activity row is shown: the account's entry log, this desk's loyalty history, one member's
// activity (whose rows lead with the time).
enum class ActivityRowStyle { accountFeed, deviceHistory, memberDetails };

// How one activity event is shown wherever activity is listed.
struct ActivityEventPresentation {
    static constexpr QRgb kPositive = palette::kSuccess;
    static constexpr QRgb kNegative = palette::kError;
    static constexpr QRgb kChange = 0xFFFFD19A;
    static constexpr QRgb kNeutral = palette::kSecondary;

    MerovinIcon icon;
    QColor color;
    QString title;
    std::optional<QString> subtitle;
    QString headline;
    const EntryPlatform* platform = nullptr;

    // `isLoyalty`: the event's template is a loyalty template (for scans that do not say so themselves).
    static ActivityEventPresentation of(const ScanEvent& event, const AppLocalizations& texts, bool isLoyalty = false,
                                        ActivityRowStyle style = ActivityRowStyle::memberDetails);
    // The scan time as local "dd.MM.yyyy HH:mm".
    static QString formatTime(const ScanEvent& event);
};

} // namespace merovin
