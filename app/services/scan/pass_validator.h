#pragma once

#include "app/models/pass_validation_result.h"
#include "app/services/auth/authed_http.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

class AppLocalizations;
class GlobalTemplateProvider;
class MembershipPlansProvider;
class Preferences;
class ScanNotifier;
class TemplatesProvider;
class UserDataProvider;

// What a validation reads at its start: the catalogue (may be absent), the account and its REST client,
// the stores, this desk's location, the window raise and the notifier.
struct PassValidatorContext {
    const AppLocalizations* l10n = nullptr;
    std::optional<QString> effectiveUserId;
    std::optional<AuthedHttp> restClient;
    QPointer<TemplatesProvider> templates;
    QPointer<MembershipPlansProvider> plans;
    QPointer<GlobalTemplateProvider> selection;
    std::optional<QString> locationId;
    std::optional<QString> locationName;
    // Records that the application raised its own window (the reader's focus handling weighs it).
    std::function<void()> noteWindowRaisedByApp;
    // Restores a minimised window, shows and focuses it.
    std::function<QCoro::Task<>()> raiseWindow;
    // None: the process-wide preferences store.
    std::shared_ptr<Preferences> preferences;
    firestore::Firestore* db = nullptr;
    ScanNotifier* notifier = nullptr;

    // The account id and REST client of the signed-in person.
    void takeAccountFrom(const UserDataProvider& userData);
};

// Decides whether a scanned pass may enter: looks it up in the account's passes, applies the rules, records
// the scan, starts the arrival increment and posts the notification. Holds no state between calls.
class PassValidator {
public:
    // Every failure after the preferences store was reached becomes the databaseError result.
    static QCoro::Task<PassValidationResult> validatePass(QString payload, QString userId, PassValidatorContext context,
                                                          std::optional<QString> walletType);

    // Runs the arrival increment without a waiter; its failures go to the application log.
    static void incrementArrivalsInBackground(firestore::Map pass, QString passId, std::optional<AuthedHttp> client);
};

} // namespace merovin
