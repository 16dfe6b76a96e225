/*
 * Holds the pure decisions and texts of the user data load: matching staff records by address,
 * picking memberships by account and describing the own account. They read only their arguments.
 */
#include "app/providers/user_data_load_rules.h"

namespace merovin {

namespace {

std::optional<QString> textOf(const firestore::Map& map, std::string_view key)
{
    const firestore::Value* value = map.find(key);
    return value && value->isString() ? std::optional<QString>(QString::fromStdString(value->asString()))
                                      : std::nullopt;
}

} // namespace

QStringList staffEmailVariants(const QString& email)
{
    QStringList variants{email};
    // An address already in lower case gives one entry, a mixed-case one gives two, so no lookup
    // is made twice.
    if (email.toLower() != email) {
        variants.append(email.toLower());
    }
    return variants;
}

bool staffRecordMatches(const firestore::Map& record, const QString& email)
{
    const std::optional<QString> recordEmail = textOf(record, "email");
    // A record whose "email" is missing or not a text never matches.
    return recordEmail && recordEmail->compare(email, Qt::CaseInsensitive) == 0;
}

QStringList membershipAccountIds(const std::vector<firestore::Map>& memberships)
{
    QStringList ids;
    for (const firestore::Map& membership : memberships) {
        // Memberships without an account text are skipped, so the result can be shorter than the
        // input.
        if (const std::optional<QString> account = textOf(membership, "accountId")) {
            ids.append(*account);
        }
    }
    return ids;
}

std::optional<firestore::Map> membershipOf(const std::vector<firestore::Map>& memberships, const QString& accountId)
{
    for (const firestore::Map& membership : memberships) {
        if (textOf(membership, "accountId") == accountId) {
            return membership;
        }
    }
    return std::nullopt;
}

bool savedChoiceNamesOther(const OwnAccountCheck& check)
{
    // With the person "u1" on the staff of "u9", a saved "u9" or "u1" gives false and "u5" gives
    // true; no saved choice gives false.
    return check.savedChoice && *check.savedChoice != check.userId && check.savedChoice != check.mainUserId;
}

QString ownAccountStateText(const OwnAccountCheck& check)
{
    QString state = !check.hasOwnProfile ? QStringLiteral("no profile")
                                         : QString(check.ownProfileHasApiKey ? "apiKey" : "no apiKey") +
                                               (check.ownProfileNeedsOnboarding ? ", not onboarded" : ", onboarded");
    if (check.savedChoice == check.userId) {
        state += QStringLiteral(", chosen on this device");
    } else if (savedChoiceNamesOther(check)) {
        // A choice equal to the staff record's account adds nothing to the text; another one is
        // named, and marked when no active membership backs it.
        state +=
            QStringLiteral("; chosen on this device: ") + *check.savedChoice +
            (check.activeMembershipAccountIds.contains(*check.savedChoice) ? QString()
                                                                           : QStringLiteral(" (no active membership)"));
    }
    return state;
}

} // namespace merovin
