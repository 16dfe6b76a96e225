#pragma once

#include "app/models/company.h"
#include "app/providers/company_clients.h"
#include "platform/firebase/documents/snapshots.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QUrl>
#include <memory>
#include <optional>

namespace merovin::firestore {
class Firestore;
class ListenerRegistration;
} // namespace merovin::firestore

namespace merovin {

class AccountSource;

// One company document followed live. A company once read stays: a later snapshot of a missing document or
// a later error keeps it (the error is shown beside it). Owned by the page; every change emits changed(). Its
// writes go through the client of the company's own account (the signed-in person's without one); they do
// not notify, the document's next snapshot does.
class CompanyDocument : public QObject {
    Q_OBJECT
public:
    // `db` may be null: the watch then fails at once.
    CompanyDocument(firestore::Firestore* db, QString companyId, QObject* parent = nullptr);
    ~CompanyDocument() override;

    const QString& companyId() const { return companyId_; }
    // No snapshot or error since the start (or a retry before any company).
    bool isLoading() const { return loading_; }
    const std::optional<Company>& company() const { return company_; }
    const std::optional<QString>& error() const { return error_; }

    // Starts listening; again after a failure.
    void start();
    void retry();

    // Who is signed in, and the client the writes ask for.
    void setClients(AccountSource* account, CompanyApiFor apiFor);
    // Writes each key of `businessInfo` as its own field, so keys others wrote stay.
    QCoro::Task<> updateBusinessInfo(firestore::Map businessInfo, qint64 nowMs) const;
    // The payment provider's authorisation address for `mode`.
    QCoro::Task<QUrl> connectUrl(QString mode) const;
    // Unlinks `mode`; whether the back end did.
    QCoro::Task<bool> disconnect(QString mode) const;
    // Makes `mode` the active one; false when the write failed.
    QCoro::Task<bool> setActiveMode(QString mode) const;
    // Uploads a certificate container and its password (sent as given); fails when signed out.
    QCoro::Task<> uploadCertificate(QByteArray bytes, QString password) const;
    // Removes the company's certificate summary.
    QCoro::Task<> removeCertificate() const;

signals:
    void changed();
    // The first company read, once.
    void firstCompany();

private:
    void take(const firestore::DocumentSnapshot& snapshot);
    void fail(const std::exception& error);

    std::optional<AuthedHttp> api() const;

    firestore::Firestore* db_;
    QString companyId_;
    AccountSource* account_ = nullptr;
    CompanyApiFor apiFor_;
    bool loading_ = true;
    std::optional<Company> company_;
    std::optional<QString> error_;
    std::unique_ptr<firestore::ListenerRegistration> subscription_;
};

} // namespace merovin
