// Tap to result on the benchmark business (sandbox_bench_seed: 100,000 passes, 1,000,000 scan events):
// the stand-in delivers each read, the bridge carries it, the dispatch validates it against the sandbox and
// sends the feedback line. Prepares the passes it taps (a redemption value each) and a daily limit on
// their plan, so every tap runs the lookup, the recent-scan and the daily-history queries.
// The validation's time is split into the sandbox's answers (each call's time on the wire) and the desk's own
// work. Taps are isolated: each starts once the previous one's writes are acknowledged and the bridge's settle after
// a wallet read has passed, so none waits for another.
// Each run taps passes from its own starting pass (the clock's, unless given), so no run taps passes whose history
// an earlier run of the day has grown; each tapped pass's redemption value is its own, so no look-up finds passes an
// earlier run tapped.
// After the read, each result is shown as the program shows it: through the shell's answer path (the member
// named first when the presenter shows names), the shell's dialog presenter opens the result dialog over a
// 1180 x 820 window holding the members table, and the time to its first paint on screen is taken (the frame
// that follows the paint). Beside it, the reference: a stock panel (a label and a push button on a
// plain widget) shown over the same window and timed the same way. Each dialog closes before the next tap.
// Against a sandbox started with --answer-delay-ms, it shows the taps at a real deployment's distance; the calls
// are listed in the order they were sent, with how many of them the validation waited for one after another.
// Usage: scan_bench BASE_URL [taps] [first pass]   (start the sandbox on the seeded folder first; needs a display)
#include "app/design/widgets/merovin_page.h"
#include "app/l10n/app_localizations.h"
#include "app/main/dialog_scan_answer_presenter.h"
#include "app/main/scan_answer_naming.h"
#include "app/main/scan_answer_presenter.h"
#include "app/providers/account_source.h"
#include "app/providers/membership_plans_provider.h"
#include "app/providers/pass_validator_inputs.h"
#include "app/providers/templates_provider.h"
#include "app/screens/members/components/member_table.h"
#include "app/services/reader/kestrune_cli_bridge.h"
#include "app/services/scan/card_read_dispatch.h"
#include "app/services/scan/card_scanning.h"
#include "app/services/scan/pass_validator.h"
#include "app/widgets/scan_result/scan_result_dialog.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/http/http_client.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <map>

using namespace merovin;

namespace {

// Longer than the bridge's settle after a wallet read (250 ms), so a tap never waits for the one before.
constexpr qint64 kTapGapMs = 400;

QElapsedTimer clockTimer;

void quietLines(QtMsgType, const QMessageLogContext&, const QString&)
{
}

struct Reader : ScanReaderFeedback {
    KestruneCliBridge* bridge = nullptr;
    qint64 feedbackNs = 0;
    std::optional<QString> wallet = QStringLiteral("apple");
    std::optional<QString> lastWalletType() const override { return wallet; }
    bool physicalReadIsPhone(const QString&) const override { return false; }
    void markCardProcessingComplete() override {}
    QCoro::Task<> playBeepForScanResult(bool isValid) override
    {
        const qint64 start = clockTimer.nsecsElapsed();
        if (isValid) {
            co_await bridge->feedbackSuccess();
        } else {
            co_await bridge->feedbackError();
        }
        feedbackNs += clockTimer.nsecsElapsed() - start;
    }
    QCoro::Task<> playRepeatConfirmation(bool) override { co_return; }
};

// Times a widget's first paint on screen: the turn of the event loop after its first paint event.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QString name) : name_(std::move(name)) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    void arm() { paintedNs = 0, paintStartNs = 0, armed_ = true; }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (armed_ && event->type() == QEvent::Paint && watched->objectName() == name_) {
            armed_ = false;
            paintStartNs = clockTimer.nsecsElapsed();
            QTimer::singleShot(0, this, [this] { paintedNs = clockTimer.nsecsElapsed(); });
        }
        return false;
    }
    qint64 paintedNs = 0;
    qint64 paintStartNs = 0; // when its first paint event came

private:
    QString name_;
    bool armed_ = false;
};

