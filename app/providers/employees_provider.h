#pragma once

#include "platform/async/clock.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

class AccountSource;
class StaffListStream;

// Keeps the acting account's staff list live for the whole run: bound to the signed-in user's state, it waits
// for the account id (every 100 ms, at most 10 s), follows it every 2 s and notifies changed() on every list
// and every error; it shows nothing itself. UI thread.
class EmployeesProvider : public QObject {
    Q_OBJECT
public:
    // `db`: the document store (nothing is followed without one); `clock`: the process clock when null.
    explicit EmployeesProvider(firestore::Firestore* db, Clock* clock = nullptr, QObject* parent = nullptr);
    ~EmployeesProvider() override;

    // Binds the user's state; a later call with the same state and account does nothing.
    void initialize(AccountSource* user);
    // Stops following and forgets the account (sign-out).
    void clear();

    const std::optional<QString>& followedAccountId() const { return accountId_; }

signals:
    void changed();

private:
    void startWatch();
    void waitForUserData();
    void follow();
    std::optional<QString> effectiveUserId() const;
    Clock& clock() const;

    firestore::Firestore* db_;
    Clock* clock_;
    QPointer<AccountSource> user_;
    std::optional<QString> accountId_;
    std::optional<QString> lastWatched_;
    bool watchedOnce_ = false;
    bool initialized_ = false;
    qint64 waitStartedMs_ = 0;
    std::unique_ptr<StaffListStream> stream_;
    TimerHandle wait_;
    TimerHandle watch_;
};

} // namespace merovin
