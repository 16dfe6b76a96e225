#pragma once

#include "app/models/pass_validation_result.h"
#include "app/models/template_record.h"
#include "app/services/auth/authed_http.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

class AppLocalizations;
class PassUpdateRelay;
class Preferences;
class ScanNotifier;

// What a validation reads: the catalogue (may be absent), the account and its REST client, the account's
// templates and plans and the desk's template choice (each read when the validation needs it; an empty
// function reads as nothing held), the document store, this desk's location, the window raise and the
// notifier.
struct PassValidatorContext {
    const AppLocalizations* l10n = nullptr;
    std::optional<QString> effectiveUserId;
    std::optional<AuthedHttp> restClient;
    // The account's templates as held now, and a reload of them for a pass whose template is not held.
    std::function<TemplateList()> templates;
    std::function<QCoro::Task<>()> reloadTemplates;
    // A membership plan's daily entrance limit; none for an unknown plan or one without a limit. Throws
    // MembershipPlansUnavailable when the plans cannot be read.
    std::function<QCoro::Task<std::optional<qint64>>(QString planId)> dailyEntranceLimit;
    // The reader's order of template ids, the desk's selected template and its id.
    std::function<QStringList()> readerOrder;
    std::function<std::optional<TemplateRecord>()> selectedTemplate;
    std::function<std::optional<QString>()> selectedTemplateId;
    std::optional<QString> locationId;
    std::optional<QString> locationName;
    // This desk's install id; none: the device id service's.
    std::optional<QString> deskId;
    // Records that the application raised its own window (the reader's focus handling weighs it).
    std::function<void()> noteWindowRaisedByApp;
    // Restores a minimised window, shows and focuses it.
    std::function<QCoro::Task<>()> raiseWindow;
    // None: the process-wide preferences store.
    std::shared_ptr<Preferences> preferences;
    // Required: a validation without it ends as the databaseError result.
    firestore::Firestore* db = nullptr;
    // Where the pass updates of the tap wait until the pass API has them (also while the session has no
    // credentials yet); none: sent once, as they are, with restClient.
    PassUpdateRelay* passUpdates = nullptr;
    ScanNotifier* notifier = nullptr;
    // Told, while the commit that records the scan is on its way, the result the validation returns once that
    // commit is taken; a refused commit judges again and tells again. UI thread; must not block for long.
    std::function<void(const PassValidationResult&)> resultAhead;
};

// Decides whether a scanned pass may enter: looks it up in the account's passes, applies the rules, records
// the scan, starts the arrival increment and posts the notification. Holds no state between calls.
class PassValidator {
public:
    // Every failure after the preferences store was reached becomes the databaseError result.
    static QCoro::Task<PassValidationResult> validatePass(QString payload, QString userId, PassValidatorContext context,
                                                          std::optional<QString> walletType);

    // Runs the arrival increment without a waiter; its failures go to the application log. With a relay, the
    // increment waits in the outbox for the account's session until the pass API has it.
    static void incrementArrivalsInBackground(firestore::Map pass, QString passId, std::optional<AuthedHttp> client,
                                              PassUpdateRelay* queue = nullptr, QString accountId = {});
};

} // namespace merovin
