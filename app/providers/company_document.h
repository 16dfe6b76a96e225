#pragma once

#include "app/models/company.h"
#include "platform/firebase/firestore/listener_registration.h"
#include "platform/firebase/firestore/snapshots.h"

#include <QObject>
#include <optional>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

// One company document followed live. A company once read stays: a later snapshot of a missing document or
// a later error keeps it (the error is shown beside it). Owned by the page; every change emits changed().
class CompanyDocument : public QObject {
    Q_OBJECT
public:
    // `db` may be null: the watch then fails at once.
    CompanyDocument(firestore::Firestore* db, QString companyId, QObject* parent = nullptr);

    const QString& companyId() const { return companyId_; }
    // No snapshot or error since the start (or a retry before any company).
    bool isLoading() const { return loading_; }
    const std::optional<Company>& company() const { return company_; }
    const std::optional<QString>& error() const { return error_; }

    // Starts listening; again after a failure.
    void start();
    void retry();

signals:
    void changed();
    // The first company read, once.
    void firstCompany();

private:
    void take(const firestore::DocumentSnapshot& snapshot);
    void fail(const std::exception& error);

    firestore::Firestore* db_;
    QString companyId_;
    bool loading_ = true;
    std::optional<Company> company_;
    std::optional<QString> error_;
    firestore::ListenerRegistration subscription_;
};

} // namespace merovin
