// The invoices page on the benchmark business (sandbox_bench_seed: three companies, 5,000 invoices over a year)
// through the program's holder and screen, each round on a fresh document store client: the first open to the
// shown table with the longest stall of the UI thread and the memory it takes and keeps after leaving, and a
// switch of month; beside them the read of every invoice, which the page no longer makes. Then, on the desk, a
// merge of 200 one-page PDFs and the report of 5,000 invoices. Each figure is printed beside its target.
// Usage: invoices_bench BASE_URL [rounds]   (start the sandbox on the seeded folder first)
#include "app/l10n/app_localizations.h"
#include "app/providers/invoices_provider.h"
#include "app/providers/invoices_provider_inputs.h"
#include "app/screens/invoices/invoice_report_document.h"
#include "app/screens/invoices/invoices_screen.h"
#include "app/services/companies/company_service.h"
#include "app/services/invoices/invoice_service.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/pdf/pdf_merge.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <vector>

using namespace merovin;

namespace {

// Number of single-invoice PDFs handed to the merge. The printed label "merge of 200 PDFs" is
// typed by hand, so change both together.
constexpr int kMerged = 200;

// One measurement with a sample per round. Printing sorts the samples in place, so the order of
// the rounds is gone afterwards. At least one sample must be there, since size() - 1 on an empty
// vector wraps around; main guarantees this by running one round or more.
struct Figures {
    std::vector<double> values;
    void print(const char* what, const char* unit, const char* target = "")
    {
        std::sort(values.begin(), values.end());
        // Takes the sample at index q * n, rounded down and held to the last one. With 10 rounds
        // the median is index 5, the sixth smallest, and p95 is index 9, the largest; with one
        // round both are that round.
        const auto at = [&](double q) {
            return values[std::min(values.size() - 1, static_cast<std::size_t>(q * values.size()))];
        };
        std::printf("%-34s median %8.1f %s   p95 %8.1f %s   (%zu rounds)   %s\n", what, at(0.5), unit, at(0.95), unit,
                    values.size(), target);
    }
};

// The resident set in MB, after handing freed heap back.
double residentMb()
{
    // Without this, memory freed by the last round but still cached by the allocator would count
    // as in use.
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    // The kernel gives this figure in kB: "VmRSS:   204800 kB" is cut to "204800" and becomes
    // 200.0. If the file can't be opened there are no lines to match and the result is 0.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return 0;
}

// The longest gap between the ticks of a 1 ms timer while it lives: how long the UI thread was blocked.
class StallMeter {
public:
    StallMeter()
    {
        clock_.start();
        // Each tick measures from the tick before and then restarts the clock. If the event loop
        // is held for 80 ms, the tick that follows sees a gap of about 80 ms. The lambda keeps
        // this, so the meter must stay where it was built.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.nsecsElapsed() / 1e6);
            clock_.restart();
        });
        timer_.start(1);
    }
    double longestMs() const { return longest_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    double longest_ = 0;
};

// Finds the table by object name, so a renamed table would make the waits in main run to their
// timeout. isVisible() also needs the parents to be shown.
bool tableShows(QWidget& window)
{
    auto* table = window.findChild<QWidget*>(QStringLiteral("invoices-table"));
    return table != nullptr && table->isVisible();
}

// Writes uid once the sign-in has answered. main polls that string for text, so it must outlive
// the task.
QCoro::Task<> signIn(auth::FirebaseAuth& auth, QString* uid)
{
    QCoro::Task<auth::AuthUser> signing =
        auth.signInWithEmailAndPassword("bench@demo.merovin.test", "bench-owner-pass");
    const auth::AuthUser user = co_await std::move(signing);
    *uid = QString::fromStdString(user.uid);
}

