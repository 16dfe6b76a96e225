#include "app/services/staff_sessions/staff_sessions_service.h"

#include "app/log/log_categories.h"
#include "app/utils/exception_text.h"
#include "platform/async/clock.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/query.h"
#include "platform/firebase/firestore/snapshots.h"
#include "platform/firebase/firestore/write_batch.h"
#include "platform/prefs/preferences.h"

#include <QDebug>
#include <cmath>

namespace merovin {

namespace {

using firestore::Map;
using firestore::Value;

const QString kUnknownId = QStringLiteral("unknown");
const QString kUnknownName = QStringLiteral("Unknown Location");

firestore::Query openSessionsOf(firestore::Firestore& db, const QString& memberId)
{
    return db.collection("employee_sessions")
        .where("memberId", "==", memberId.toStdString())
        .where("isActive", "==", true);
}

} // namespace

StaffSessionLocation staffCheckInLocation(const std::optional<QString>& deskLocationId,
                                          const std::optional<QString>& deskLocationName,
                                          const std::optional<QString>& fallbackId,
                                          const std::optional<QString>& fallbackName)
{
    if (deskLocationId && !deskLocationId->isEmpty()) {
        return {*deskLocationId, deskLocationName.value_or(kUnknownName)};
    }
    return {fallbackId.value_or(kUnknownId), fallbackName.value_or(kUnknownName)};
}

Map closedSessionFields(const Map& session, qint64 nowMs)
{
    qint64 loginTime = nowMs;
    if (const Value* login = session.find("loginTime")) {
        if (login->isInteger()) {
            loginTime = login->asInteger();
        } else if (login->isDouble() && std::isfinite(login->asDouble())) {
            loginTime = static_cast<qint64>(std::trunc(login->asDouble()));
        }
    }
    Map fields;
    fields.set("logoutTime", int64_t(nowMs));
    fields.set("isActive", false);
    fields.set("durationMs", int64_t(nowMs - loginTime));
    fields.set("updated", int64_t(nowMs));
    return fields;
}

StaffSessionsService::StaffSessionsService(firestore::Firestore& db, std::shared_ptr<Preferences> preferences,
                                           Clock* clock)
    : db_(&db), preferences_(std::move(preferences)), clock_(clock)
{
}

qint64 StaffSessionsService::nowMs() const
{
    return (clock_ ? *clock_ : Clock::instance()).nowMs();
}

QCoro::Task<bool> StaffSessionsService::hasMemberActiveEmployeeSession(QString memberId) const
{
    try {
        const firestore::QuerySnapshot open = co_await openSessionsOf(*db_, memberId).limit(1).get();
        co_return !open.empty();
    } catch (...) {
        qCDebug(lcStaffSessions).noquote()
            << "EmployeeService: Error checking active session:" << exceptionText(std::current_exception());
    }
    co_return false;
}

QCoro::Task<> StaffSessionsService::recordMemberEmployeeCheckin(QString memberId,
                                                                std::optional<QString> fallbackLocationId,
                                                                std::optional<QString> fallbackLocationName) const
{
    StaffSessionLocation location{kUnknownId, kUnknownName};
    try {
        const std::optional<QString> deskId =
            preferences_ ? preferences_->getString(QStringLiteral("currentLocationId")) : std::nullopt;
        const std::optional<QString> deskName =
            preferences_ ? preferences_->getString(QStringLiteral("currentLocationName")) : std::nullopt;
        location = staffCheckInLocation(deskId, deskName, fallbackLocationId, fallbackLocationName);
    } catch (...) {
        qCDebug(lcStaffSessions).noquote()
            << "EmployeeService: Error getting location info:" << exceptionText(std::current_exception());
    }
    QCoro::Task<> closing = closeOpenSessions(memberId, location);
    co_await std::move(closing);
    qCDebug(lcStaffSessions).noquote() << "EmployeeService: Member employee check-in recorded for member:" << memberId;
}

QCoro::Task<> StaffSessionsService::recordMemberEmployeeCheckout(QString memberId) const
{
    QCoro::Task<> closing = closeOpenSessions(memberId, std::nullopt);
    co_await std::move(closing);
    qCDebug(lcStaffSessions).noquote() << "EmployeeService: Member employee check-out recorded for:" << memberId;
}

QCoro::Task<> StaffSessionsService::closeOpenSessions(QString memberId,
                                                      std::optional<StaffSessionLocation> opening) const
{
    const qint64 now = nowMs();
    const firestore::QuerySnapshot open = co_await openSessionsOf(*db_, memberId).get();
    firestore::WriteBatch batch = db_->batch();
    for (const firestore::DocumentSnapshot& session : open.docs) {
        batch.update(db_->collection("employee_sessions").doc(session.id()), closedSessionFields(session.data(), now));
    }
    if (opening) {
        Map fields;
        fields.set("memberId", memberId.toStdString());
        fields.set("loginTime", int64_t(now));
        fields.set("isActive", true);
        fields.set("locationId", opening->id.toStdString());
        fields.set("locationName", opening->name.toStdString());
        fields.set("created", int64_t(now));
        fields.set("updated", int64_t(now));
        batch.set(db_->collection("employee_sessions").doc(), fields);
    }
    if (batch.size() > 0) {
        co_await batch.commit();
    }
}

} // namespace merovin
