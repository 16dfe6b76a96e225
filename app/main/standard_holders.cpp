/*
 * Registers the holders that the pages and hooks look up by name in the context. Each entry pairs
 * a name with a factory, and those that depend on the account add a step that initializes the
 * holder from the signed-in user. The network, reader and sign-in holders can be replaced by
 * factories passed in; the rest are fixed here. Factories take the context as an argument and read
 * the clients when they run, so a holder made before the clients are initialized gets a null
 * store.
 */
#include "app/main/standard_holders.h"

#include "app/l10n/localization_provider.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/card_reader_hook.h"
#include "app/navigation/hooks/placeholder_holder.h"
#include "app/navigation/hooks/test_phone_holder.h"
#include "app/navigation/hooks/user_data_sign_in_state.h"
#include "app/providers/cart_provider.h"
#include "app/providers/employees_provider.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/locations_provider.h"
#include "app/providers/membership_plans_provider.h"
#include "app/providers/network_state_provider.h"
#include "app/providers/templates_provider.h"
#include "app/providers/terminals_provider.h"
#include "app/services/auth/authed_http.h"
#include "app/services/cloud/cloud_clients.h"
#include "platform/json/json.h"

#include <QPointer>
#include <algorithm>

namespace merovin {

namespace {

// Wraps an optional factory. The fallback runs only when no factory was given: a factory that
// returns null is taken at its word. Both results are cast to the base type so that the two
// branches agree.
template <typename T, typename Fallback>
AppContext::Factory factoryOr(std::function<T*()> factory, Fallback fallback)
{
    return [factory = std::move(factory), fallback](AppContext&) -> QObject* {
        return factory ? static_cast<QObject*>(factory()) : static_cast<QObject*>(fallback());
    };
}

AppContext::Factory placeholder(const QString& name)
{
    return [name](AppContext&) -> QObject* { return new PlaceholderHolder(name); };
}

// A coroutine of its own that takes the client by value: the client then lives in the coroutine's
// frame until the post ends, even if the callback that started it has been replaced.
QCoro::Task<HttpResponse> postThrough(AuthedHttp http, QString path, Json body)
{
    co_return co_await http.post(std::move(path), std::move(body));
}

void initializeTemplates(QObject* holder, const SignInState& user)
{
    // The holder arrives as a plain object; one of another type under this name is passed over
    // without an error. The other initialize steps here do the same.
    if (auto* templates = qobject_cast<TemplatesProvider*>(holder)) {
        templates->initialize(user.accountSource());
    }
}

void initializeLocations(QObject* holder, const SignInState& user)
{
    if (auto* locations = qobject_cast<LocationsProvider*>(holder)) {
        // Locations take the client as well as the account source, unlike the steps that need the
        // store alone.
        locations->initialize(user.accountSource(), user.authedHttp());
    }
}

void initializeCart(QObject* holder, const SignInState& user)
{
    if (auto* cart = qobject_cast<CartProvider*>(holder)) {
        cart->initialize(user.accountSource());
    }
}

void initializeTerminals(QObject* holder, const SignInState& user)
{
    if (auto* terminals = qobject_cast<TerminalsProvider*>(holder)) {
        terminals->initialize(user.accountSource());
    }
}

void initializeEmployees(QObject* holder, const SignInState& user)
{
    if (auto* employees = qobject_cast<EmployeesProvider*>(holder)) {
        employees->initialize(user.accountSource());
    }
}

void initializePlans(QObject* holder, const SignInState& user)
{
    auto* plans = qobject_cast<MembershipPlansProvider*>(holder);
    if (plans == nullptr) {
        return;
    }
    // Stays empty when the user has no client, and is handed over even so, which clears a client
    // set for an earlier user.
    JsonPost post;
    if (const std::optional<AuthedHttp> http = user.authedHttp()) {
        post = [client = *http](QString path, Json body) {
            return postThrough(client, std::move(path), std::move(body));
        };
    }
    // Set before initializing, so that the plans never start on the new account with the previous
    // client.
    plans->setRestClient(std::move(post));
    plans->initialize(user.accountSource());
}

} // namespace

firestore::Firestore* documentStoreOf(const AppContext& context)
{
    return context.clients && context.clients->isInitialized() ? &context.clients->firestore() : nullptr;
}

// Terminals are checked first and settle it at once when there are any. With no terminals and
// three locations, of which the second has cameras, the search stops at the second and gives true.
// A missing terminals holder does not end the check, but a missing locations holder gives false.
bool accountHasDoorsOrCameras(AppContext& context)
{
    if (const auto* terminals = context.holderAs<TerminalsProvider>(QStringLiteral("TerminalsProvider"));
        terminals != nullptr && !terminals->terminals().empty()) {
        return true;
    }
    const auto* locations = context.holderAs<LocationsProvider>(QStringLiteral("LocationsProvider"));
    if (locations == nullptr) {
        return false;
    }
    const std::vector<Location>& list = locations->locations();
    return std::any_of(list.begin(), list.end(), [](const Location& location) { return location.hasCameras(); });
}

void declareStandardHolders(AppContext& context, StandardHolderFactories f,
                            std::function<LocalizationProvider*()> localization)
{
    // The names are the keys that lookups elsewhere pass as text, so renaming one here compiles
    // and then fails to find the holder at run time. Without a factory the network entry yields
    // null.
    context.declare(QStringLiteral("NetworkProvider"), factoryOr(f.network, [] { return nullptr; }));
    // Copied out so that the stored factory captures only what it uses and does not refer to the
    // parameter, which is gone after this call.
    auto reader = f.reader;
    context.declare(QStringLiteral("CardReaderProvider"), [reader](AppContext& owner) -> QObject* {
        return reader ? static_cast<QObject*>(reader()) : new CardReaderHook(owner);
    });
    auto signIn = f.signIn;
    context.declare(QStringLiteral("UserDataProvider"), [signIn](AppContext& owner) -> QObject* {
        // The default sign-in state is built over the context's clients as they are when the
        // factory runs.
        return signIn ? static_cast<QObject*>(signIn()) : UserDataSignInState::over(owner.clients);
    });
    context.declare(
        QStringLiteral("CartProvider"),
        [](AppContext& owner) -> QObject* { return new CartProvider(documentStoreOf(owner)); }, initializeCart);
    context.declare(QStringLiteral("TestPhonesHolder"), makeTestPhoneHolder);
    context.declare(
        QStringLiteral("LocationsProvider"),
        [](AppContext& owner) -> QObject* {
            // Needs the preferences besides the store, unlike the other store-backed holders here.
            return new FinalHolder<LocationsProvider>(documentStoreOf(owner), owner.preferences);
        },
        initializeLocations);
    context.declare(
        QStringLiteral("TerminalsProvider"),
        [](AppContext& owner) -> QObject* { return new TerminalsProvider(documentStoreOf(owner)); },
        initializeTerminals);
    // A check supplied beforehand is kept. The default one is stored in the context itself, so it
    // holds the context weakly and answers false once that is gone. It looks the holders up at
    // each call and so follows later changes in terminals and cameras.
    if (!context.hasDoorsOrCameras) {
        QPointer<AppContext> owner(&context);
        context.hasDoorsOrCameras = [owner] { return owner && accountHasDoorsOrCameras(*owner); };
    }
    context.declare(
        QStringLiteral("TemplatesProvider"),
        [](AppContext& owner) -> QObject* { return new TemplatesProvider(documentStoreOf(owner)); },
        initializeTemplates);
    context.declare(
        QStringLiteral("MembershipPlansProvider"),
        [](AppContext& owner) -> QObject* { return new MembershipPlansProvider(documentStoreOf(owner)); },
        initializePlans);
    context.declare(
        QStringLiteral("EmployeesProvider"),
        [](AppContext& owner) -> QObject* { return new EmployeesProvider(documentStoreOf(owner)); },
        initializeEmployees);
    context.declare(QStringLiteral("GlobalTemplateProvider"),
                    [](AppContext&) -> QObject* { return new GlobalTemplateProvider(); });
    // Only holds the name's place, so a lookup finds an object that has no behaviour of the theme.
    context.declare(QStringLiteral("AppTheme"), placeholder(QStringLiteral("AppTheme")));
    // There is no default for this one: without a factory the holder is null, and users of it must
    // check.
    context.declare(QStringLiteral("LocalizationProvider"),
                    [localization](AppContext&) -> QObject* { return localization ? localization() : nullptr; });
}

} // namespace merovin
