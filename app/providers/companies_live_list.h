#pragma once

#include "app/models/company.h"
#include "app/providers/account_live_list.h"
#include "app/providers/company_clients.h"

#include <QCoroTask>
#include <QString>

#include <vector>

namespace merovin {

// The live list of the account's companies, oldest created first. A refusal to show another account's
// companies (a team member acting there) reads as none, and so does a signed-out session; the same refusal
// on the own account is an error. Owned by the page that shows it; every change emits changed().
class CompaniesLiveList : public AccountLiveListOf<Company> {
    Q_OBJECT
public:
    explicit CompaniesLiveList(firestore::Firestore* db = nullptr, QObject* parent = nullptr);

    const std::vector<Company>& companies() const { return items(); }
    // The failure the page shows; none while signed out.
    std::optional<QString> failure() const;
    std::optional<Company> companyById(const QString& id) const;
    // Listens again from the start.
    QCoro::Task<> retry();

    // The client adding a company asks for (as the owner signed in: the back end does not take the account's
    // key alone for this).
    void setApiFor(CompanyApiFor apiFor) { apiFor_ = std::move(apiFor); }
    // Adds a company named `name` to the acting account (the back end creates it); fails when signed out.
    QCoro::Task<> createCompany(QString name) const;
    // Deletes a company of `accountId`; fails while an invoice or a location of the account names it.
    QCoro::Task<> deleteCompany(QString companyId, QString accountId) const;

private:
    firestore::Query query(const QString& accountId) override;
    std::optional<Company> read(const firestore::DocumentSnapshot& document) override;
    void deliverItems(std::vector<Company> items, bool fromCache) override;
    QString accountUnavailableText(const QString& holderError) const override;
    QString setupErrorText(const std::exception& error) const override;
    void takeListenError(const firestore::FirestoreError& error) override;

    firestore::Firestore* store_;
    CompanyApiFor apiFor_;
};

} // namespace merovin
