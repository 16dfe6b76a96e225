#pragma once

#include "app/config/auth_endpoints.h"
#include "app/l10n/app_localizations.h"
#include "app/providers/account_source.h"
#include "app/providers/membership_plans_provider.h"
#include "app/providers/pass_validator_inputs.h"
#include "app/providers/templates_provider.h"
#include "app/services/reader/kestrune_cli_bridge.h"
#include "app/services/scan/card_read_dispatch.h"
#include "app/services/scan/card_scanning.h"
#include "app/services/scan/pass_validator.h"
#include "app/services/scan/scan_notifier.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/http/http_client.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"
#include "tests/support/test_paths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace merovin::test {

// One account of the sandbox: its sign-in, document client and the API key the server issued.
struct ScanAccount {
    // Declared before db, whose token provider comes from it. Members are destroyed in reverse
    // order, so the document client goes first.
    std::unique_ptr<auth::FirebaseAuth> auth;
    std::unique_ptr<firestore::Firestore> db;
    QString uid;
    // Stays empty when the profile holds no text under apiKey; callers assert on that before they
    // use it.
    QString apiKey;
};

// The reader as the dispatch sees it, over the real bridge and stand-in.
struct BridgeReader : ScanReaderFeedback {
    // Keeps a reference, so the bridge must outlive this reader.
    explicit BridgeReader(KestruneCliBridge& bridge) : bridge(bridge) {}
    KestruneCliBridge& bridge;
    // Set by the test from the latest read before it calls the dispatch; empty until then.
    std::optional<QString> wallet;
    int completed = 0;

    std::optional<QString> lastWalletType() const override { return wallet; }
    bool physicalReadIsPhone(const QString&) const override { return false; }
    void markCardProcessingComplete() override { ++completed; }
    QCoro::Task<> playBeepForScanResult(bool isValid) override
    {
        if (isValid) {
            co_await bridge.feedbackSuccess();
        } else {
            co_await bridge.feedbackError();
        }
    }
    // A repeated refusal sounds a warning where the first one sounds an error, so the tool's log
    // can tell them apart. A valid pass sounds the same both times.
    QCoro::Task<> playRepeatConfirmation(bool wasValid) override
    {
        if (wasValid) {
            co_await bridge.feedbackSuccess();
        } else {
            co_await bridge.feedbackWarning();
        }
    }
};

// Answers the dispatch as a mounted, signed-in app on the members page would. New results and
// repeated ones raise the same dialogs counter, so a tap and its repeat make 2. It also owns the
// English texts that the fixture lends out as a plain pointer.
struct QuietShell : ScanDispatchShell {
    std::unique_ptr<AppLocalizations> l10n = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    int dialogs = 0;
    bool isMounted() const override { return true; }
    QString routeLocation() const override { return QStringLiteral("/members"); }
    const AppLocalizations* catalogue() const override { return l10n.get(); }
    void startReaderFeedbackListeners() override {}
    void showReaderHint(ScanReadHint) override {}
    void showRepeatedResult(QString, PassValidationResult, qint64, bool) override { ++dialogs; }
    QCoro::Task<> showScanResultDialog(QString, PassValidationResult, bool) override
    {
        ++dialogs;
        co_return;
    }
    void showErrorToast(QString, qint64) override {}
    bool hasCurrentUser() const override { return true; }
    QCoro::Task<> forceIdTokenRefresh() override { co_return; }
};

// Keeps titles in the order they were shown, so a test can check both their number and their
// sequence with one list comparison.
struct CountingNotifier : ScanNotifier {
    QStringList titles;
    QCoro::Task<> show(int, QString title, QString, std::optional<ToastAudio>) override
    {
        titles.append(title);
        co_return;
    }
};

class ScanFlow : public SandboxSuite {
protected:
    void SetUp() override
    {
        // The same object serves as the global store and as the preferences in each validation
        // context, so both see one set of values.
        preferences_ = std::make_shared<MemoryPreferences>();
        PreferencesStore::setInstance(preferences_);
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = sandbox_->serviceUrl(BackendService::api);
        endpoints.webAppUrl = sandbox_->serviceUrl(BackendService::api);
        endpoints.passApiUrl = sandbox_->serviceUrl(BackendService::api);
        AuthEndpoints::setForTesting(endpoints);
        owner_ = makeAccount();
        // A fatal failure in SetUp keeps gtest from running the test body, so no test starts
        // without a key.
        ASSERT_FALSE(owner_.apiKey.isEmpty());
    }
    void TearDown() override
    {
        // A bridge exists only after startReader. Its dispose task runs to the end before the
        // object is destroyed and the variables are cleared.
        if (bridge_) {
            runTask(bridge_->dispose());
            bridge_.reset();
        }
        qunsetenv("KESTRUNE_SCENARIO");
        qunsetenv("KESTRUNE_CONTROL_SOCKET");
        qunsetenv("KESTRUNE_CLI_LOG");
        AuthEndpoints::resetForTesting();
        PreferencesStore::setInstance(nullptr);
    }