// The program's dialog presenter, timed.
struct TimedPresenter : ScanAnswerPresenter {
    std::shared_ptr<ScanAnswerPresenter> dialogs = makeDialogScanAnswerPresenter();
    qint64 startNs = 0;
    qint64 endNs = 0;
    void present(QWidget* over, const ScanAnswer& answer) override
    {
        startNs = clockTimer.nsecsElapsed();
        dialogs->present(over, answer);
        endNs = clockTimer.nsecsElapsed();
    }
    void prepare(QWidget* over, const ScanAnswer& answer) override
    {
        const qint64 start = clockTimer.nsecsElapsed();
        dialogs->prepare(over, answer);
        prepareNs += clockTimer.nsecsElapsed() - start;
    }
    qint64 prepareNs = 0;
    bool showsMemberName() const override { return dialogs->showsMemberName(); }
};

// Every sandbox call's time on the wire, summed while `counting`.
struct WireTime {
    HttpClient forwarder;
    bool counting = false;
    qint64 ns = 0;
    int calls = 0;
    // Each counted call's time by its order in the validation and its method.
    std::map<QString, std::vector<double>> byCall;
    // The counted calls of this validation: method, start and end.
    struct Call {
        QString method;
        qint64 startNs = 0;
        qint64 endNs = 0;
    };
    std::vector<Call> current;
    // The desk's own work of each validation between its calls: the stretches with no call in flight, in order
    // (before the first call, after each wave of answers, after the last answer).
    std::vector<std::vector<double>> idle;
    qint64 beganNs = 0;
    void begin() { ns = 0, calls = 0, current.clear(), counting = true, beganNs = clockTimer.nsecsElapsed(); }
    // Ends the validation's count: its calls by the order they were sent, and the longest chain of them each of
    // which was sent only once the one before had its answer (the round trips the validation waited for).
    int end()
    {
        counting = false;
        std::sort(current.begin(), current.end(), [](const Call& a, const Call& b) { return a.startNs < b.startNs; });
        std::vector<int> chain(current.size(), 1);
        int longest = 0;
        for (std::size_t i = 0; i < current.size(); ++i) {
            byCall[QStringLiteral("%1. %2").arg(i + 1).arg(current[i].method)].push_back(
                (current[i].endNs - current[i].startNs) / 1e6);
            for (std::size_t j = 0; j < i; ++j) {
                if (current[j].endNs <= current[i].startNs) {
                    chain[i] = std::max(chain[i], chain[j] + 1);
                }
            }
            longest = std::max(longest, chain[i]);
        }
        std::vector<double> stretches;
        qint64 cursor = beganNs;
        for (const Call& call : current) {
            if (call.startNs > cursor) {
                stretches.push_back((call.startNs - cursor) / 1e6);
            }
            cursor = std::max(cursor, call.endNs);
        }
        stretches.push_back((clockTimer.nsecsElapsed() - cursor) / 1e6);
        if (idle.size() < stretches.size()) {
            idle.resize(stretches.size());
        }
        for (std::size_t i = 0; i < stretches.size(); ++i) {
            idle[i].push_back(stretches[i]);
        }
        return longest;
    }
    void install()
    {
        HttpClient::setTransportForTesting([this](HttpCall call) { return forward(std::move(call)); });
    }
    QCoro::Task<HttpResponse> forward(HttpCall call)
    {
        // The forwarder's own call goes to the network: the hook is off only while that call starts.
        const QString method = call.url.path().section(QLatin1Char(':'), -1);
        HttpClient::setTransportForTesting({});
        const qint64 start = clockTimer.nsecsElapsed();
        QCoro::Task<HttpResponse> sending = forwarder.send(std::move(call));
        install();
        const bool counted = counting;
        HttpResponse response = co_await std::move(sending);
        if (counted && counting) {
            const qint64 spent = clockTimer.nsecsElapsed() - start;
            ns += spent;
            ++calls;
            current.push_back({method.size() < 24 ? method : QStringLiteral("get"), start, start + spent});
        }
        co_return response;
    }
};

