/*
 * Keeps one boolean choice in two places, the signed-in user's Firestore document and the local
 * preference, and applies it to a plan's expiry date. A read prefers the document and falls back
 * to the preference when the document holds no choice or cannot be read. A write tries the
 * document first and then the preference, whatever became of the first step. Failures of either
 * store are logged or replaced by a default here.
 */
#include "app/services/memberships/membership_settings_service.h"

#include "app/log/log_categories.h"
#include "app/models/membership_plan.h"
#include "app/services/auth/session_account.h"
#include "app/services/cloud/cloud_clients.h"
#include "platform/async/clock.h"
#include "platform/errors/error.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/prefs/preferences_store.h"

#include <QDebug>

namespace merovin {

using firestore::Map;
using firestore::Value;

// A stored false is an answer of its own and differs from none: none is what sends the reader on
// to the local preference.
std::optional<bool> normalizeChoiceIn(const std::optional<Map>& userDocument)
{
    if (!userDocument) {
        return std::nullopt;
    }
    const Value* settings = userDocument->find("membershipSettings");
    if (!settings) {
        return std::nullopt;
    }
    if (!settings->isMap()) {
        throw Error({"memberships", "malformed"}, "membershipSettings is not a map");
    }
    const Value* choice = settings->asMap().find("normalizeExpirationToEndOfDay");
    if (!choice) {
        return std::nullopt;
    }
    if (!choice->isBoolean()) {
        throw Error({"memberships", "malformed"}, "normalizeExpirationToEndOfDay is not a boolean");
    }
    return choice->asBool();
}

QCoro::Task<std::optional<Map>> readSignedInUserDocument(std::shared_ptr<CloudClients> clients)
{
    const auto uid = signedInUserId(clients.get());
    // `clients` is dereferenced below, so the promise of none without clients rests on this early
    // return.
    if (!uid) {
        co_return std::nullopt;
    }
    QCoro::Task<firestore::DocumentSnapshot> reading =
        clients->firestore().collection("users").doc(uid->toStdString()).get();
    const firestore::DocumentSnapshot snapshot = co_await std::move(reading);
    co_return snapshot.exists() ? std::optional<Map>(snapshot.data()) : std::nullopt;
}

QCoro::Task<bool> MembershipSettingsService::getNormalizeExpirationToEndOfDay(std::shared_ptr<CloudClients> clients)
{
    try {
        QCoro::Task<std::optional<Map>> reading = readSignedInUserDocument(clients);
        const std::optional<Map> document = co_await std::move(reading);
        // The condition tests whether a choice is present, not its value, so a stored false is
        // returned here too.
        if (const auto cloud = normalizeChoiceIn(document)) {
            co_return *cloud;
        }
    } catch (const std::exception& error) {
        // Control goes on to the preference after the log line, so a failed cloud read costs the
        // caller nothing but the cloud value.
        qCDebug(lcMemberships) << "Error getting normalize expiration setting from Firestore:" << error.what();
    }
    try {
        auto preferences = co_await PreferencesStore::open();
        // Absent counts as true, the same answer as for a store that cannot be opened.
        co_return preferences->getBool(kPreferenceKey).value_or(true);
    } catch (const std::exception&) {
        co_return true;
    }
}

QCoro::Task<> MembershipSettingsService::setNormalizeExpirationToEndOfDay(std::shared_ptr<CloudClients> clients,
                                                                          bool value)
{
    const std::optional<QString> uid = signedInUserId(clients.get());
    if (uid) {
        try {
            Map fields;
            // In a Firestore update a dotted key names a nested field, so other entries of
            // membershipSettings stay as they are. An update of a missing document fails and ends
            // in the catch below.
            fields.set(std::string("membershipSettings.normalizeExpirationToEndOfDay"), value);
            const auto reference = clients->firestore().collection("users").doc(uid->toStdString());
            co_await reference.update(std::move(fields));
            qCDebug(lcMemberships) << "Normalize expiration setting saved to Firestore:" << value;
        } catch (const std::exception& error) {
            qCDebug(lcMemberships) << "Error saving normalize expiration setting to Firestore:" << error.what();
        }
    }
    // Written after a successful cloud save as well, so that a later read without the cloud gives
    // the same choice on this desk.
    try {
        auto preferences = co_await PreferencesStore::open();
        co_await preferences->setBool(kPreferenceKey, value);
    } catch (const std::exception& error) {
        qCDebug(lcMemberships) << "Error saving normalize expiration setting:" << error.what();
    }
}

QCoro::Task<QDateTime> MembershipSettingsService::planExpiration(std::shared_ptr<CloudClients> clients,
                                                                 MembershipPlan plan, std::optional<QDateTime> start)
{
    // The choice is read anew for each expiry, so a changed setting applies from the next call on.
    QCoro::Task<bool> choosing = getNormalizeExpirationToEndOfDay(std::move(clients));
    const bool endOfDay = co_await std::move(choosing);
    const QDateTime expiry = plan.calculateExpirationDate(start, endOfDay);
    co_return expiry;
}

} // namespace merovin
