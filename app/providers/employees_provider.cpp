#include "app/providers/employees_provider.h"

#include "app/log/log_categories.h"
#include "app/providers/account_source.h"
#include "app/services/staff_sessions/staff_list_stream.h"

#include <QDebug>

namespace merovin {

namespace {

constexpr qint64 kWaitStepMs = 100;
constexpr qint64 kWaitLimitMs = 10'000;
constexpr qint64 kWatchMs = 2'000;

QString shown(const std::optional<QString>& id)
{
    return id ? *id : QStringLiteral("null");
}

} // namespace

EmployeesProvider::EmployeesProvider(firestore::Firestore* db, Clock* clock, QObject* parent)
    : QObject(parent), db_(db), clock_(clock)
{
}

EmployeesProvider::~EmployeesProvider() = default;

Clock& EmployeesProvider::clock() const
{
    return clock_ ? *clock_ : Clock::instance();
}

std::optional<QString> EmployeesProvider::effectiveUserId() const
{
    return user_ ? user_->effectiveUserId() : std::nullopt;
}

void EmployeesProvider::initialize(AccountSource* user)
{
    const std::optional<QString> previous = effectiveUserId();
    const std::optional<QString> current = user ? user->effectiveUserId() : std::nullopt;
    const bool changed = previous != current;
    user_ = user;
    qCDebug(lcStaffSessions).noquote() << "EmployeesProvider.initialize: previousUserId=" + shown(previous) +
                                              ", currentUserId=" + shown(current) +
                                              ", userHasChanged=" + (changed ? "true" : "false");
    if (initialized_ && !changed) {
        return;
    }
    initialized_ = true;
    if (changed) {
        clear();
    }
    startWatch();
    waitForUserData();
}

void EmployeesProvider::clear()
{
    stream_.reset();
    accountId_.reset();
    emit changed();
}

void EmployeesProvider::waitForUserData()
{
    wait_.cancel();
    if (effectiveUserId()) {
        qCDebug(lcStaffSessions) << "EmployeesProvider: Initializing with user data";
        follow();
        return;
    }
    waitStartedMs_ = clock().monotonicMs();
    wait_ = clock().repeating(kWaitStepMs, [this] {
        if (effectiveUserId()) {
            wait_.cancel();
            qCDebug(lcStaffSessions) << "EmployeesProvider: Initializing with user data";
            follow();
        } else if (clock().monotonicMs() - waitStartedMs_ >= kWaitLimitMs) {
            wait_.cancel();
            qCDebug(lcStaffSessions) << "EmployeesProvider: Timeout waiting for user data";
        }
    });
}

void EmployeesProvider::startWatch()
{
    watchedOnce_ = false;
    lastWatched_.reset();
    watch_ = clock().repeating(kWatchMs, [this] {
        const std::optional<QString> id = effectiveUserId();
        if (watchedOnce_ && id == lastWatched_) {
            return;
        }
        watchedOnce_ = true;
        lastWatched_ = id;
        if (!id) {
            clear();
        } else if (id != accountId_) {
            qCDebug(lcStaffSessions).noquote() << "EmployeesProvider: User ID changed to" << *id;
            follow();
        }
    });
}

void EmployeesProvider::follow()
{
    stream_.reset();
    emit changed();
    const std::optional<QString> id = effectiveUserId();
    if (!id || db_ == nullptr) {
        clear();
        return;
    }
    accountId_ = id;
    stream_ = std::make_unique<StaffListStream>(*db_, *id);
    connect(stream_.get(), &StaffListStream::listed, this, [this] { emit changed(); });
    connect(stream_.get(), &StaffListStream::failed, this, [this](const QString& error) {
        qCDebug(lcStaffSessions).noquote() << "EmployeesProvider: Stream error:" << error;
        emit changed();
    });
    stream_->start();
}

} // namespace merovin
