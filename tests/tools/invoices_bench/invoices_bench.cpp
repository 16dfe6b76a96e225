// The invoices page over 5,000 invoices of the demo owner (three months, one to three lines each) on the
// sandbox: the route to the shown table, a merge of 200 one-page PDFs and the report of all 5,000.
// Usage: invoices_bench [rounds]
#include "app/config/auth_endpoints.h"
#include "app/l10n/app_localizations.h"
#include "app/models/template_serialization.h"
#include "app/screens/invoices/invoice_report_document.h"
#include "app/screens/invoices/invoices_screen.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/json/json.h"
#include "platform/pdf/pdf_merge.h"
#include "tests/support/sandbox_process.h"
#include "tests/support/test_paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace merovin;

namespace {

constexpr int kInvoices = 5000;
constexpr int kMerged = 200;

double percentile(std::vector<double> values, double share)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * (values.size() - 1) + 0.5))];
}

void line(const char* name, const std::vector<double>& values)
{
    std::printf("%-30s median %9.1f ms   p95 %9.1f ms   (%zu rounds)\n", name, percentile(values, 0.5),
                percentile(values, 0.95), values.size());
}

Json invoiceDocument(int i)
{
    const char* names[] = {"Monthly pass", "Espresso", "Ten visits", "Personal training"};
    Json items = Json::array();
    for (int line = 0; line <= i % 3; ++line) {
        const int cents = 500 + 100 * ((i + line) % 7);
        items.push_back({{"description", names[(i + line) % 4]},
                         {"quantity", 1},
                         {"unitPrice", cents},
                         {"basePrice", cents * 4 / 5},
                         {"vatAmount", cents / 5},
                         {"vatRate", 25},
                         {"priceIncludesVat", true},
                         {"totalAmount", cents}});
    }
    const int day = i % 90;
    const std::string when =
        std::to_string(day) + " days ago at 10:" + (i % 60 < 10 ? "0" : "") + std::to_string(i % 60);
    return {{"userId", "demo-owner"},
            {"companyId", "demo-company"},
            {"invoiceNumber", std::to_string(i + 1) + "/BENCH/1"},
            {"sequentialNumber", i + 1},
            {"businessLocationLabel", "BENCH"},
            {"cashRegisterLabel", "1"},
            {"customerName", "Bench customer " + std::to_string(i % 97)},
            {"amount", 12.5},
            {"currency", "EUR"},
            {"fiscalization", {{"jir", "bench-jir-" + std::to_string(i)}, {"zki", "bench-zki"}}},
            {"storagePath", "invoices/demo-owner/bench-" + std::to_string(i) + ".pdf"},
            {"createdAt", {{"$when", when}}},
            {"isStorno", false},
            {"items", items}};
}

// The demo business with the bench invoices added, written to `folder`.
QString writeSeed(const QTemporaryDir& folder)
{
    QFile demo(test::sourceDirectory() + QStringLiteral("/tools/sandbox/seed/demo_business.json"));
    demo.open(QIODevice::ReadOnly);
    Json seed = parseJson(demo.readAll()).value_or(Json::object());
    for (int i = 0; i < kInvoices; ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "invoices/bench-%05d", i);
        seed["documents"][id] = invoiceDocument(i);
    }
    const QString path = folder.filePath(QStringLiteral("bench_seed.json"));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(QByteArray::fromStdString(seed.dump()));
    return path;
}

QCoro::Task<> signInOwner(auth::FirebaseAuth& auth, bool* done)
{
    const std::string email = "owner@demo.merovin.test";
    const std::string password = "demo-owner-pass";
    QCoro::Task<auth::AuthUser> signing = auth.signInWithEmailAndPassword(email, password);
    co_await std::move(signing);
    *done = true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    QTemporaryDir folder;
    test::SandboxProcess sandbox;
    test::SandboxProcessOptions options;
    options.seedFile = writeSeed(folder);
    if (!sandbox.start(options)) {
        std::fprintf(stderr, "the sandbox did not start\n");
        return 1;
    }
    AuthEndpoints endpoints = AuthEndpoints::current();
    endpoints.backendUrl = sandbox.serviceUrl(test::BackendService::api);
    AuthEndpoints::setForTesting(endpoints);
    auth::FirebaseAuth auth(
        auth::AuthSettings::forEmulator(sandbox.serviceUrl(test::BackendService::auth), sandbox.apiKey()), nullptr);
    bool signedIn = false;
    QCoro::Task<> signing = signInOwner(auth, &signedIn);
    if (!QTest::qWaitFor([&] { return signedIn; }, 20'000)) {
        std::fprintf(stderr, "sign-in failed\n");
        return 1;
    }
    firestore::FirestoreSettings settings;
    settings.baseUrl = sandbox.serviceUrl(test::BackendService::documents);
    settings.requestTimeoutMs = 120'000;
    firestore::Firestore db(settings, auth.idTokenProvider());
    const std::unique_ptr<AppLocalizations> texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));

    std::vector<double> route;
    for (int round = 0; round < rounds; ++round) {
        InvoicesScreenServices services;
        services.db = &db;
        services.signedIn = [] { return true; };
        services.session = [] { return SessionKind::owner; };
        services.accountId = [] { return std::optional<QString>(QStringLiteral("demo-owner")); };
        services.companies = []() -> QCoro::Task<std::vector<Company>> { co_return std::vector<Company>{}; };
        services.accountVatRegistered = [](QString) -> QCoro::Task<bool> { co_return false; };
        QWidget window;
        window.resize(1280, 900);
        QElapsedTimer timer;
        timer.start();
        auto* screen = new InvoicesScreen(services, &window);
        screen->resize(window.size());
        window.show();
        const bool shown = QTest::qWaitFor(
            [&] { return window.findChild<QWidget*>(QStringLiteral("invoices-table")) != nullptr; }, 120'000);
        if (!shown) {
            std::fprintf(stderr, "the table did not show\n");
            return 1;
        }
        route.push_back(timer.nsecsElapsed() / 1e6);
    }
    line("route to table (5,000)", route);

    // The invoices as the page reads them, for the report and one-page PDFs to merge.
    QList<FiscalizedInvoice> invoices;
    for (int i = 0; i < kInvoices; ++i) {
        Json document = invoiceDocument(i);
        document["createdAt"] = nullptr;
        document["created"] = int64_t(1'741'000'000'000) + int64_t(i) * 1000;
        invoices.append(FiscalizedInvoice::fromFirestore(documentValueFromJson(document).asMap(), QString::number(i)));
    }
    const QHash<QString, bool> vat{{QStringLiteral("demo-company"), true}};
    std::vector<double> report;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const InvoiceReportFile file =
            buildInvoiceReport(invoices, std::nullopt, vat, false, *texts, QDateTime::currentDateTime());
        report.push_back(timer.nsecsElapsed() / 1e6);
        if (file.pdf.isEmpty()) {
            std::fprintf(stderr, "no report\n");
            return 1;
        }
    }
    QList<QByteArray> pages;
    for (int i = 0; i < kMerged; ++i) {
        pages.append(
            buildInvoiceReport(invoices.mid(i, 1), std::nullopt, vat, false, *texts, QDateTime::currentDateTime()).pdf);
    }
    std::vector<double> merge;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray merged = mergePdfs(pages);
        merge.push_back(timer.nsecsElapsed() / 1e6);
        if (merged.isEmpty()) {
            std::fprintf(stderr, "no merge\n");
            return 1;
        }
    }
    line("merge of 200 PDFs", merge);
    line("report of 5,000", report);
    return 0;
}
