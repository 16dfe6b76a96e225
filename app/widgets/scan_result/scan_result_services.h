#pragma once

#include "app/models/pass_validation_result.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace merovin {

class Clock;
class Preferences;

// A location offered to a staff check-in.
struct StaffLocation {
    QString id;
    QString name;
};

// Which loyalty buttons a valid pass offers.
struct ScanLoyaltyOffer {
    bool stamps = false;
    bool points = false;
};

// What the signed-in role may do from the dialog: renew and unfreeze, stamps and points.
struct ScanActionRights {
    bool editPass = true;
    bool changeLoyalty = true;
};

// What the scan result dialog calls out to; a missing entry leaves its action out. UI thread.
struct ScanResultServices {
    std::shared_ptr<Preferences> preferences; // autoCloseValidDialogs, autoEmployeeCheckInOut
    Clock* clock = nullptr;                   // none: the process-wide clock
    // Read as the actions are built; none: everything is allowed.
    std::function<ScanActionRights()> rights;

    // Staff sessions: whether an open session exists (false on failure); check-in with the fallback
    // location; check-out. The writes throw with the database's error.
    std::function<QCoro::Task<bool>(QString memberId)> hasActiveStaffSession;
    std::function<QCoro::Task<>(std::optional<StaffLocation> fallback, QString memberId)> recordStaffCheckIn;
    std::function<QCoro::Task<>(QString memberId)> recordStaffCheckOut;
    // The first location of the account, none without one; throws when it cannot be read.
    std::function<QCoro::Task<std::optional<StaffLocation>>()> firstLocation;

    // Ends a freeze; throws with a user-facing text.
    // The notice for the user when the pass was unfrozen but its record here was not written.
    std::function<QCoro::Task<std::optional<QString>>(QString passId)> unfreezePass;
    // Opens the renew dialog over the context with the pass map; calls onRenewed after a renewal and
    // completes when the dialog has ended.
    std::function<QCoro::Task<>(QWidget* context, firestore::Map pass, std::function<void()> onRenewed)>
        openRenewDialog;
    // Pushes a location on the router.
    std::function<void(QString location)> navigate;

    // Loyalty: the offer for (isValid, pass data, design), the stamps and points lines, and the stamp and
    // points dialogs (answering the updated pass record, none when nothing changed).
    std::function<ScanLoyaltyOffer(bool, const std::optional<firestore::Map>&, const firestore::Map&)> loyaltyOffer;
    std::function<std::vector<DetailRow>(const std::optional<firestore::Map>&, const firestore::Map&)> loyaltyRows;
    std::function<QCoro::Task<std::optional<firestore::Map>>(QWidget*, firestore::Map pass, PassValidationResult)>
        openStamps;
    std::function<QCoro::Task<std::optional<firestore::Map>>(QWidget*, firestore::Map pass, PassValidationResult)>
        openPoints;
};

} // namespace merovin
