#include "app/providers/company_document.h"

#include "app/log/log_categories.h"
#include "app/utils/friendly_error.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/firestore_error.h"

#include <QDebug>
#include <stdexcept>

namespace merovin {

CompanyDocument::CompanyDocument(firestore::Firestore* db, QString companyId, QObject* parent)
    : QObject(parent), db_(db), companyId_(std::move(companyId))
{
}

void CompanyDocument::start()
{
    subscription_.remove();
    try {
        if (db_ == nullptr) {
            throw std::logic_error("no document store client");
        }
        if (companyId_.isEmpty() || companyId_.contains(QLatin1Char('/'))) {
            throw std::invalid_argument("not a company id");
        }
        subscription_ =
            db_->collection("companies")
                .doc(companyId_.toStdString())
                .addSnapshotListener([this](const firestore::DocumentSnapshot& snapshot) { take(snapshot); },
                                     [this](const firestore::FirestoreError& error) { fail(error); });
    } catch (const std::exception& error) {
        fail(error);
    }
}

void CompanyDocument::retry()
{
    if (!company_) {
        loading_ = true;
    }
    error_.reset();
    emit changed();
    start();
}

void CompanyDocument::take(const firestore::DocumentSnapshot& snapshot)
{
    loading_ = false;
    error_.reset();
    if (!snapshot.exists()) {
        emit changed();
        return;
    }
    const bool first = !company_.has_value();
    try {
        company_ = Company::fromFirestore(snapshot.data(), companyId_);
    } catch (const CompanyFormatError& error) {
        qCDebug(lcCompanies) << "unreadable company" << companyId_ << error.what();
        error_ = friendlyErrorMessage(error);
        emit changed();
        return;
    }
    if (first) {
        emit firstCompany();
    }
    emit changed();
}

void CompanyDocument::fail(const std::exception& error)
{
    loading_ = false;
    error_ = friendlyErrorMessage(error);
    emit changed();
}

} // namespace merovin
