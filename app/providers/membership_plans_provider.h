#pragma once

#include "app/models/membership_plan.h"
#include "app/services/memberships/membership_plans_service.h"
#include "platform/async/clock.h"
#include "platform/async/completion.h"
#include "platform/firebase/firestore/listener_registration.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

namespace merovin::firestore {
class Firestore;
class FirestoreError;
struct QuerySnapshot;
} // namespace merovin::firestore

namespace merovin {

class AccountSource;

// The live list of the account's active membership plans (oldest created first), following the signed-in
// session, with adding (app API), editing and archiving. UI thread, whole run; every change emits changed().
class MembershipPlansProvider : public QObject {
    Q_OBJECT
public:
    static inline const QString kAuthenticationRequired = QStringLiteral("authenticationRequired");

    // `db`: the document store client (the loads fail without one).
    explicit MembershipPlansProvider(firestore::Firestore* db = nullptr, QObject* parent = nullptr);
    ~MembershipPlansProvider() override;

    const std::vector<MembershipPlan>& plans() const { return plans_; }
    bool isLoading() const { return isLoading_; }
    const std::optional<QString>& error() const { return error_; }

    // The REST client addPlan posts through; none while signed out.
    void setRestClient(JsonPost post) { post_ = std::move(post); }

    void initialize(AccountSource* account);
    // Completes with the first snapshot of the live query, fails with its first error.
    QCoro::Task<> loadPlans();
    std::vector<MembershipPlan> activePlans() const;
    std::optional<MembershipPlan> getPlanById(const QString& id) const;
    std::vector<MembershipPlan> getPlansByTemplate(const QString& templateId) const;
    QCoro::Task<> addPlan(MembershipPlan plan);
    QCoro::Task<> updatePlan(QString planId, MembershipPlan plan);
    // Archives: writes only isActive false and updated.
    QCoro::Task<> deletePlan(QString planId);
    void clear();

signals:
    void changed();

private:
    firestore::Firestore& db();
    void onAccountChanged();
    void waitForUserDataAndInitialize();
    void resetState();
    void onSnapshot(const firestore::QuerySnapshot& snapshot);
    void onError(const firestore::FirestoreError& error);
    QCoro::Task<> updateDocument(QString planId, firestore::Map fields, QString failureLog);

    firestore::Firestore* db_;
    QPointer<AccountSource> account_;
    JsonPost post_;
    std::vector<MembershipPlan> plans_;
    bool isLoading_ = true;
    std::optional<QString> error_;
    firestore::ListenerRegistration subscription_;
    std::optional<Completion<void>> pending_;
    bool initialized_ = false;
    bool listening_ = false;
    std::optional<QString> lastAccountId_;
    QMetaObject::Connection loadedWait_;
    TimerHandle loadDelay_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace merovin
