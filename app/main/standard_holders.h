#pragma once

#include <functional>

namespace merovin {

class AppContext;
class LocalizationProvider;
class NetworkProvider;
class ReaderHook;
class SignInState;
class TemplateListSource;
class TemplateSelectionSource;

// The factories of the holders this program has; an absent one gives the stand-in.
struct StandardHolderFactories {
    std::function<NetworkProvider*()> network;
    std::function<ReaderHook*()> reader;
    std::function<SignInState*()> signIn;
    std::function<TemplateListSource*()> templates;
    std::function<TemplateSelectionSource*()> templateSelection;
};

inline constexpr const char* kHolderOrder[] = {
    "NetworkProvider",   "CardReaderProvider",     "UserDataProvider",  "CartProvider",
    "LocationsProvider", "TerminalsProvider",      "TemplatesProvider", "MembershipPlansProvider",
    "EmployeesProvider", "GlobalTemplateProvider", "AppTheme",          "LocalizationProvider",
};

// Declares the twelve holders in their provision order; holders 5 to 9 follow the signed-in user.
// `localization` gives the root view's language holder.
void declareStandardHolders(AppContext& context, StandardHolderFactories factories,
                            std::function<LocalizationProvider*()> localization);

} // namespace merovin
