/*
 * Keeps one preferences entry per user id for the account choice and defines the static members
 * that carry the published account values across the process.
 */
#include "app/services/auth/acting_account.h"

#include "platform/prefs/preferences_store.h"

namespace merovin {

// Unset until assigned, so a reader that comes first finds no account.
std::optional<QString> ActingAccount::headerAccountId;
std::optional<QString> ActingAccount::effectiveAccountId;
bool ActingAccount::isCollaborator = false;
std::optional<AuthedHttp> ActingAccount::sessionHttp;

QString ActingAccount::key(const QString& userId)
{
    // The id is part of the key: user u1 reads actingAccountId_u1 and not another person's choice.
    return QStringLiteral("actingAccountId_") + userId;
}

QCoro::Task<std::optional<QString>> ActingAccount::savedChoice(QString userId)
{
    try {
        const auto store = co_await PreferencesStore::open();
        co_return store->getString(key(userId));
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<> ActingAccount::saveChoice(QString userId, QString accountId)
{
    try {
        const auto store = co_await PreferencesStore::open();
        co_await store->setString(key(userId), accountId);
    } catch (const std::exception&) {
        // The choice is a convenience; the next load picks by the rules.
    }
}

} // namespace merovin
