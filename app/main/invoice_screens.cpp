#include "app/main/invoice_screens.h"

#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/navigation/router/router.h"
#include "app/providers/account_source.h"
#include "app/providers/invoices_provider.h"
#include "app/providers/invoices_provider_inputs.h"
#include "app/screens/invoices/invoices_screen.h"
#include "app/services/auth/session_account.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/cloud/firebase_app.h"
#include "app/services/companies/company_service.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/storage/firebase_storage.h"
#include "platform/os/file_saver.h"

#include <QPointer>

namespace merovin {

QWidget* invoicesPage(const RoutePageRequest& request)
{
    if (request.context == nullptr) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    AppContext& context = *request.context;
    InvoicesProviderInputs inputs;
    // The callbacks can outlive the session object; once it is destroyed they answer as signed out
    // instead of touching freed memory.
    QPointer<SignInState> session = context.signIn();
    inputs.signedIn = [session] { return session && session->signedIn(); };
    inputs.session = [session] { return session ? session->sessionKind() : SessionKind::none; };
    // The account source's scope wins over the user's own id. With scope "A1" and user "U7" the
    // answer is "A1"; with no scope it is "U7", or nullopt when signed out.
    inputs.accountId = [session]() -> std::optional<QString> {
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
    // When this fails, the inputs below stay unset and the page is still built.
    if (clients && clients->isInitialized()) {
        firestore::Firestore* db = &clients->firestore();
        inputs.db = db;
        // Capturing clients as well as db keeps the object that handed out the store alive while
        // this callback is held.
        inputs.companies = [db, clients] { return CompanyService::getCompanies(db, signedInUserId(clients.get())); };
        storage::FirebaseStorage* storage = &clients->firebase().storage();
        inputs.readObject = [storage](QString path) { return storage->getData(path.toStdString()); };
        inputs.api = [clients](const QString& accountId) -> std::optional<AuthedHttp> {
            // Checked at each call, so after a sign-out the provider gets nullopt rather than a
            // client for nobody.
            if (!clients->currentUser()) {
                return std::nullopt;
            }
            return clients->userApi(accountId);
        };
    }
    InvoicesScreenServices screen;
    screen.invoices = std::make_unique<InvoicesProvider>(std::move(inputs));
    screen.saver = std::shared_ptr<FileSaver>(createSystemFileSaver());
    // The services hold a unique_ptr and can't be copied, so they have to be moved into the
    // screen.
    return new InvoicesScreen(std::move(screen));
}

} // namespace merovin
