// The entry log on the benchmark business (sandbox_bench_seed: 1,000,000 scan events over a year ending on
// 5 January 2026): the page from its route to the first 25 rows, Load More to 50, a 200-row page of 31
// admitted templates filtered on the device, and the re-subscription at local midnight. Each round uses a
// fresh document client (an empty cache), on a fake clock set into the seeded days.
// Usage: entry_log_bench BASE_URL [rounds]   (start the sandbox on the seeded folder first)
#include "app/design/widgets/merovin_table.h"
#include "app/providers/account_source.h"
#include "app/providers/entry_log_holder.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/templates_provider.h"
#include "app/screens/activity/entry_logs_screen.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/async/local_zone.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>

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

// Runs the event loop until `done` holds; false after `limitMs` of real time.
template <typename Predicate>
bool waitUntil(Predicate done, int limitMs = 60'000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct Bench {
    QString baseUrl;
    auth::FirebaseAuth* auth = nullptr;
    QString uid;
    std::map<std::string, std::vector<double>> times;

    std::unique_ptr<firestore::Firestore> client() const
    {
        firestore::FirestoreSettings settings;
        settings.baseUrl = baseUrl;
        settings.pollIntervalMs = 3'600'000;
        settings.requestTimeoutMs = 300'000;
        return std::make_unique<firestore::Firestore>(settings, auth->idTokenProvider());
    }

    void record(const char* step, const QElapsedTimer& timer)
    {
        times[step].push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }

    // One round of every step; false when a step did not finish.
    bool round()
    {
        const LocalZone zone = LocalZone::current();
        FakeClock clock(zone.at(QDate(2026, 1, 5), QTime(18, 0)).toMSecsSinceEpoch());
        ScopedClockOverride useClock(clock);
        SettableAccountSource account;
        account.setState(AccountState{uid, std::nullopt, uid, false, {}});
        TemplatesProvider templates;
        GlobalTemplateProvider selection;
        auto db = client();
        EntryLogsScreenServices services;
        services.account = &account;
        services.templates = &templates;
        services.selection = &selection;
        services.entries = std::make_unique<EntryLogHolder>(db.get());

        QElapsedTimer timer;
        timer.start();
        auto screen = std::make_unique<EntryLogsScreen>(std::move(services));
        screen->resize(1100, 800);
        screen->show();
        if (!waitUntil([&] { return !screen->loading() && screen->events().size() >= 25; })) {
            return false;
        }
        record("route to the first 25 rows", timer);

        auto* footer = screen->findChild<MerovinLoadMore*>(QStringLiteral("entry-logs-load-more"));
        if (footer == nullptr) {
            return false;
        }
        timer.restart();
        footer->button()->onTap();
        if (!waitUntil([&] { return !screen->loadingMore() && screen->events().size() >= 50; })) {
            return false;
        }
        record("Load More to 50", timer);

        // 31 admitted templates: pages of 200, filtered on the device.
        TemplateList records;
        QStringList ids{QStringLiteral("bench-membership")};
        records.push_back(TemplateRecord{{"id", "bench-membership"}, {"type", "generic"}});
        for (int i = 1; i < 31; ++i) {
            ids << QStringLiteral("bench-other-%1").arg(i);
            records.push_back(TemplateRecord{{"id", ids.back().toStdString()}, {"type", "generic"}});
        }
        timer.restart();
        templates.deliver(records, false);
        selection.setActiveTemplates(ids, records.front());
        if (!waitUntil(
                [&] { return screen->limit() == 200 && !screen->loading() && screen->events().size() >= 200; })) {
            return false;
        }
        record("a 200-row page filtered on the device", timer);

        // Midnight: the timer fires one second after it and the log follows the new day.
        const qint64 midnight = zone.nextLocalMidnightMs(clock.nowMs());
        const int subscriptions = screen->subscriptions();
        clock.advance(midnight + 1000 - clock.nowMs());
        timer.restart();
        if (screen->subscriptions() != subscriptions + 1 || !waitUntil([&] { return !screen->loading(); })) {
            return false;
        }
        record("midnight re-subscription", timer);
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: entry_log_bench BASE_URL [rounds]\n");
        return 2;
    }
    LocalZone::setCurrent(LocalZone::fromId("Europe/Zagreb"));
    PreferencesStore::setInstance(std::make_shared<MemoryPreferences>());
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
    Bench bench;
    bench.baseUrl = QString::fromLocal8Bit(argv[1]);
    auth::FirebaseAuth auth(auth::AuthSettings::forEmulator(bench.baseUrl), nullptr);
    bench.auth = &auth;
    bool signedIn = false;
    auto signIn = [&]() -> QCoro::Task<> {
        const auto user = co_await auth.signInWithEmailAndPassword("bench@demo.merovin.test", "bench-owner-pass");
        bench.uid = QString::fromStdString(user.uid);
        signedIn = true;
    };
    auto task = signIn();
    if (!waitUntil([&] { return signedIn; })) {
        std::fprintf(stderr, "the sign-in did not finish\n");
        return 1;
    }
    for (int i = 0; i < rounds; ++i) {
        if (!bench.round()) {
            std::fprintf(stderr, "round %d did not finish\n", i + 1);
            return 1;
        }
    }
    std::printf("%d rounds on %s\n", rounds, qPrintable(bench.baseUrl));
    for (const auto& [step, values] : bench.times) {
        std::printf("%-40s median %8.1f ms   p95 %8.1f ms\n", step.c_str(), percentile(values, 0.5),
                    percentile(values, 0.95));
    }
    return 0;
}
