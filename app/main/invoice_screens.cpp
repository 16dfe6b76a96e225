#include "app/main/invoice_screens.h"

#include "app/log/log_categories.h"
#include "app/main/context/app_context.h"
#include "app/main/hooks/sign_in_state.h"
#include "app/main/router/router.h"
#include "app/providers/account_source.h"
#include "app/screens/invoices/invoices_screen.h"
#include "app/services/auth/session_account.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/cloud/firebase_app.h"
#include "app/services/companies/company_service.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/storage/firebase_storage.h"
#include "platform/os/file_saver.h"

#include <QPointer>

namespace merovin {

namespace {

// businessInfo.isVatRegistered of the account's users document; false when absent or unreadable.
QCoro::Task<bool> accountVat(firestore::Firestore* db, QString accountId)
{
    try {
        QCoro::Task<firestore::DocumentSnapshot> reading = db->collection("users").doc(accountId.toStdString()).get();
        const firestore::DocumentSnapshot snapshot = co_await std::move(reading);
        const firestore::Map data = snapshot.data();
        const firestore::Value* business = data.find("businessInfo");
        const firestore::Value* flag =
            business && business->isMap() ? business->asMap().find("isVatRegistered") : nullptr;
        co_return flag && flag->boolOr(false);
    } catch (const std::exception& error) {
        rethrowIfCancelled();
        qCDebug(lcCompanies) << "Error fetching user-level VAT fallback:" << error.what();
        co_return false;
    }
}

} // namespace

QWidget* invoicesPage(const RoutePageRequest& request)
{
    if (request.context == nullptr) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    AppContext& context = *request.context;
    InvoicesScreenServices services;
    QPointer<SignInState> session = context.signIn();
    services.signedIn = [session] { return session && session->signedIn(); };
    services.session = [session] { return session ? session->sessionKind() : SessionKind::none; };
    services.accountId = [session]() -> std::optional<QString> {
        if (!session) {
            return std::nullopt;
        }
        if (AccountSource* account = session->accountSource()) {
            if (std::optional<QString> acting = account->templatesScopeId()) {
                return acting;
            }
        }
        return session->signedIn() ? std::optional<QString>(session->userId()) : std::nullopt;
    };
    std::shared_ptr<CloudClients> clients = context.clients;
    if (clients && clients->isInitialized()) {
        firestore::Firestore* db = &clients->firestore();
        services.db = db;
        services.companies = [db, clients] { return CompanyService::getCompanies(db, signedInUserId(clients.get())); };
        services.accountVatRegistered = [db](QString accountId) { return accountVat(db, std::move(accountId)); };
        storage::FirebaseStorage* storage = &clients->firebase().storage();
        services.readObject = [storage](QString path) { return storage->getData(path.toStdString()); };
        services.api = [clients](const QString& accountId) -> std::optional<AuthedHttp> {
            if (!clients->currentUser()) {
                return std::nullopt;
            }
            return clients->userApi(accountId);
        };
    }
    services.saver = std::shared_ptr<FileSaver>(createSystemFileSaver());
    return new InvoicesScreen(std::move(services));
}

} // namespace merovin
