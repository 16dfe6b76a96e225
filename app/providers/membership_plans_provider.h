#pragma once

#include "app/models/membership_plan.h"
#include "app/providers/account_live_list.h"
#include "app/utils/json_post.h"
#include "platform/errors/error.h"

#include <QCoroTask>
#include <optional>
#include <vector>

namespace merovin {

// An edit found its plan archived or gone.
class PlanArchivedError : public Error {
public:
    PlanArchivedError() : Error({"membership_plans", "archived"}, "The membership plan was deleted meanwhile") {}
};

// The live list of the account's active membership plans (oldest created first), following the signed-in
// session, with adding (app API), editing and archiving. UI thread, whole run; every change emits changed().
class MembershipPlansProvider : public AccountLiveListOf<MembershipPlan> {
    Q_OBJECT
public:
    // `db`: the document store client (the loads fail without one).
    explicit MembershipPlansProvider(firestore::Firestore* db = nullptr, QObject* parent = nullptr);

    const std::vector<MembershipPlan>& plans() const { return items(); }

    // The REST client addPlan posts through; none while signed out.
    void setRestClient(JsonPost post) { post_ = std::move(post); }

    // Completes with the first snapshot of the live query, fails with its first error.
    QCoro::Task<> loadPlans() { return load(); }
    std::vector<MembershipPlan> activePlans() const;
    std::optional<MembershipPlan> getPlanById(const QString& id) const;
    std::vector<MembershipPlan> getPlansByTemplate(const QString& templateId) const;
    QCoro::Task<> addPlan(MembershipPlan plan);
    // Writes the fields `edited` changed against `opened` (never isActive, created, userId or templateId)
    // and updated. Fails with PlanArchivedError when the plan is no longer active, so an edit cannot bring
    // back a plan archived meanwhile.
    QCoro::Task<> updatePlan(QString planId, MembershipPlan opened, MembershipPlan edited);
    // Archives: writes only isActive false and updated.
    QCoro::Task<> deletePlan(QString planId);

private:
    firestore::Query query(const QString& accountId) override;
    std::optional<MembershipPlan> read(const firestore::DocumentSnapshot& document) override;
    QString accountUnavailableText(const QString& holderError) const override;
    QString setupErrorText(const std::exception& error) const override;
    void takeListenError(const firestore::FirestoreError& error) override;
    QCoro::Task<> updateDocument(QString planId, firestore::Map fields, QString failureLog);
    QCoro::Task<> updateActiveDocument(QString planId, firestore::Map fields);
    QCoro::Task<> commitIfActive(QString planId, firestore::Map fields);

    JsonPost post_;
};

} // namespace merovin
