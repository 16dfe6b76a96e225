#pragma once

#include "app/models/pass_validation_result.h"

#include <QDate>
#include <QString>
#include <optional>

namespace merovin {

// The start of a freeze lies after `today`: customFields.validFrom when present (also empty), else
// templateFields.validFrom; dates only; anything unreadable is not frozen.
bool isScannedPassFrozen(const std::optional<firestore::Map>& passData, QDate today);

// A staff pass: customFields.isEmployeePass is the text "true", its validUntil the text "-", or its
// membershipType names an employee plan; without customFields the membershipType detail row decides.
bool isStaffPassResult(const PassValidationResult& result);

// The pass map the renew dialog is opened with: the ids of the result, and the expiry (as midnight UTC of
// its local date) and the arrival counters of the shown rows.
firestore::Map renewalInputOf(const PassValidationResult& result, const std::vector<DetailRow>& shownRows,
                              const std::optional<QString>& knownMemberId);

// The pass's field rows as the current pass holds them: the "balance" row shows the current templateFields
// balance, and is left out while the loyalty points row shows that figure.
std::vector<DetailRow> fieldRowsOfCurrentPass(std::vector<DetailRow> rows, const std::optional<firestore::Map>& pass,
                                              bool pointsRowShown);

// A member id that is a non-empty text, else none.
std::optional<QString> knownMemberIdOf(const PassValidationResult& result);

} // namespace merovin
