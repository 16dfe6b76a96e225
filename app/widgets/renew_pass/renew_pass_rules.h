#pragma once

#include "app/models/membership_plan.h"
#include "platform/async/local_zone.h"
#include "platform/json/document_value.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace merovin {

class AppLocalizations;

// The pass's present expiry at 00:00 of its local day, from customFields.validUntil, else
// templateFields.validUntil: ISO date-times (a "T"), "year-month-day" texts and epoch milliseconds. Any
// other kind gives none; a text that does not read gives none and says why in `error`.
std::optional<QDateTime> currentPassExpiry(const firestore::Map& pass, const LocalZone& zone, QString* error = nullptr);

// The custom fields a renewal sends: the plan's name, arrival counters, staff flag and expiry (as a local
// date-time with its offset, "-" for a staff plan). Without a plan, a pass that held a membershipType gets
// it cleared (null) and its counters "-"; any other only its expiry and flag.
firestore::Map renewalCustomFields(const std::optional<MembershipPlan>& plan, int initialArrivals,
                                   const QDateTime& expiry, const firestore::Map& pass);

// What a renewal sends as the pass's customFields: the pass's own map with the renewal's keys set over it,
// since the pass API stores the map it is given whole.
firestore::Map renewedCustomFields(const firestore::Map& pass, const firestore::Map& renewal);

// The compact renewal's custom fields: the plan's name, then by kind: a staff plan "true" and "-" for the
// counters and expiry; a plan with a quantity the counters reset to "0" of its quantity ("999" without one
// or below 1); a time-only plan "-" counters. Expiries as a local date-time with its offset.
firestore::Map compactRenewalCustomFields(const MembershipPlan& plan, const QDateTime& expiry);

// A plan as the compact renewal lists it: its name and its duration counted in the language's forms
// ("Monthly (1 month)", "Quarter (3 months)").
QString compactPlanLabel(const AppLocalizations& texts, const MembershipPlan& plan);

// Whether a renewal to `renewed` would end the pass earlier than it ends now; such a renewal is refused.
bool renewalShortensPass(const std::optional<QDateTime>& current, const std::optional<QDateTime>& renewed);

// The expiry handed to the pass API: for a staff plan 1 January at 00:00 a hundred years after this one,
// else the chosen expiry.
QDateTime renewalExpiry(const std::optional<MembershipPlan>& plan, const QDateTime& expiry, qint64 nowMs,
                        const LocalZone& zone);

} // namespace merovin
