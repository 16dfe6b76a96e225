#include "app/main/standard_holders.h"

#include "app/l10n/localization_provider.h"
#include "app/main/app_context.h"
#include "app/main/hooks/placeholder_holder.h"
#include "app/main/hooks/placeholder_sources.h"
#include "app/main/hooks/sign_in_state.h"
#include "app/providers/network_state_provider.h"

namespace merovin {

namespace {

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

void initializeFromUser(QObject* holder, const SignInState& user)
{
    if (auto* placeholder = qobject_cast<PlaceholderHolder*>(holder)) {
        placeholder->initialize(user);
        return;
    }
    if (holder->metaObject()->indexOfMethod("initialize(const merovin::SignInState*)") < 0) {
        return; // a holder without the hook follows the user by itself
    }
    QMetaObject::invokeMethod(holder, "initialize", Qt::DirectConnection, Q_ARG(const merovin::SignInState*, &user));
}

} // namespace

void declareStandardHolders(AppContext& context, StandardHolderFactories f,
                            std::function<LocalizationProvider*()> localization)
{
    context.declare(QStringLiteral("NetworkProvider"), factoryOr(f.network, [] { return nullptr; }));
    context.declare(QStringLiteral("CardReaderProvider"), factoryOr(f.reader, [] { return new NullReaderHook(); }));
    context.declare(QStringLiteral("UserDataProvider"), factoryOr(f.signIn, [] { return nullptr; }));
    context.declare(QStringLiteral("CartProvider"), placeholder(QStringLiteral("CartProvider")));
    context.declare(QStringLiteral("LocationsProvider"), placeholder(QStringLiteral("LocationsProvider")),
                    initializeFromUser);
    context.declare(QStringLiteral("TerminalsProvider"), placeholder(QStringLiteral("TerminalsProvider")),
                    initializeFromUser);
    context.declare(QStringLiteral("TemplatesProvider"), factoryOr(f.templates, [] { return new EmptyTemplateList(); }),
                    initializeFromUser);
    context.declare(QStringLiteral("MembershipPlansProvider"), placeholder(QStringLiteral("MembershipPlansProvider")),
                    initializeFromUser);
    context.declare(QStringLiteral("EmployeesProvider"), placeholder(QStringLiteral("EmployeesProvider")),
                    initializeFromUser);
    context.declare(QStringLiteral("GlobalTemplateProvider"),
                    factoryOr(f.templateSelection, [] { return new LocalTemplateSelection(); }));
    context.declare(QStringLiteral("AppTheme"), placeholder(QStringLiteral("AppTheme")));
    context.declare(QStringLiteral("LocalizationProvider"),
                    [localization](AppContext&) -> QObject* { return localization ? localization() : nullptr; });
}

} // namespace merovin
