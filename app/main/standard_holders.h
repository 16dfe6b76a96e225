#pragma once

#include <functional>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

class AppContext;
class LocalizationProvider;
class NetworkProvider;
class ReaderHook;
class SignInState;

// The factories of the holders a run may replace; an absent one gives the program's own (the card
// reader holder over the reader tool, and the user data over the context's clients).
struct StandardHolderFactories {
    std::function<NetworkProvider*()> network;
    std::function<ReaderHook*()> reader;
    std::function<SignInState*()> signIn;
};

inline constexpr const char* kHolderOrder[] = {
    "NetworkProvider",   "CardReaderProvider",     "UserDataProvider",  "CartProvider",
    "LocationsProvider", "TerminalsProvider",      "TemplatesProvider", "MembershipPlansProvider",
    "EmployeesProvider", "GlobalTemplateProvider", "AppTheme",          "LocalizationProvider",
};

// The document store of the context's clients; none before the clients' app is initialized.
firestore::Firestore* documentStoreOf(const AppContext& context);

// Whether the account has door terminals or a location with cameras (the sidebar's doors entry).
bool accountHasDoorsOrCameras(AppContext& context);

// Declares the twelve holders in their provision order; holders 5 to 9 follow the signed-in user (the
// record stores through its account source). `localization` gives the root view's language holder.
void declareStandardHolders(AppContext& context, StandardHolderFactories factories,
                            std::function<LocalizationProvider*()> localization);

} // namespace merovin
