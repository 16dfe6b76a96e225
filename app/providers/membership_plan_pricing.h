#pragma once

#include "app/models/company.h"
#include "app/models/plan_connection.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <set>
#include <vector>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

class CloudClients;

// The plan sheets' way to the account's companies and their payment accounts: which companies and modes are
// connected, and the prices a plan gets on them. Shared by the sheets and the writes that outlive them.
class MembershipPlanPricing {
public:
    // `db`: the document store the companies and payment states are read from; `clients`: who is signed in and
    // the app API client the prices are asked through. Without them every read fails.
    MembershipPlanPricing(firestore::Firestore* db, std::shared_ptr<CloudClients> clients);
    ~MembershipPlanPricing();

    // The signed-in person's companies, oldest first.
    QCoro::Task<std::vector<Company>> companies() const;
    // Whether the person's payment account is connected in `mode`.
    QCoro::Task<bool> isModeConnected(QString userId, QString mode) const;
    // Brings the plan's prices in step with the selection, asked in `accountId` (see syncPlanPrices).
    QCoro::Task<PlanPriceRun> syncPrices(MembershipPlan plan, MembershipPlan madeFor,
                                         std::vector<PlanConnection> connections, std::set<QString> selection,
                                         QString accountId) const;
    // A fresh price for one connection that has one, asked in `accountId` (see recreateConnectionPrice).
    QCoro::Task<PlanPriceRun> recreatePrice(MembershipPlan plan, PlanConnection connection, QString accountId) const;

private:
    firestore::Firestore* db_ = nullptr;
    std::shared_ptr<CloudClients> clients_;
};

} // namespace merovin
