#include "app/services/memberships/expiration_with_user_preferences.h"

#include "app/log/log_categories.h"
#include "app/models/membership_expiration.h"
#include "app/services/memberships/membership_settings_service.h"

#include <QDebug>

namespace merovin {

ExpirationWithPreferences expirationWithPreference(const MembershipPlan& plan, const QDateTime& start, bool endOfDay)
{
    const QDateTime expiry = plan.calculateExpirationDate(start);
    if (endOfDay && plan.type != MembershipType::employee) {
        return {endOfLocalDay(expiry, LocalZone::current()), true};
    }
    return {expiry, false};
}

QCoro::Task<ExpirationWithPreferences> calculateExpirationWithUserPreferences(MembershipPlan plan, QDateTime start)
{
    bool endOfDay = false;
    try {
        const auto document = co_await readSignedInUserDocument();
        if (document) {
            const firestore::Value* settings = document->find("membershipSettings");
            if (settings && settings->isMap()) {
                const firestore::Value* choice = settings->asMap().find("normalizeExpirationToEndOfDay");
                endOfDay = choice && choice->isBoolean() && choice->asBool();
            }
        }
    } catch (const std::exception& error) {
        qCDebug(lcDates) << "DateFormatter.calculateExpirationWithUserPreferences: Error reading user preferences:"
                         << error.what();
    }
    co_return expirationWithPreference(plan, start, endOfDay);
}

} // namespace merovin
