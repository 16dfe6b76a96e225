// Tap to stamp panel on the sandbox: a valid read of a stamp card is validated against the sandbox, stamped
// through the pass API as the owner and its panel is built and drawn offscreen. The card is emptied every
// few taps and the cooldown forgotten between taps (neither timed), so every tap sends one stamp.
// Usage: loyalty_tap_bench [taps]
#include "app/config/auth_endpoints.h"
#include "app/l10n/app_localizations.h"
#include "app/providers/account_source.h"
#include "app/providers/membership_plans_provider.h"
#include "app/providers/pass_validator_inputs.h"
#include "app/providers/templates_provider.h"
#include "app/services/loyalty/loyalty_tap_service.h"
#include "app/services/loyalty/stamp_service.h"
#include "app/services/scan/card_scanning.h"
#include "app/widgets/scan_result/loyalty_tap_panel.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/sandbox_process.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace merovin;

namespace {

double percentile(std::vector<double> values, double share)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * (values.size() - 1) + 0.5))];
}

QCoro::Task<int> run(test::SandboxProcess& sandbox, int taps)
{
    auth::FirebaseAuth owner(
        auth::AuthSettings::forEmulator(sandbox.serviceUrl(test::BackendService::auth), sandbox.apiKey()), nullptr);
    const std::string email = "owner@seed.merovin.test";
    const std::string password = "owner-pass-1";
    QCoro::Task<auth::AuthUser> signingIn = owner.signInWithEmailAndPassword(email, password);
    co_await std::move(signingIn);
    // The id from the sign-in is not read back. This fixed id goes into the template, the card,
    // the account state and the stamping account, and these must agree for the card to count as
    // the owner's own.
    const QString uid = QStringLiteral("seed-owner");
    firestore::FirestoreSettings settings;
    settings.baseUrl = sandbox.serviceUrl(test::BackendService::documents);
    firestore::Firestore db(settings, owner.idTokenProvider());

    // Ten stamps per card, more than the eight taps between two resets in the loop below, so a
    // card that gains one stamp a tap does not fill up.
    firestore::Map design;
    design.set("useStampCollection", true);
    design.set("stampCount", int64_t(10));
    firestore::Map stampTemplate;
    stampTemplate.set("userId", uid.toStdString());
    stampTemplate.set("name", std::string("Bench stamps"));
    stampTemplate.set("type", std::string("loyalty"));
    stampTemplate.set("pass", design);
    stampTemplate.set("created", int64_t(1'760'000'000'000));
    QCoro::Task<> storingTemplate = db.collection("templates").doc("bench-stamps").set(stampTemplate);
    co_await std::move(storingTemplate);
    // Only the two fields that a reset puts back. The loop sends them with update, which leaves
    // the card's other fields as stored.
    firestore::Map empty;
    empty.set("collectedStamps", int64_t(0));
    empty.set("stampCollection", firestore::Map{});
    firestore::Map card;
    card.set("userId", uid.toStdString());
    card.set("templateId", std::string("bench-stamps"));
    card.set("redemptionValue", std::string("BENCH-STAMP-CARD"));
    card.set("serialNumber", std::string("BENCH-STAMP-CARD"));
    card.set("isValid", true);
    card.set("collectedStamps", int64_t(0));
    card.set("created", int64_t(1'760'000'000'000));
    firestore::Map custom;
    custom.set("membershipMaxArrivals", std::string("-"));
    card.set("customFields", custom);
    auto pass = db.collection("passes").doc("bench-stamp-card");
    QCoro::Task<> storingCard = pass.set(card);
    co_await std::move(storingCard);

    SettableAccountSource account;
    // The account state is set before the providers are initialized with it. Both providers finish
    // loading before the first tap, so their reads are in none of the figures.
    account.setState(AccountState{uid, std::nullopt, uid, false, {}});
    TemplatesProvider templates(&db);
    templates.initialize(&account);
    co_await templates.loadTemplates();
    MembershipPlansProvider plans(&db);
    plans.initialize(&account);
    co_await plans.loadPlans();
    // One in-memory store serves as the global instance and as the store in each validation
    // context.
    auto preferences = std::make_shared<MemoryPreferences>();
    PreferencesStore::setInstance(preferences);
    // Owned here for the whole run: the contexts hold only a raw pointer to it, and the panels are
    // given a reference.
    const std::unique_ptr<AppLocalizations> texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    const StampAccount stamper{AuthedHttp::owner(QStringLiteral("seed-owner-key")), uid, nullptr};

    // One entry per tap in each list, in milliseconds. The request time is a part of the total,
    // and what the stamping does around the request shows in the total alone.
    std::vector<double> total, validation, request, panel;
    int stamped = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < taps; ++i) {
        // Taps 0 to 7 bring the card to 8 of 10 stamps, then tap 8 starts from an empty card
        // again.
        if (i % 8 == 0) {
            co_await pass.update(empty);
        }
        // Needed on every pass, not just with the card reset, because the same card is tapped each
        // time.
        LoyaltyTapService::resetForTesting();
        PassValidatorContext context;
        context.l10n = texts.get();
        context.effectiveUserId = uid;
        readValidationHolders(context, &templates, &plans, nullptr);
        context.db = &db;
        context.preferences = preferences;
        // Read after the context is filled, so the setup of a tap is not timed. The context is
        // moved into the scan and has to be built anew for the next tap.
        const qint64 start = clock.nsecsElapsed();
        QCoro::Task<PassValidationResult> validating = CardScanningService::handleCardScan(
            std::move(context), QStringLiteral("BENCH-STAMP-CARD"), QStringLiteral("apple"));
        const PassValidationResult result = co_await std::move(validating);
        const qint64 validated = clock.nsecsElapsed();
        // Stays 0 when the tap sends no request or the request fails, and that 0 still goes into
        // the request figures.
        qint64 requestNs = 0;
        // The sender handed to stampOnTap, wrapped around the real service call to time it alone.
        // It writes to requestNs by reference, so the stamping must be awaited within this pass of
        // the loop.
        auto apply = [&](firestore::Map card, firestore::Map record, std::optional<firestore::Map> shape,
                         QString operation, int count, bool isTotal,
                         std::optional<QString> location) -> QCoro::Task<StampApplyResult> {
            const qint64 sent = clock.nsecsElapsed();
            QCoro::Task<StampApplyResult> sending =
                StampService::applyStampOperation(stamper, std::move(card), std::move(record), std::move(shape),
                                                  std::move(operation), count, isTotal, std::move(location));
            try {
                StampApplyResult answer = co_await std::move(sending);
                requestNs = clock.nsecsElapsed() - sent;
                co_return answer;
            } catch (const std::exception& error) {
                std::fprintf(stderr, "stamp request failed: %s\n", error.what());
                // Thrown on after printing, so stampOnTap meets the failure just as it would
                // without the timing wrapper.
                throw;
            }
        };
        QCoro::Task<LoyaltyTapResult> stamping = LoyaltyTapService::stampOnTap(
            apply, std::nullopt, result.passData, result.passId, result.passTemplate, result.templateRecord);
        const LoyaltyTapResult tap = co_await std::move(stamping);
        const qint64 stampedAt = clock.nsecsElapsed();
        LoyaltyTapPanel view(tap, result.passTemplate, *texts);
        // The widget is never shown, so it is given its size here before grab renders it. The
        // conversion to an image counts as panel time.
        view.adjustSize();
        const QImage drawn = view.grab().toImage();
        const qint64 shown = clock.nsecsElapsed();
        stamped += tap.status == LoyaltyTapStatus::stamped ? 1 : 0;
        // Only the first tap explains itself. Later taps that were not stamped show up as a
        // stamped count below the tap count.
        if (i == 0 && tap.status != LoyaltyTapStatus::stamped) {
            std::fprintf(stderr, "first tap: valid %d, stamp status %d, %s\n", result.isValid ? 1 : 0,
                         static_cast<int>(tap.status), qPrintable(result.message.value_or(QString())));
        }
        total.push_back((shown - start) / 1e6);
        validation.push_back((validated - start) / 1e6);
        request.push_back(requestNs / 1e6);
        panel.push_back((shown - stampedAt) / 1e6);
        static_cast<void>(drawn);
    }
    auto line = [](const char* name, const std::vector<double>& values) {
        std::printf("%-28s median %8.2f ms   p99 %8.2f ms\n", name, percentile(values, 0.5), percentile(values, 0.99));
    };
    std::printf("taps: %zu (stamped %d)\n", total.size(), stamped);
    line("tap to panel", total);
    line("  validation", validation);
    line("  stamp request", request);
    line("  panel built and drawn", panel);
    // The share is a ratio of two medians, not a median of per-tap ratios: 30 ms of request
    // against 50 ms in total prints 60 %.
    const double whole = percentile(total, 0.5);
    std::printf("stamp request share of the median: %.0f %%\n",
                whole > 0 ? 100.0 * percentile(request, 0.5) / whole : 0.0);
    co_return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform plugin when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    // Text that is not a number reads as 0 and becomes one tap.
    const int taps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    test::SandboxProcess sandbox;
    test::SandboxProcessOptions options;
    options.seedFile = QStringLiteral("tests/support/account_seed.json");
    if (!sandbox.start(options)) {
        std::fprintf(stderr, "the sandbox did not start\n");
        return 1;
    }
    // The sandbox's address is known only once it has started, and the services must be pointed at
    // it before run uses them.
    AuthEndpoints endpoints = AuthEndpoints::current();
    endpoints.backendUrl = sandbox.serviceUrl(test::BackendService::api);
    endpoints.webAppUrl = endpoints.backendUrl;
    endpoints.passApiUrl = endpoints.backendUrl;
    AuthEndpoints::setForTesting(endpoints);
    int code = 1;
    // Kept in a named variable that outlives exec: the coroutine reads its captures from this
    // object after it is first suspended.
    auto body = [&]() -> QCoro::Task<> {
        try {
            code = co_await run(sandbox, taps);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        }
        // Outside the try, so a failed run also ends the event loop, with the code still at 1.
        application.quit();
    };
    // Started from inside the event loop, since a quit before exec would have no effect.
    QTimer::singleShot(0, [&] { body(); });
    application.exec();
    return code;
}
