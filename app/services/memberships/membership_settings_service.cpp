#include "app/services/memberships/membership_settings_service.h"

#include "app/log/log_categories.h"
#include "app/models/membership_expiration.h"
#include "app/models/membership_plan.h"
#include "app/services/auth/session_account.h"
#include "app/services/cloud/firebase_app.h"
#include "platform/async/clock.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/prefs/preferences_store.h"

#include <QDebug>

namespace merovin {

using firestore::Map;
using firestore::Value;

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
        throw std::invalid_argument("membershipSettings is not a map");
    }
    const Value* choice = settings->asMap().find("normalizeExpirationToEndOfDay");
    if (!choice) {
        return std::nullopt;
    }
    if (!choice->isBoolean()) {
        throw std::invalid_argument("normalizeExpirationToEndOfDay is not a boolean");
    }
    return choice->asBool();
}

QCoro::Task<std::optional<Map>> readSignedInUserDocument()
{
    const auto uid = signedInUserId();
    if (!uid) {
        co_return std::nullopt;
    }
    const auto snapshot =
        co_await FirebaseApp::instance().firestore().collection("users").doc(uid->toStdString()).get();
    co_return snapshot.exists() ? std::optional<Map>(snapshot.data()) : std::nullopt;
}

QCoro::Task<bool> MembershipSettingsService::getNormalizeExpirationToEndOfDay()
{
    try {
        const auto document = co_await readSignedInUserDocument();
        if (const auto cloud = normalizeChoiceIn(document)) {
            co_return *cloud;
        }
    } catch (const std::exception& error) {
        qCDebug(lcMemberships) << "Error getting normalize expiration setting from Firestore:" << error.what();
    }
    try {
        auto preferences = co_await PreferencesStore::open();
        co_return preferences->getBool(kPreferenceKey).value_or(true);
    } catch (const std::exception&) {
        co_return true;
    }
}

QCoro::Task<> MembershipSettingsService::setNormalizeExpirationToEndOfDay(bool value)
{
    if (const auto uid = signedInUserId()) {
        try {
            Map fields;
            fields.set(std::string("membershipSettings.normalizeExpirationToEndOfDay"), value);
            const auto reference = FirebaseApp::instance().firestore().collection("users").doc(uid->toStdString());
            co_await reference.update(std::move(fields));
            qCDebug(lcMemberships) << "Normalize expiration setting saved to Firestore:" << value;
        } catch (const std::exception& error) {
            qCDebug(lcMemberships) << "Error saving normalize expiration setting to Firestore:" << error.what();
        }
    }
    try {
        auto preferences = co_await PreferencesStore::open();
        co_await preferences->setBool(kPreferenceKey, value);
    } catch (const std::exception& error) {
        qCDebug(lcMemberships) << "Error saving normalize expiration setting:" << error.what();
    }
}

QCoro::Task<QDateTime> MembershipPlan::calculateExpirationDateAsync(std::optional<QDateTime> start) const
{
    const MembershipPlan plan = *this;
    const bool endOfDay = co_await MembershipSettingsService::getNormalizeExpirationToEndOfDay();
    const QDateTime expiry = plan.calculateExpirationDate(start);
    co_return endOfDay ? endOfLocalDay(expiry, LocalZone::current()) : expiry;
}

} // namespace merovin
