#pragma once

#include "app/providers/account_source.h"
#include "platform/async/clock.h"
#include "platform/async/completion.h"
#include "platform/async/task_scope.h"
#include "platform/firebase/documents/snapshots.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace merovin::firestore {
class Firestore;
class FirestoreError;
class ListenerRegistration;
class Query;
} // namespace merovin::firestore

namespace merovin {

// The live list of one collection of the signed-in session's account: it waits for the session, listens to
// the subclass's query, notifies changed() on every change of the list or its loading and error state, and
// starts again (emptied) when the account changes. Destroying it ends its listener and timers; a load or a
// write still awaited then fails on the next turn (the write itself runs to its end). UI thread, whole run.
//
// A holder derives from AccountLiveListOf<T>, says what it listens to (query), how it reads a document
// (read) and which texts its failures show.
class AccountLiveList : public QObject {
    Q_OBJECT
public:
    // The error code shown as the catalogue's authenticationRequired text.
    static inline const QString kAuthenticationRequired = QStringLiteral("authenticationRequired");

    ~AccountLiveList() override;

    bool isLoading() const { return isLoading_; }
    const std::optional<QString>& error() const { return error_; }

    // Binds the list to the session; cheap to call again with the same session.
    void initialize(AccountSource* account);
    // Empties the list (sign-out).
    void clear();

signals:
    void changed();

protected:
    struct Options {
        const char* name;            // in the log
        bool keepWhenAccountArrives; // the first account of a session starts no reset
    };

    // `db`: the document store client (the loads fail without one).
    AccountLiveList(Options options, firestore::Firestore* db, QObject* parent);

    firestore::Firestore& db();
    AccountSource* account() const { return account_; }

    // Starts or joins the subscription; completes with the first list, fails with the load's error.
    QCoro::Task<> load();
    // Forgets a finished load and subscribes again.
    QCoro::Task<> reload();
    // Runs a write of the list's collection: loading while it runs; the caller gets the write's outcome.
    // The write finishes also when the list goes meanwhile.
    QCoro::Task<> write(std::function<QCoro::Task<>()> work, QString failureLog);

    void setError(const std::optional<QString>& message, bool permission = false);
    bool errorIsPermission() const { return permissionDenied_; }
    // A list was taken: clears the loading and error state, notifies and completes a pending load.
    void delivered();

    // The live query of the account `accountId` (the session's effective account).
    virtual firestore::Query query(const QString& accountId) = 0;
    virtual firestore::ListenOptions listenOptions() const { return {}; }
    // Takes one snapshot of the query: replaces the list, then calls delivered().
    virtual void takeSnapshot(const firestore::QuerySnapshot& snapshot) = 0;
    virtual void clearItems() = 0;
    // Called as a load starts, before it notifies.
    virtual void loadStarting() {}
    // The error shown when the session has no account once loaded; `holderError` is its load failure.
    virtual QString accountUnavailableText(const QString& holderError) const = 0;
    // The error shown when the listener could not be set up.
    virtual QString setupErrorText(const std::exception& error) const = 0;
    // Sets the error shown for a failure of the live query.
    virtual void takeListenError(const firestore::FirestoreError& error) = 0;

private:
    void onAccountChanged();
    void waitForUserDataAndInitialize();
    void initializeAfterUserData();
    void resetState();
    void onError(const firestore::FirestoreError& error);
    Completion<void> accountSettled();
    void endAccountWait();

    Options options_;
    firestore::Firestore* db_;
    QPointer<AccountSource> account_;
    bool isLoading_ = true;
    std::optional<QString> error_;
    bool permissionDenied_ = false;
    std::unique_ptr<firestore::ListenerRegistration> subscription_;
    std::optional<Completion<void>> pending_;
    bool initialized_ = false;
    bool listening_ = false;
    std::optional<QString> lastSeenId_;
    QMetaObject::Connection loadedWait_;
    TimerHandle loadDelay_;
    // A load waiting for the session to finish loading, with its limit.
    std::optional<Completion<void>> accountWait_;
    QMetaObject::Connection accountWaitConnection_;
    TimerHandle accountWaitLimit_;
    // The outcomes of writes whose callers still wait.
    std::vector<Completion<void>> writes_;
    TaskScope scope_;
};

// An AccountLiveList of typed items, read document by document.
template <typename T>
class AccountLiveListOf : public AccountLiveList {
public:
    const std::vector<T>& items() const { return items_; }

protected:
    using AccountLiveList::AccountLiveList;

    // One item of a snapshot's document; none leaves the document out.
    virtual std::optional<T> read(const firestore::DocumentSnapshot& document) = 0;
    // Takes the list of a snapshot (or one handed in).
    virtual void deliverItems(std::vector<T> items, bool fromCache)
    {
        static_cast<void>(fromCache);
        items_ = std::move(items);
        delivered();
    }

    void takeSnapshot(const firestore::QuerySnapshot& snapshot) override
    {
        std::vector<T> items;
        items.reserve(snapshot.docs.size());
        for (const firestore::DocumentSnapshot& document : snapshot.docs) {
            if (std::optional<T> item = read(document)) {
                items.push_back(std::move(*item));
            }
        }
        deliverItems(std::move(items), snapshot.metadata.fromCache);
    }
    void clearItems() override { items_.clear(); }

    std::vector<T> items_;
};

} // namespace merovin