// The shell's side of the dispatch, answering through the program's path (presentScanAnswer, as the main
// shell's dispatch does: naming the member when the presenter shows names, then presenting).
struct Shell : ScanDispatchShell {
    std::unique_ptr<AppLocalizations> l10n = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    QWidget* window = nullptr;
    firestore::Firestore* db = nullptr;
    std::shared_ptr<TimedPresenter> presenter = std::make_shared<TimedPresenter>();
    TaskScope scope{QStringLiteral("scan_bench")};
    qint64 resultNs = 0;
    int valid = 0;
    bool isMounted() const override { return true; }
    QString routeLocation() const override { return QStringLiteral("/members"); }
    const AppLocalizations* catalogue() const override { return l10n.get(); }
    void startReaderFeedbackListeners() override {}
    void showReaderHint(ScanReadHint) override {}
    void showRepeatedResult(QString, PassValidationResult, qint64, bool) override {}
    QCoro::Task<> showScanResultDialog(QString payload, PassValidationResult result, bool stack) override
    {
        resultNs = clockTimer.nsecsElapsed();
        presenter->startNs = presenter->endNs = 0;
        valid += result.isValid ? 1 : 0;
        ScanAnswer answer{std::move(payload), std::move(result), std::nullopt, std::nullopt, stack};
        scope.start([this, answer] { return presentScanAnswer(presenter, QPointer<QWidget>(window), db, answer); });
        co_return;
    }
    void showErrorToast(QString text, qint64) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    bool hasCurrentUser() const override { return true; }
    QCoro::Task<> forceIdTokenRefresh() override { co_return; }
};

double percentile(std::vector<double> values, double share)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * (values.size() - 1) + 0.5))];
}

double median(const std::vector<double>& values)
{
    return percentile(values, 0.5);
}

