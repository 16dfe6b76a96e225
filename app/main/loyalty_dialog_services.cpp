/*
 * Connects the loyalty dialogs and sheets to the signed-in account. Each opener gathers the
 * account, the desk's location, the pass, its design and the template record into one
 * LoyaltyPassChanges, shows the stamp or points view with it, and waits for the updated pass. The
 * member openers reduce that to whether there was an update, while the scan openers hand the
 * updated pass back. The public functions only wrap these coroutines in callbacks that hold the
 * context weakly.
 */
#include "app/main/loyalty_dialog_services.h"

#include "app/models/template_record.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/navigation/hooks/user_data_sign_in_state.h"
#include "app/providers/locations_provider.h"
#include "app/providers/loyalty_pass_changes.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/mobile/widgets/compact_loyalty_openers.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/templates/pass_image_fetch.h"
#include "app/widgets/loyalty/loyalty_dialog_openers.h"
#include "platform/firebase/firestore/firestore.h"

#include <QPointer>

namespace merovin {

namespace {

std::optional<QString> currentLocationId(const QPointer<AppContext>& context)
{
    const auto* locations =
        context ? context->holderAs<LocationsProvider>(QStringLiteral("LocationsProvider")) : nullptr;
    // No context, no holder and no chosen location all give nullopt.
    return locations ? locations->currentLocationId() : std::nullopt;
}

// The stamp picture through the program's HTTP client; none without one.
StampImageFetch imageFetchOf(const QPointer<AppContext>& context)
{
    const std::shared_ptr<CloudClients> clients = context ? context->clients : nullptr;
    if (!clients) {
        // An empty function tells the dialog that pictures can't be fetched.
        return {};
    }
    // The captured pointer keeps the clients, and with them the HTTP client, alive while the
    // dialog holds this function.
    return [clients](QString url) { return fetchPassImage(clients->http(), std::move(url)); };
}

firestore::Map designOf(const firestore::Map& templateRecord)
{
    return templatePassDesign(templateRecord);
}

// What one dialog sends for the pass, as the signed-in account at the desk's location.
std::shared_ptr<LoyaltyPassChanges> changesOf(const QPointer<AppContext>& context, firestore::Map pass,
                                              firestore::Map design, firestore::Map templateRecord)
{
    // The account and location are read once, when the dialog opens. Switching the desk's location
    // while it is open doesn't change where this dialog's updates are recorded.
    return std::make_shared<LoyaltyPassChanges>(stampAccountOf(context), currentLocationId(context), std::move(pass),
                                                std::move(design), std::move(templateRecord));
}

// Gives true if the dialog came back with an updated pass, and false if it came back with none or
// couldn't be opened. The weak pointers are taken by value, so the coroutine holds its own copies.
QCoro::Task<bool> openMemberLoyalty(QPointer<AppContext> context, QPointer<QWidget> over, firestore::Map pass,
                                    TemplateRecord templateRecord, LoyaltyCounter counter)
{
    // Either one may have been destroyed between the making of the callback and its use.
    if (!context || !over) {
        co_return false;
    }
    // The record is copied, not moved: two arguments read it, and C++ doesn't fix the order in
    // which they are evaluated, so a move could empty it before designOf() reads it.
    const std::shared_ptr<LoyaltyPassChanges> changes =
        changesOf(context, std::move(pass), designOf(templateRecord), templateRecord);
    if (counter == LoyaltyCounter::stamps) {
        // The dialog starts with this call, as QCoro tasks run at once; the co_await below only
        // waits for it to close with a result.
        QCoro::Task<std::optional<firestore::Map>> showing =
            showDesktopStampDialog(over, changes, imageFetchOf(context));
        const std::optional<firestore::Map> updated = co_await std::move(showing);
        co_return updated.has_value();
    }
    // Points need no stamp picture, so no image fetch is passed.
    QCoro::Task<std::optional<firestore::Map>> showing = showDesktopPointsDialog(over, changes);
    const std::optional<firestore::Map> updated = co_await std::move(showing);
    co_return updated.has_value();
}

// Follows the same steps and gives the same answers as openMemberLoyalty, but shows the compact
// sheets. A change to how updates are built or reported belongs in both.
QCoro::Task<bool> openCompactLoyalty(QPointer<AppContext> context, QPointer<QWidget> over, firestore::Map pass,
                                     TemplateRecord templateRecord, LoyaltyCounter counter)
{
    if (!context || !over) {
        co_return false;
    }
    const std::shared_ptr<LoyaltyPassChanges> changes =
        changesOf(context, std::move(pass), designOf(templateRecord), templateRecord);
    if (counter == LoyaltyCounter::stamps) {
        QCoro::Task<std::optional<firestore::Map>> showing =
            showCompactStampSheet(over, changes, imageFetchOf(context));
        const std::optional<firestore::Map> updated = co_await std::move(showing);
        co_return updated.has_value();
    }
    QCoro::Task<std::optional<firestore::Map>> showing = showCompactPointsSheet(over, changes);
    const std::optional<firestore::Map> updated = co_await std::move(showing);
    co_return updated.has_value();
}

QCoro::Task<std::optional<firestore::Map>> openScanLoyalty(QPointer<AppContext> context, QPointer<QWidget> over,
                                                           firestore::Map pass, PassValidationResult result,
                                                           LoyaltyCounter counter)
{
    // A scan result can lack a template record, and without one there is neither a design to fall
    // back on nor a record to send, so nothing is opened.
    if (!context || !over || !result.templateRecord) {
        co_return std::nullopt;
    }
    if (counter == LoyaltyCounter::stamps) {
        // The design that came with the scan result is preferred, and the one in the template
        // record is used only when there is none. The points branch below doesn't look at
        // passTemplate and takes the record's design in both cases.
        const firestore::Map design = result.passTemplate.value_or(designOf(*result.templateRecord));
        const std::shared_ptr<LoyaltyPassChanges> changes =
            changesOf(context, std::move(pass), design, *result.templateRecord);
        QCoro::Task<std::optional<firestore::Map>> showing =
            showDesktopStampDialog(over, changes, imageFetchOf(context));
        // The whole updated pass goes back to the caller, where the member openers return just a
        // bool.
        co_return co_await std::move(showing);
    }
    const std::shared_ptr<LoyaltyPassChanges> changes =
        changesOf(context, std::move(pass), designOf(*result.templateRecord), *result.templateRecord);
    QCoro::Task<std::optional<firestore::Map>> showing = showDesktopPointsDialog(over, changes);
    co_return co_await std::move(showing);
}

} // namespace

// Filled in two independent steps, so a partly filled account is a normal result: with initialized
// clients and nobody signed in, db is set while accountId is empty. A null context gives a default
// account.
StampAccount stampAccountOf(AppContext* context)
{
    StampAccount account;
    if (context == nullptr) {
        return account;
    }
    if (const std::shared_ptr<CloudClients> clients = context->clients; clients && clients->isInitialized()) {
        account.db = &clients->firestore();
    }
    // If the sign-in state is backed by a user data provider, client and id both come from that
    // provider. If it is of another class, or has no provider yet, the second branch uses the
    // general interface. The cast of a null sign-in state gives null, so that case falls through
    // both branches.
    if (auto* user = qobject_cast<UserDataSignInState*>(context->signIn()); user != nullptr && user->provider()) {
        account.client = user->provider()->authedHttp();
        // A missing id becomes an empty string, so users of the account test for emptiness, not
        // for nullopt.
        account.accountId = user->provider()->effectiveUserId().value_or(QString());
    } else if (SignInState* other = context->signIn()) {
        account.client = other->authedHttp();
        account.accountId = other->effectiveAccountId().value_or(QString());
    }
    return account;
}

std::function<QCoro::Task<bool>(QWidget*, firestore::Map, TemplateRecord, LoyaltyCounter)>
memberLoyaltyDialog(AppContext& context)
{
    // The returned function can be kept longer than the context lives. The guard is then null, and
    // a call answers false without opening a dialog.
    const QPointer<AppContext> guard(&context);
    return [guard](QWidget* over, firestore::Map pass, TemplateRecord templateRecord, LoyaltyCounter counter) {
        return openMemberLoyalty(guard, QPointer<QWidget>(over), std::move(pass), std::move(templateRecord), counter);
    };
}

std::function<QCoro::Task<bool>(QWidget*, firestore::Map, TemplateRecord, LoyaltyCounter)>
compactMemberLoyaltySheets(AppContext& context)
{
    // Held weakly for the same reason as in memberLoyaltyDialog.
    const QPointer<AppContext> guard(&context);
    return [guard](QWidget* over, firestore::Map pass, TemplateRecord templateRecord, LoyaltyCounter counter) {
        return openCompactLoyalty(guard, QPointer<QWidget>(over), std::move(pass), std::move(templateRecord), counter);
    };
}

// Sets openStamps and openPoints and leaves the other services as they are. Both callbacks run
// openScanLoyalty and differ only in the counter they pass, which picks the dialog and the source
// of the design.
void setScanLoyaltyDialogs(ScanResultServices& services, AppContext& context)
{
    const QPointer<AppContext> guard(&context);
    services.openStamps = [guard](QWidget* over, firestore::Map pass, PassValidationResult result) {
        return openScanLoyalty(guard, QPointer<QWidget>(over), std::move(pass), std::move(result),
                               LoyaltyCounter::stamps);
    };
    services.openPoints = [guard](QWidget* over, firestore::Map pass, PassValidationResult result) {
        return openScanLoyalty(guard, QPointer<QWidget>(over), std::move(pass), std::move(result),
                               LoyaltyCounter::points);
    };
}

} // namespace merovin