    ScanAccount makeAccount()
    {
        ScanAccount account;
        account.auth = newLogin(&account.uid);
        firestore::FirestoreSettings settings;
        settings.baseUrl = sandbox_->serviceUrl(BackendService::documents);
        // At 100 seconds a poll comes far later than the longest wait in these tests, so checks
        // have to ask the server themselves.
        settings.pollIntervalMs = 100000;
        settings.requestTimeoutMs = 5000;
        account.db = std::make_unique<firestore::Firestore>(settings, account.auth->idTokenProvider());
        // The server issues the account's API key with its profile.
        const std::string token = runTask(account.auth->getIdToken());
        HttpClient http;
        HttpHeaders headers;
        headers.set("Authorization", QByteArray("Bearer ") + QByteArray::fromStdString(token));
        runTask(http.postJson(QUrl(sandbox_->serviceUrl(BackendService::api) + "/api/auth/profile"), Json::object(),
                              headers));
        // The profile request must come first, because it makes the server issue the key. The key
        // is then read from the user's document and not from the answer to that request.
        const auto user = runTask(account.db->collection("users").doc(account.uid.toStdString()).get());
        if (const firestore::Value* key = user.data().find("apiKey"); key && key->isString()) {
            account.apiKey = QString::fromStdString(key->asString());
        }
        return account;
    }

    // Writes the whole document, so using an id again replaces the earlier pass with all its
    // fields. The account's userId overrides one given in fields, while a given created time is
    // kept.
    void addPass(ScanAccount& account, const std::string& id, firestore::Map fields)
    {
        fields.set("userId", account.uid.toStdString());
        if (!fields.contains("created")) {
            fields.set("created", static_cast<int64_t>(1'700'000'000'000));
        }
        runTask(account.db->collection("passes").doc(id).set(std::move(fields)));
    }

    firestore::Map passOf(ScanAccount& account, const std::string& id)
    {
        return runTask(account.db->collection("passes").doc(id).get(firestore::Source::server)).data();
    }

    std::vector<firestore::DocumentSnapshot> eventsOf(ScanAccount& account, const std::string& passId)
    {
        return runTask(account.db->collection("scan_events")
                           .where("userId", "==", account.uid.toStdString())
                           .where("passId", "==", passId)
                           .get(firestore::Source::server))
            .docs;
    }

    // Checks the condition between turns of the event loop and once more after the limit, so a
    // condition that comes true in the last turn still counts. The condition may itself read from
    // the server; the limit is tested between calls and does not cut one short.
    template <typename Done>
    static bool waitFor(Done done, int limitMs = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < limitMs) {
            drainEvents(1);
        }
        return done();
    }

    // The real stand-in with reads taken in order from `readsJson`.
    KestruneCliBridge& startReader(const char* readsJson)
    {
        // Set before the bridge starts the tool, since a child process takes its environment at
        // its start. The paths lie in this test's own temporary folder.
        qputenv("KESTRUNE_SCENARIO", folder_.filePath(QStringLiteral("scenario.json")).toUtf8());
        qputenv("KESTRUNE_CONTROL_SOCKET", folder_.filePath(QStringLiteral("control.sock")).toUtf8());
        qputenv("KESTRUNE_CLI_LOG", folder_.filePath(QStringLiteral("kestrune_cli.log")).toUtf8());
        QFile scenario(folder_.filePath(QStringLiteral("scenario.json")));
        EXPECT_TRUE(scenario.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // readsJson is pasted in as it is and must be a complete JSON array. An argument of []
        // would give {"idleReadMs": 100, "reads": []}.
        scenario.write(QByteArray(R"({"idleReadMs": 100, "reads": )") + readsJson + "}");
        // Closing flushes the buffered text, so the scenario is complete on disk before the tool
        // opens it.
        scenario.close();
        KestruneCliEnvironment environment;
        environment.applicationFolder = binDirectory();
        environment.developmentPaths = false;
        const QString logFolder = folder_.path();
        environment.log.folder = [logFolder] { return logFolder; };
        // Call this once per test: the returned reference points into bridge_, and a second call
        // would replace that object.
        bridge_ = std::make_unique<KestruneCliBridge>(std::move(environment));
        EXPECT_TRUE(runTask(bridge_->initialize()));
        return *bridge_;
    }

    // An absent log reads as empty text, so waitFor can poll this before the tool has written
    // anything.
    QString toolLog() const
    {
        QFile file(folder_.filePath(QStringLiteral("kestrune_cli.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The validation of the owner's desk.
    ScanValidation validation(TemplatesProvider* templates, int* count, MembershipPlansProvider* plans = nullptr)
    {
        return [this, templates, count, plans](QString payload, std::optional<QString> wallet,
                                               bool) -> QCoro::Task<PassValidationResult> {
            // Raised before the scan is handled, so a refused or failing validation counts as
            // well.
            ++*count;
            PassValidatorContext context;
            context.l10n = shell_.l10n.get();
            context.effectiveUserId = owner_.uid;
            context.restClient = AuthedHttp::owner(owner_.apiKey);
            readValidationHolders(context, templates, plans, nullptr);
            context.db = owner_.db.get();
            context.notifier = &notifier_;
            context.preferences = preferences_;
            co_return co_await CardScanningService::handleCardScan(std::move(context), payload, wallet);
        };
    }

    std::shared_ptr<MemoryPreferences> preferences_;
    ScanAccount owner_;
    QTemporaryDir folder_;
    std::unique_ptr<KestruneCliBridge> bridge_;
    QuietShell shell_;
    CountingNotifier notifier_;
};

} // namespace merovin::test
