#pragma once

#include "app/providers/acting_account_rules.h"
#include "platform/json/document_value.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace merovin {

// The addresses a staff record is looked up by: the address as signed in, and its lower case when it differs.
QStringList staffEmailVariants(const QString& email);
// Whether a staff record found by those addresses is the person's: its "email" equals `email` ignoring case.
bool staffRecordMatches(const firestore::Map& record, const QString& email);

// The "accountId" texts of the memberships, in their order.
QStringList membershipAccountIds(const std::vector<firestore::Map>& memberships);
// The first membership of `accountId`; none without one.
std::optional<firestore::Map> membershipOf(const std::vector<firestore::Map>& memberships, const QString& accountId);

// Whether the choice saved on this desk names an account other than the person's own and the staff record's.
bool savedChoiceNamesOther(const OwnAccountCheck& check);
// The own account's state as the load logs it: "no profile", "apiKey, onboarded", ..., with the saved choice.
QString ownAccountStateText(const OwnAccountCheck& check);

} // namespace merovin