// Takes uid by value so the coroutine frame holds its own copy across the wait; db and count must
// stay valid until it ends.
QCoro::Task<> readAll(firestore::Firestore* db, QString uid, int* count)
{
    QCoro::Task<QList<FiscalizedInvoice>> reading = InvoiceService::invoicesOf(db, uid);
    const QList<FiscalizedInvoice> invoices = co_await std::move(reading);
    *count = static_cast<int>(invoices.size());
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks the platform plugin while it is built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s BASE_URL [rounds]\n", argv[0]);
        return 2;
    }
    const QString baseUrl = QString::fromLocal8Bit(argv[1]);
    // Text that is not a number gives 0 from atoi and is raised to 1, so the figures have a sample
    // to print.
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    auth::FirebaseAuth auth(auth::AuthSettings::forEmulator(baseUrl), nullptr);
    QString uid;
    QCoro::Task<> signing = signIn(auth, &uid);
    // The wait runs the event loop, which the network reply needs in order to arrive and resume
    // the coroutine.
    if (!QTest::qWaitFor([&] { return !uid.isEmpty(); }, 20'000)) {
        std::fprintf(stderr, "sign-in failed\n");
        return 1;
    }
    firestore::FirestoreSettings settings;
    settings.baseUrl = baseUrl;
    settings.pollIntervalMs = 3'600'000;
    settings.requestTimeoutMs = 300'000;

    Figures open;
    Figures stall;
    Figures grown;
    Figures kept;
    Figures counted;
    Figures switched;
    Figures everything;
    int rows = 0;
    int all = 0;
    for (int round = 0; round < rounds; ++round) {
        const double before = residentMb();
        {
            // Declared first in the block and so destroyed last: the provider works through a
            // pointer to this client until the window, and the screen in it, are gone.
            firestore::Firestore db(settings, auth.idTokenProvider());
            InvoicesProviderInputs inputs;
            inputs.db = &db;
            inputs.signedIn = [] { return true; };
            inputs.session = [] { return SessionKind::owner; };
            inputs.accountId = [uid] { return std::optional<QString>(uid); };
            inputs.companies = [&db, uid] { return CompanyService::getCompaniesForUser(uid, &db); };
            InvoicesScreenServices services;
            services.invoices = std::make_unique<InvoicesProvider>(std::move(inputs));
            // Taken before the services are moved into the screen; used only while that screen
            // lives.
            InvoicesProvider* holder = services.invoices.get();
            QWidget window;
            window.resize(1180, 820);
            window.show();
            // Optional so that it can be ended right after the first open; its 1 ms timer would
            // otherwise tick through the later measurements.
            std::optional<StallMeter> meter(std::in_place);
            QElapsedTimer timer;
            // Started before the screen is built, so constructing the widgets counts as part of
            // the open.
            timer.start();
            auto* screen = new InvoicesScreen(std::move(services), &window);
            screen->resize(window.size());
            screen->show();
            if (!QTest::qWaitFor([&] { return tableShows(window); }, 120'000)) {
                std::fprintf(stderr, "the table did not show\n");
                return 1;
            }
            open.values.push_back(timer.nsecsElapsed() / 1e6);
            stall.values.push_back(meter->longestMs());
            meter.reset();
            grown.values.push_back(residentMb() - before);
            rows = static_cast<int>(holder->invoices().size());

            // The timer has not been restarted, so this figure includes the time to the first
            // table.
            if (!QTest::qWaitFor([&] { return holder->monthsCounted() && !holder->months().isEmpty(); }, 120'000)) {
                std::fprintf(stderr, "the months were not counted\n");
                return 1;
            }
            counted.values.push_back(timer.nsecsElapsed() / 1e6);
            const QList<InvoiceMonth> months = holder->months();
            // Rounds walk through indexes 1 to 11 and start again, held to the last month. With 5
            // months, round 6 asks for index 7 and gets 4. Index 0 is used only when it is the
            // sole month.
            const InvoiceMonth other = months.at(std::min<qsizetype>(months.size() - 1, 1 + round % 11));
            timer.restart();
            holder->selectMonth(other.key());
            // Visibility alone is not enough here, since the table was already visible before the
            // switch; the status must be ready too.
            if (!QTest::qWaitFor(
                    [&] { return holder->status() == InvoicesProvider::Status::ready && tableShows(window); },
                    120'000)) {
                std::fprintf(stderr, "the switched table did not show\n");
                return 1;
            }
            switched.values.push_back(timer.nsecsElapsed() / 1e6);
        }
        // Lets posted events and deferred deletions run before the memory is read again.
        QTest::qWait(20);
        kept.values.push_back(residentMb() - before);

        firestore::Firestore db(settings, auth.idTokenProvider());
        QElapsedTimer timer;
        timer.start();
        // Back to zero because a count above zero is the signal that this round's read has
        // finished.
        all = 0;
        QCoro::Task<> reading = readAll(&db, uid, &all);
        if (!QTest::qWaitFor([&] { return all > 0; }, 120'000)) {
            std::fprintf(stderr, "the invoices could not be read\n");
            return 1;
        }
        everything.values.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("the page shows %d of %d invoices\n", rows, all);
    open.print("first open to the table", "ms", "(target: < 300 ms)");
    stall.print("longest UI-thread stall in it", "ms");
    grown.print("memory taken by the open page", "MB", "(target: < +15 MB)");
    kept.print("memory kept after leaving", "MB");
    counted.print("first open to the counted months", "ms");
    switched.print("switch of month to the table", "ms");
    everything.print("reference: read of every invoice", "ms", "(what the first open read before)");

    // The report and merge on the desk over the same kind of invoices.
    firestore::Firestore db(settings, auth.idTokenProvider());
    QList<FiscalizedInvoice> invoices;
    bool read = false;
    // The coroutine reaches its captures through this lambda object, so the lambda needs a name
    // and must live until the read ends; calling a temporary would leave them dangling.
    auto readInto = [&]() -> QCoro::Task<> {
        QCoro::Task<QList<FiscalizedInvoice>> reading = InvoiceService::invoicesOf(&db, uid);
        invoices = co_await std::move(reading);
        read = true;
    };
    QCoro::Task<> reading = readInto();
    if (!QTest::qWaitFor([&] { return read; }, 120'000)) {
        return 1;
    }
    const std::unique_ptr<AppLocalizations> texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    const QHash<QString, bool> vat{{QStringLiteral("bench-company-gym"), true}};
    Figures report;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const InvoiceReportFile file =
            buildInvoiceReport(invoices, std::nullopt, vat, false, *texts, QDateTime::currentDateTime());
        report.values.push_back(timer.nsecsElapsed() / 1e6);
        if (file.pdf.isEmpty()) {
            std::fprintf(stderr, "no report\n");
            return 1;
        }
    }
    QList<QByteArray> pages;
    // The inputs are built outside the timed loop, one report per invoice, so the merge figure
    // holds the merging alone.
    for (int i = 0; i < kMerged; ++i) {
        pages.append(
            buildInvoiceReport(invoices.mid(i, 1), std::nullopt, vat, false, *texts, QDateTime::currentDateTime()).pdf);
    }
    Figures merge;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray merged = mergePdfs(pages);
        merge.values.push_back(timer.nsecsElapsed() / 1e6);
        if (merged.isEmpty()) {
            std::fprintf(stderr, "no merge\n");
            return 1;
        }
    }
    merge.print("merge of 200 PDFs", "ms");
    report.print("report of 5,000", "ms");
    return 0;
}