QCoro::Task<int> run(QString baseUrl, int taps, int firstPass)
{
    auth::FirebaseAuth auth(auth::AuthSettings::forEmulator(baseUrl), nullptr);
    std::fprintf(stderr, "signing in\n");
    const auto user = co_await auth.signInWithEmailAndPassword("bench@demo.merovin.test", "bench-owner-pass");
    const QString uid = QString::fromStdString(user.uid);
    firestore::FirestoreSettings settings;
    settings.baseUrl = baseUrl;
    settings.pollIntervalMs = 3'600'000;
    settings.requestTimeoutMs = 300'000; // the sandbox matches unindexed fields in memory
    firestore::Firestore db(settings, auth.idTokenProvider());

    // The tapped passes carry a redemption value; their plan a daily limit.
    firestore::Map limit;
    limit.set("dailyEntranceLimit", 100);
    co_await db.collection("membership_plans").doc("bench-monthly").update(std::move(limit));
    // A pass's value names the pass, so runs from other starting passes never give two passes one value.
    QByteArray reads = "[";
    for (int i = 0; i < taps; ++i) {
        const int pass = (firstPass + i * 997) % 100'000;
        char id[32];
        std::snprintf(id, sizeof id, "bench-pass-%06d", pass);
        char redemption[32];
        std::snprintf(redemption, sizeof redemption, "BENCH-RV-%06d", pass);
        firestore::Map value;
        value.set("redemptionValue", std::string(redemption));
        co_await db.collection("passes").doc(id).update(std::move(value));
        reads += QByteArray(i ? "," : "") + R"({"reply":{"status":"ok","walletType":"apple","payload":")" +
                 QByteArray(redemption) + R"("}})";
    }
    reads += "]";

    std::fprintf(stderr, "passes prepared\n");
    SettableAccountSource account;
    account.setState(AccountState{uid, std::nullopt, uid, false, {}});
    TemplatesProvider templates(&db);
    templates.initialize(&account);
    co_await templates.loadTemplates();
    MembershipPlansProvider plans(&db);
    plans.initialize(&account);
    co_await plans.loadPlans();

    std::fprintf(stderr, "stores loaded\n");
    QTemporaryDir folder;
    QFile scenario(folder.filePath(QStringLiteral("scenario.json")));
    scenario.open(QIODevice::WriteOnly);
    scenario.write(R"({"idleReadMs": 2000, "reads": )" + reads + "}");
    scenario.close();
    qputenv("KESTRUNE_SCENARIO", scenario.fileName().toUtf8());
    qputenv("KESTRUNE_CONTROL_SOCKET", folder.filePath(QStringLiteral("control.sock")).toUtf8());
    qputenv("KESTRUNE_CLI_LOG", folder.filePath(QStringLiteral("kestrune_cli.log")).toUtf8());
    KestruneCliEnvironment environment;
    environment.applicationFolder = QCoreApplication::applicationDirPath();
    environment.developmentPaths = false;
    const QString logFolder = folder.path();
    environment.log.folder = [logFolder] { return logFolder; };
    KestruneCliBridge bridge(std::move(environment));
    if (!co_await bridge.initialize()) {
        std::fprintf(stderr, "the reader stand-in did not start\n");
        co_return 1;
    }

    auto preferences = std::make_shared<MemoryPreferences>();
    preferences->setNow(QStringLiteral("showNotifications"), PreferenceValue(false));
    PreferencesStore::setInstance(preferences);
    // The window the results open over: the members table of the first bench members, as the program shows it.
    QWidget window;
    window.resize(1180, 820);
    MemberList members;
    for (int i = 0; i < 10; ++i) {
        MemberRecord member;
        member.set("id", QStringLiteral("bench-member-%1").arg(i, 6, 10, QLatin1Char('0')).toStdString());
        member.set("name", QStringLiteral("Bench Member %1").arg(i).toStdString());
        member.set("phone", std::string("+385 91 555 0100"));
        member.set("created", static_cast<int64_t>(1'760'000'000'000 + i * 86'400'000LL));
        members.push_back(std::move(member));
    }
    MerovinPageData page;
    page.title = QStringLiteral("Members");
    page.body = new MemberTable(std::move(members), true, nullptr, {});
    auto* pageLayout = new QVBoxLayout(&window);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(new MerovinPage(page));
    window.show();
    co_await Clock::instance().sleep(300);
    PaintWatch dialogPaint(QStringLiteral("merovin-sheet-route"));

    WireTime wire;
    wire.install();
    Shell shell;
    shell.window = &window;
    shell.db = &db;
    Reader reader;
    reader.bridge = &bridge;
    qint64 validationStartNs = 0;
    qint64 validationEndNs = 0;
    int roundTrips = 0;
    CardReadDispatch dispatch(
        shell, &reader,
        [&](QString payload, std::optional<QString> wallet, bool) -> QCoro::Task<PassValidationResult> {
            PassValidatorContext context;
            context.l10n = shell.l10n.get();
            context.effectiveUserId = uid;
            readValidationHolders(context, &templates, &plans, nullptr);
            context.db = &db;
            context.preferences = preferences;
            // As the shell does: the dialog is made ready while the scan's record is on its way.
            context.resultAhead = [&shell, &window, payload](const PassValidationResult& ahead) {
                shell.presenter->prepare(&window, ScanAnswer{payload, ahead, std::nullopt, std::nullopt, false});
            };
            validationStartNs = clockTimer.nsecsElapsed();
            wire.begin();
            PassValidationResult result =
                co_await CardScanningService::handleCardScan(std::move(context), payload, wallet);
            roundTrips = wire.end();
            validationEndNs = clockTimer.nsecsElapsed();
            co_return result;
        },
        preferences);

    // The scan event is written in the validation's transaction, or after the result when it read no history.
    qint64 eventWrittenNs = 0;
    QObject::connect(&db, &firestore::Firestore::writesAcknowledged,
                     [&eventWrittenNs](const std::vector<firestore::ResourcePath>& documents) {
                         for (const firestore::ResourcePath& path : documents) {
                             if (path.segments().front() == "scan_events") {
                                 eventWrittenNs = clockTimer.nsecsElapsed();
                             }
                         }
                     });

    std::vector<double> total, readerMs, queries, wireMs, localMs, shares, writes, feedback, afterRead, dialogMs,
        namingMs, buildMs, reference, toPaintMs, paintingMs, preparedMs;
    std::vector<double> wireCalls, sequential;
    qint64 lastReadNs = clockTimer.nsecsElapsed();
    for (int i = 0; i < taps; ++i) {
        const qint64 gapMs = kTapGapMs - (clockTimer.nsecsElapsed() - lastReadNs) / 1'000'000;
        if (gapMs > 0) {
            co_await Clock::instance().sleep(gapMs);
        }
        const qint64 start = clockTimer.nsecsElapsed();
        const KestruneCliResult read = co_await bridge.readPass();
        const qint64 readDone = clockTimer.nsecsElapsed();
        lastReadNs = readDone;
        if (!read.ok || !read.payload) {
            std::fprintf(stderr, "read %d failed: %s\n", i, qPrintable(read.error.value_or(QStringLiteral("?"))));
            continue;
        }
        eventWrittenNs = 0;
        reader.feedbackNs = 0;
        dialogPaint.arm();
        shell.presenter->prepareNs = 0;
        co_await dispatch.handleCardRead(*read.payload);
        // Writes after the result (the event, the pass's stamp) end before the next tap.
        QElapsedTimer wait;
        wait.start();
        while ((eventWrittenNs == 0 || db.pendingWriteCount() > 0) && wait.elapsed() < 10'000) {
            co_await Clock::instance().sleep(1);
        }
        if (eventWrittenNs == 0) {
            std::fprintf(stderr, "tap %d: no scan event was written\n", i);
        }
        while (dialogPaint.paintedNs == 0 && wait.elapsed() < 10'000) {
            co_await Clock::instance().sleep(1);
        }
        if (dialogPaint.paintedNs > 0) {
            afterRead.push_back((dialogPaint.paintedNs - readDone) / 1e6);
            dialogMs.push_back((dialogPaint.paintedNs - shell.resultNs) / 1e6);
            namingMs.push_back((shell.presenter->startNs - shell.resultNs) / 1e6);
            buildMs.push_back((shell.presenter->endNs - shell.presenter->startNs) / 1e6);
            preparedMs.push_back(shell.presenter->prepareNs / 1e6);
            toPaintMs.push_back((dialogPaint.paintStartNs - shell.presenter->endNs) / 1e6);
            paintingMs.push_back((dialogPaint.paintedNs - dialogPaint.paintStartNs) / 1e6);
        } else {
            std::fprintf(stderr, "tap %d: the result dialog was not painted\n", i);
        }
        for (auto* dialog : window.findChildren<ScanResultDialog*>()) {
            dialog->closeDialog();
        }
        co_await Clock::instance().sleep(20);
        // The reference: a stock panel over the same window, timed the same way.
        PaintWatch stockPaint(QStringLiteral("stock-panel"));
        stockPaint.arm();
        const qint64 stockStart = clockTimer.nsecsElapsed();
        auto* stock = new QWidget(&window);
        stock->setObjectName(QStringLiteral("stock-panel"));
        stock->setAutoFillBackground(true);
        auto* stockLayout = new QVBoxLayout(stock);
        stockLayout->addWidget(new QLabel(QStringLiteral("Pass valid")));
        stockLayout->addWidget(new QLabel(QStringLiteral("Valid until 31 Dec 2026")));
        stockLayout->addWidget(new QPushButton(QStringLiteral("Renew")));
        stock->setGeometry(340, 160, 500, 500);
        stock->show();
        while (stockPaint.paintedNs == 0 && wait.elapsed() < 10'000) {
            co_await Clock::instance().sleep(1);
        }
        reference.push_back((stockPaint.paintedNs - stockStart) / 1e6);
        delete stock;
        const double tapMs = (shell.resultNs - start) / 1e6;
        const double validationMs = (validationEndNs - validationStartNs) / 1e6;
        total.push_back(tapMs);
        readerMs.push_back((readDone - start) / 1e6);
        queries.push_back(validationMs);
        wireMs.push_back(wire.ns / 1e6);
        localMs.push_back(validationMs - wire.ns / 1e6);
        wireCalls.push_back(wire.calls);
        sequential.push_back(roundTrips);
        shares.push_back(tapMs > 0 ? 100 * validationMs / tapMs : 0.0);
        writes.push_back(eventWrittenNs > validationEndNs ? (eventWrittenNs - validationEndNs) / 1e6 : 0.0);
        feedback.push_back(reader.feedbackNs / 1e6);
    }
    co_await bridge.dispose();
    auto line = [](const char* name, const std::vector<double>& values) {
        std::printf("%-50s median %8.2f ms   p95 %8.2f ms   p99 %8.2f ms\n", name, median(values),
                    percentile(values, 0.95), percentile(values, 0.99));
    };
    std::printf("isolated taps: %zu (valid %d), %lld ms apart at least\n", total.size(), shell.valid,
                static_cast<long long>(kTapGapMs));
    line("tap to result", total);
    line("  read (stand-in + bridge)", readerMs);
    line("  validation (lookup, history, record)", queries);
    line("    of which the sandbox's answers (on the wire)", wireMs);
    line("    of which the desk's own work", localMs);
    std::printf("    sandbox calls per validation: median %.0f, of them one after another: median %.0f, max %.0f\n",
                median(wireCalls), median(sequential), percentile(sequential, 1.0));
    for (const auto& [name, values] : wire.byCall) {
        line(qPrintable(QStringLiteral("      call ") + name), values);
    }
    for (std::size_t i = 0; i < wire.idle.size(); ++i) {
        const QString name = i == 0                      ? QStringLiteral("before the first call")
                             : i + 1 == wire.idle.size() ? QStringLiteral("after the last answer")
                                                         : QStringLiteral("after answer wave %1").arg(i);
        line(qPrintable(QStringLiteral("      desk's work ") + name), wire.idle[i]);
    }
    line("  feedback line to the stand-in", feedback);
    line("scan event write (after result)", writes);
    std::printf("validation's share of tap to result: median %.0f %%, p95 %.0f %%\n", median(shares),
                percentile(shares, 0.95));
    line("after the read: to the dialog's first paint", afterRead);
    line("  result to the dialog's first paint", dialogMs);
    line("    of which naming the member first", namingMs);
    line("    of which building it", buildMs);
    line("    (made ready beforehand, beside the commit)", preparedMs);
    line("    from built to its paint", toPaintMs);
    line("    its paint and the frame's flush", paintingMs);
    line("  reference: a stock panel's first paint", reference);
    // The part after the read beside what the validation's sequential round trips cost on the wire.
    std::vector<double> roundTrip;
    for (const auto& [name, values] : wire.byCall) {
        roundTrip.insert(roundTrip.end(), values.begin(), values.end());
    }
    std::printf("after the read against %.0f round trips (median call %.2f ms) + 15 ms: %.2f ms against %.2f ms\n",
                median(sequential), median(roundTrip), median(afterRead), median(sequential) * median(roundTrip) + 15);
    std::printf("the dialog's first paint: %.1fx the stock panel's (medians)\n",
                median(reference) > 0 ? median(dialogMs) / median(reference) : 0.0);
    co_return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s BASE_URL [taps] [first pass]\n", argv[0]);
        return 2;
    }
    clockTimer.start();
    qInstallMessageHandler(quietLines);
    const QString baseUrl = QString::fromLocal8Bit(argv[1]);
    const int taps = argc > 2 ? std::atoi(argv[2]) : 20;
    const int firstPass =
        argc > 3 ? std::atoi(argv[3]) : static_cast<int>(QDateTime::currentSecsSinceEpoch() % 100'000);
    std::fprintf(stderr, "first pass %d\n", firstPass);
    int code = 1;
    auto body = [&]() -> QCoro::Task<> {
        try {
            code = co_await run(baseUrl, taps, firstPass);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        }
        application.quit();
    };
    QTimer::singleShot(0, [&] { body(); });
    application.exec();
    return code;
}
