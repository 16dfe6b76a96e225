#pragma once

#include "app/models/merovin_status.h"
#include "platform/async/local_zone.h"
#include "platform/json/document_value.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace merovin {

// The compact display form of a validity date: none, "" and "-" give "-"; integers and integer texts of 10
// digits are epoch seconds, others milliseconds; other texts are ISO-8601 in local time; a date shows as
// "dd.MM.yyyy"; a text that does not read, and any other kind, in its plain text form.
QString formatCompactValidUntil(const firestore::Value* value, const LocalZone& zone);

// A pass of a loyalty template gets the loyalty card unless customFields.membershipMaxArrivals sets a limit
// (anything but empty, "-" or "0").
bool isLoyaltyPass(const firestore::Map& pass, bool loyaltyTemplate);

// The first subtitle line of a membership card.
enum class CompactPassLine { frozenUntil, expired, expiredOn, noExpiry, expiresOn };

// What a membership card shows of its pass.
struct CompactPassCard {
    QString title; // customFields.membershipType; empty: the generic membership text
    MerovinStatus status = MerovinStatus::invalid;
    bool frozen = false;
    CompactPassLine line = CompactPassLine::noExpiry;
    QString lineDate;                                    // the date of frozenUntil, expiredOn and expiresOn
    std::optional<std::pair<QString, QString>> arrivals; // used and maximum, "-" when absent
    bool operator==(const CompactPassCard&) const = default;
};
CompactPassCard compactPassCardOf(const firestore::Map& pass, QDate today, const LocalZone& zone);

// What a loyalty card shows: stamps collected of the total when the design counts stamps, else the balance.
struct CompactLoyaltyCard {
    bool stamps = false;
    qint64 collected = 0;
    qint64 total = 5;
    QString balance;                     // templateFields.balance as text, "0" when absent
    std::optional<CompactPassLine> line; // expiredOn or expiresOn; none when the validity is "-"
    QString lineDate;
    bool valid = false;
    bool complete = false; // a stamp card that is full
    bool operator==(const CompactLoyaltyCard&) const = default;
};
CompactLoyaltyCard compactLoyaltyCardOf(const firestore::Map& pass, bool designCountsStamps, qint64 templateStampCount,
                                        QDate today, const LocalZone& zone);

// The action menu items of a compact pass card, in the order listed.
enum class CompactPassAction { renew, resend, freeze, unfreeze, invalidate, validate, updateStamps, updatePoints };
QList<CompactPassAction> compactMembershipMenu(const firestore::Map& pass, bool frozen);
QList<CompactPassAction> compactLoyaltyMenu(const firestore::Map& pass, bool designCountsStamps);

} // namespace merovin
