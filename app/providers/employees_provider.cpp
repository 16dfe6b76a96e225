/*
 * Keeps the staff list of the current account by feeding passes snapshots through a stream object.
 * The base class drives it through the overrides: a load makes a stream for the account, each
 * snapshot goes into it, and its listed signal brings back the finished list. Only that signal
 * fills the list, and clearing drops list and stream together.
 */
#include "app/providers/employees_provider.h"

#include "app/log/log_categories.h"
#include "app/providers/account_source.h"
#include "app/services/staff_sessions/staff_list_stream.h"
#include "app/utils/friendly_error.h"
#include "platform/firebase/firestore/firestore_error.h"
#include "platform/firebase/firestore/query.h"

namespace merovin {

EmployeesProvider::EmployeesProvider(firestore::Firestore* db, QObject* parent)
    : AccountLiveList({"EmployeesProvider", false}, db, parent)
{
}

EmployeesProvider::~EmployeesProvider() = default;

void EmployeesProvider::retry()
{
    // A failure of the new listener shows as the list's error.
    auto listenAgain = [this]() -> QCoro::Task<> {
        try {
            QCoro::Task<> reloading = reload();
            co_await std::move(reloading);
        } catch (const std::exception&) {
        }
    };
    // Started in the provider's own scope, as retry() returns at once and nobody awaits the
    // reload.
    scope_.start(listenAgain);
}

firestore::Query EmployeesProvider::query(const QString& accountId)
{
    return StaffListStream::passesQuery(db(), accountId);
}

void EmployeesProvider::loadStarting()
{
    // The old stream goes first, so it can't deliver the former account's staff into the new load.
    // Without an account id none takes its place.
    stream_.reset();
    const std::optional<QString> id = account() ? account()->effectiveUserId() : std::nullopt;
    if (!id) {
        return;
    }
    stream_ = std::make_unique<StaffListStream>(db(), *id);
    // The list is copied before delivered() is called, so staff() is already current by then.
    connect(stream_.get(), &StaffListStream::listed, this, [this](const std::vector<EmployeeEntry>& staff) {
        staff_ = staff;
        delivered();
    });
}

void EmployeesProvider::takeSnapshot(const firestore::QuerySnapshot& snapshot)
{
    // With no stream there is no account to map the snapshot for, and it is dropped.
    if (stream_) {
        stream_->take(snapshot);
    }
}

void EmployeesProvider::clearItems()
{
    stream_.reset();
    staff_.clear();
}

QString EmployeesProvider::accountUnavailableText(const QString& holderError) const
{
    return holderError;
}

QString EmployeesProvider::setupErrorText(const std::exception& error) const
{
    return friendlyErrorMessage(error);
}

void EmployeesProvider::takeListenError(const firestore::FirestoreError& error)
{
    const QString text = QString::fromUtf8(error.what());
    qCDebug(lcStaffSessions).noquote() << "EmployeesProvider: Error querying passes collection:" << text;
    // The flag tells the base whether the listener failed for lack of permission, apart from the
    // text.
    setError(QStringLiteral("Failed to access passes collection: ") + text,
             failureKind(error) == FailureKind::permissionDenied);
}

} // namespace merovin
