#pragma once

#include "app/models/template_record.h"
#include "platform/async/clock.h"
#include "platform/async/completion.h"
#include "platform/firebase/firestore/listener_registration.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

namespace merovin::firestore {
class Firestore;
class FirestoreError;
struct QuerySnapshot;
} // namespace merovin::firestore

namespace merovin {

class AccountSource;

// The live list of the acting account's templates (newest created first), following the signed-in session:
// a change of account empties it and subscribes anew. Makes the single active template the default when
// none is stored. Lives on the UI thread for the whole run; every change emits changed().
class TemplatesProvider : public QObject {
    Q_OBJECT
public:
    // The error code shown as the catalogue's authenticationRequired text.
    static inline const QString kAuthenticationRequired = QStringLiteral("authenticationRequired");

    // `db`: the document store client (the loads fail without one).
    explicit TemplatesProvider(firestore::Firestore* db = nullptr, QObject* parent = nullptr);
    ~TemplatesProvider() override;

    const TemplateList& templates() const { return templates_; }
    bool isLoading() const { return isLoading_; }
    const std::optional<QString>& error() const { return error_; }
    bool permissionDenied() const { return permissionDenied_; }
    bool fromCache() const { return fromCache_; }
    // The records whose status is "active", in list order.
    TemplateList activeTemplates() const;

    // Binds the store to the session; cheap to call again with the same session.
    void initialize(AccountSource* account);
    // Starts or joins the subscription; completes with the first list, fails with the load's error.
    QCoro::Task<> loadTemplates();
    // Forgets a finished load and subscribes again.
    QCoro::Task<> refreshTemplates();
    // Empties the store (sign-out).
    void clear();
    // Takes a delivered list of the live query (also one a test hands in): replaces the templates, clears
    // the loading and error state and completes a pending load.
    void deliver(TemplateList records, bool fromCache);

signals:
    void changed();

private:
    firestore::Firestore& db();
    void onAccountChanged();
    void waitForUserDataAndInitialize();
    void initializeAfterUserData();
    void resetState();
    void setError(const std::optional<QString>& message, bool permission = false);
    void onSnapshot(const firestore::QuerySnapshot& snapshot);
    void onError(const firestore::FirestoreError& error);
    QCoro::Task<> waitUntilAccountLoaded(qint64 limitMs);
    void autoSelectDefaultIfNeeded();

    firestore::Firestore* db_;
    QPointer<AccountSource> account_;
    TemplateList templates_;
    bool isLoading_ = true;
    std::optional<QString> error_;
    bool permissionDenied_ = false;
    bool fromCache_ = true;
    firestore::ListenerRegistration subscription_;
    std::optional<Completion<void>> pending_;
    bool initialized_ = false;
    bool listening_ = false;
    std::optional<QString> lastSeenId_;
    QMetaObject::Connection loadedWait_;
    TimerHandle loadDelay_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace merovin
