/*
 * Follows one company document and offers the writes a page makes on it. start() checks the store
 * and the id, then registers a listener whose snapshots go to take() and whose errors go to
 * fail(); both update loading_, error_ and company_ before emitting changed(). The writes are
 * plain functions that hand copies of their inputs to free coroutines or services, and leave
 * company_ alone until a snapshot brings the result. setClients() has to come before the writes
 * that need an API client, since api() finds none without it.
 */
#include "app/providers/company_document.h"

#include "app/log/log_categories.h"
#include "app/models/document_fields.h"
#include "app/providers/account_source.h"
#include "app/services/auth/authed_http.h"
#include "app/services/companies/certificate_upload.h"
#include "app/services/companies/company_service.h"
#include "app/services/companies/stripe_service.h"
#include "app/utils/friendly_error.h"
#include "platform/errors/error.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/firestore_error.h"
#include "platform/firebase/firestore/listener_registration.h"

#include <QDebug>
#include <stdexcept>

namespace merovin {

CompanyDocument::CompanyDocument(firestore::Firestore* db, QString companyId, QObject* parent)
    : QObject(parent), db_(db), companyId_(std::move(companyId))
{
}

CompanyDocument::~CompanyDocument() = default;

namespace {

// The service is taken by value here and in the two helpers below, so it lives in the coroutine
// frame while the request is pending, whatever happens to the CompanyDocument that asked.
QCoro::Task<QUrl> askConnectUrl(StripeService service, QString mode, QString companyId)
{
    QCoro::Task<QUrl> asking = service.getConnectUrl(std::move(mode), std::move(companyId));
    QUrl address = co_await std::move(asking);
    co_return address;
}

QCoro::Task<bool> unlink(StripeService service, QString mode, QString companyId)
{
    QCoro::Task<bool> unlinking = service.disconnect(std::move(mode), std::move(companyId));
    const bool unlinked = co_await std::move(unlinking);
    co_return unlinked;
}

QCoro::Task<bool> activate(StripeService service, QString mode, QString companyId)
{
    QCoro::Task<bool> writing = service.setActiveMode(std::move(mode), std::move(companyId));
    const bool written = co_await std::move(writing);
    co_return written;
}

QCoro::Task<> uploadWith(std::optional<AuthedHttp> api, QByteArray bytes, QString password, QString companyId)
{
    if (!api) {
        throw Error({"companies", "not-signed-in"}, "User not authenticated");
    }
    QCoro::Task<Pkcs12Result> uploading =
        parsePkcs12(*api, std::move(bytes), std::move(password), std::move(companyId));
    // The parsed result is dropped; the awaiting is there to pass a failure on to the caller.
    co_await std::move(uploading);
}

QCoro::Task<> dropCertificate(firestore::Firestore* db, QString companyId)
{
    if (db == nullptr) {
        throw Error({"companies", "no-client"}, "no document store client");
    }
    firestore::DocumentReference document = db->doc("companies/" + companyId.toStdString());
    firestore::Map fields;
    // The delete marker in an update removes this one field and leaves the rest of the document as
    // it is.
    fields.set("fiscalization", firestore::Value::deleteField());
    QCoro::Task<> writing = document.update(std::move(fields));
    co_await std::move(writing);
}

} // namespace

void CompanyDocument::setClients(AccountSource* account, CompanyApiFor apiFor)
{
    account_ = account;
    apiFor_ = std::move(apiFor);
}

std::optional<AuthedHttp> CompanyDocument::api() const
{
    // A signed-in user is required even when the company names its owner, because the client acts
    // on that person's behalf.
    const std::optional<QString> user = account_ ? account_->signedInUserId() : std::nullopt;
    if (!user || !apiFor_) {
        return std::nullopt;
    }
    // With "a" signed in and a company of user "b", the client is made for "b". Before the company
    // is read, or when its userId is empty, it is made for "a".
    return apiFor_(company_ && !company_->userId.isEmpty() ? company_->userId : *user);
}

QCoro::Task<> CompanyDocument::updateBusinessInfo(firestore::Map businessInfo, qint64 nowMs) const
{
    return CompanyService::updateBusinessInfo(db_, companyId_, std::move(businessInfo), nowMs);
}

QCoro::Task<QUrl> CompanyDocument::connectUrl(QString mode) const
{
    return askConnectUrl(StripeService(db_, api()), std::move(mode), companyId_);
}

QCoro::Task<bool> CompanyDocument::disconnect(QString mode) const
{
    return unlink(StripeService(db_, api()), std::move(mode), companyId_);
}

QCoro::Task<bool> CompanyDocument::setActiveMode(QString mode) const
{
    return activate(StripeService(db_, api()), std::move(mode), companyId_);
}

QCoro::Task<> CompanyDocument::uploadCertificate(QByteArray bytes, QString password) const
{
    return uploadWith(api(), std::move(bytes), std::move(password), companyId_);
}

QCoro::Task<> CompanyDocument::removeCertificate() const
{
    return dropCertificate(db_, companyId_);
}

void CompanyDocument::start()
{
    // The old listener goes first, so a repeated start() never has two of them feeding take(), and
    // a start that fails below leaves none.
    subscription_.reset();
    try {
        if (db_ == nullptr) {
            throw Error({"companies", "no-client"}, "no document store client");
        }
        // A slash separates path segments in Firestore, so an id holding one would address
        // something other than a document directly in "companies".
        if (companyId_.isEmpty() || companyId_.contains(QLatin1Char('/'))) {
            throw Error({"companies", "no-id"}, "not a company id");
        }
        subscription_ = std::make_unique<firestore::ListenerRegistration>(
            db_->collection("companies")
                .doc(companyId_.toStdString())
                .addSnapshotListener([this](const firestore::DocumentSnapshot& snapshot) { take(snapshot); },
                                     [this](const firestore::FirestoreError& error) { fail(error); }));
    } catch (const std::exception& error) {
        // Failed checks end in the same place as listener errors, so callers of start() get no
        // exception but a changed() with error_ set, possibly before start() returns.
        fail(error);
    }
}

void CompanyDocument::retry()
{
    // The loading state returns only when there is nothing to show; a company already read stays
    // visible during the retry.
    if (!company_) {
        loading_ = true;
    }
    error_.reset();
    // Announced before start(), because start() may fail at once and its error must be the last
    // state the page hears of.
    emit changed();
    start();
}

void CompanyDocument::take(const firestore::DocumentSnapshot& snapshot)
{
    loading_ = false;
    error_.reset();
    // company_ is left untouched here, so a document deleted while the page is open keeps its last
    // contents.
    if (!snapshot.exists()) {
        emit changed();
        return;
    }
    // Noted before the assignment below, which would make the answer false every time. An
    // unreadable first document leaves company_ empty, so firstCompany() waits for the first
    // readable one.
    const bool first = !company_.has_value();
    try {
        company_ = Company::fromFirestore(snapshot.data(), companyId_);
    } catch (const DocumentFormatError& error) {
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
