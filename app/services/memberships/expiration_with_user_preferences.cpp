/*
 * Works out when a membership expires and applies the user's end-of-day choice. The coroutine only
 * finds the choice; the plain function computes the date from it.
 */
#include "app/services/memberships/expiration_with_user_preferences.h"

#include "app/log/log_categories.h"
#include "app/models/membership_expiration.h"
#include "app/services/memberships/membership_settings_service.h"

#include <QDebug>

namespace merovin {

// With endOfDay, an expiry of 10 March 14:20 becomes the last millisecond of 10 March local time,
// normalized true; an employee plan keeps 14:20 and false.
ExpirationWithPreferences expirationWithPreference(const MembershipPlan& plan, const QDateTime& start, bool endOfDay)
{
    const QDateTime expiry = plan.calculateExpirationDate(start);
    if (endOfDay && plan.type != MembershipType::employee) {
        return {endOfLocalDay(expiry, LocalZone::current()), true};
    }
    return {expiry, false};
}

QCoro::Task<ExpirationWithPreferences> calculateExpirationWithUserPreferences(MembershipPlan plan, QDateTime start,
                                                                              std::shared_ptr<CloudClients> clients)
{
    // Stays false unless a stored boolean true is found, so a missing map, a string "true" or a
    // failed read all leave the date unmoved.
    bool endOfDay = false;
    try {
        QCoro::Task<std::optional<firestore::Map>> reading = readSignedInUserDocument(std::move(clients));
        const std::optional<firestore::Map> document = co_await std::move(reading);
        if (document) {
            const firestore::Value* settings = document->find("membershipSettings");
            if (settings && settings->isMap()) {
                const firestore::Value* choice = settings->asMap().find("normalizeExpirationToEndOfDay");
                endOfDay = choice && choice->isBoolean() && choice->asBool();
            }
        }
    } catch (const std::exception& error) {
        qCDebug(lcDates) << "The expiry preference could not be read:" << error.what();
    }
    co_return expirationWithPreference(plan, start, endOfDay);
}

} // namespace merovin
