// Fills a sandbox data folder with a large business for benchmarks: one account with a password login,
// its templates and plans, N members each with a pass in a spread of statuses, M scan events over
// the past year, and three companies with 5,000 invoices over the past year. The data is generated here, never stored in the repository.
// Usage: sandbox_bench_seed DIR [members] [events]
#include "platform/sqlite/sqlite_transaction.h"
#include "tools/sandbox/seed/seed_loader.h"
#include "tools/sandbox/server/sandbox_app.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <cstdio>
#include <random>

using namespace merovin;
using namespace merovin::sandbox;

namespace {

// Signed 64-bit on purpose: a year, 365 * 86,400,000 = 31,536,000,000 ms, does not fit in 32 bits,
// and the invoice dates multiply it further.
constexpr qint64 kDayMs = 86'400'000;
// The day before the seeding day (UTC): the year of scan events ends at the seeding day's start, so the reports
// of the last 7, 30 and 90 days that the program asks for hold them.
const qint64 kStartMs = (QDateTime::currentMSecsSinceEpoch() / kDayMs - 1) * kDayMs;
// Serves as the account's uid and as the userId of the generated documents. The path
// users/bench-owner spells it out, so a new value must be put there too.
const char* const kOwner = "bench-owner";

// Builds the small part that goes through loadSeed: an array of accounts and an object of
// documents keyed by their path. The bulk documents are left out and written with put.
Json accountSeed()
{
    Json seed = Json::object();
    seed["accounts"] = Json::array({Json{{"uid", kOwner},
                                         {"email", "bench@demo.merovin.test"},
                                         {"password", "bench-owner-pass"},
                                         {"displayName", "Bench Owner"},
                                         {"emailVerified", true}}});
    Json documents = Json::object();
    // The owner and templates carry what the program reads of them, as the demo seed's do: the owner's API key
    // for the app REST API, and each template's id, design and times.
    documents["users/bench-owner"] = {{"name", "Bench Owner"},
                                      {"displayName", "Bench Owner"},
                                      {"email", "bench@demo.merovin.test"},
                                      {"companyName", "Bench Fitness"},
                                      {"apiKey", "sandbox-bench-pass-api-key"}};
    // The design under "pass" is JSON text inside a string, not a nested object, so a change has
    // to keep the raw string pieces joined into valid JSON.
    documents["templates/bench-membership"] = {
        {"id", "bench-membership"},
        {"userId", kOwner},
        {"name", "Gym membership"},
        {"type", "generic"},
        {"status", "active"},
        {"created", kStartMs},
        {"updated", kStartMs},
        {"pass", R"({"issuerName": "Bench Fitness", "backgroundColor": "#1A1A1A", "adjustTextColor": true, )"
                 R"("barcode": true, "barcodeType": "qrcode", "logoIsWide": false, "hideTitle": false, )"
                 R"("rows": [{"id": "validUntil", "label": "Valid until", "isDate": true}]})"}};
    // Created one millisecond after the membership template, so that sorting the two by time has
    // one definite result.
    documents["templates/bench-loyalty"] = {
        {"id", "bench-loyalty"},
        {"userId", kOwner},
        {"name", "Coffee stamps"},
        {"type", "loyalty"},
        {"status", "active"},
        {"useStampCollection", true},
        {"created", kStartMs + 1},
        {"updated", kStartMs + 1},
        {"pass", R"({"issuerName": "Bench Fitness", "backgroundColor": "#6B3E26", "adjustTextColor": true, )"
                 R"("barcode": true, "barcodeType": "qrcode", "logoIsWide": false, "hideTitle": false, )"
                 R"("useStampCollection": true, "stampCount": 10, "rewardTiers": [{"threshold": 10, )"
                 R"("badgeText": "10", "rewardDescription": "Free coffee"}]})"}};
    // passOf writes this plan's id and bench-membership into the passes it makes, so the ids here
    // and there must change together.
    documents["membership_plans/bench-monthly"] = {
        {"userId", kOwner},   {"templateId", "bench-membership"}, {"name", "Monthly"}, {"type", "timeOnly"},
        {"duration", 1},      {"durationUnit", "month"},          {"price", 39.9},     {"isActive", true},
        {"created", kStartMs}};
    documents["membership_plans/bench-ten"] = {
        {"userId", kOwner}, {"templateId", "bench-membership"}, {"name", "Ten visits"}, {"type", "timeWithQuantity"},
        {"duration", 3},    {"durationUnit", "month"},          {"quantity", 10},       {"price", 55.0},
        {"isActive", true}, {"created", kStartMs + 1}};
    seed["documents"] = documents;
    return seed;
}

// Pads to six digits, so ids sort as text in the order of their numbers: 42 gives 000042, while
// unpadded 10 would sort before 9. Numbers from 1,000,000 on simply get wider. The buffer holds
// any 32-bit int.
std::string number(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06d", value);
    return text;
}

// Writes one document straight to the store, bypassing the document service that loadSeed is
// given. Create and update time are both kStartMs, whatever the "created" field says. The callers
// wrap their puts in a SqliteTransaction, so that many documents share one commit.
void put(SandboxApp& app, std::string path, firestore::Map fields)
{
    const firestore::Timestamp now = firestore::Timestamp::fromMillis(kStartMs);
    app.documents().put(StoredDocument{std::move(path), std::move(fields), now, now});
}

// Member i's pass: mostly valid, the rest expired, used up, frozen or switched off.
firestore::Map passOf(int i, std::mt19937& random)
{
    // One value decides the status: 0 to 69 valid until 2030, 70 to 84 with the 2025 end date, 85
    // to 91 used up, 92 to 95 starting in the future, 96 to 99 switched off. The shares are
    // therefore 70, 15, 7, 4 and 4 percent.
    const int kind = std::uniform_int_distribution<int>(0, 99)(random);
    firestore::Map custom{{"validUntil", kind < 70 ? "2030-12-31T23:59:59.999+01:00" : "2025-12-31T23:59:59.999+01:00"},
                          {"membershipType", "Monthly"},
                          {"membershipArrivals", "-"},
                          {"membershipMaxArrivals", "-"},
                          {"isEmployeePass", "false"}};
    // Any kind from 70 up was given the 2025 date above, so the 2030 date is put back here;
    // otherwise the pass would be expired as well as used up. The counters are text, 10 of 10
    // arrivals.
    if (kind >= 85 && kind < 92) {
        custom.set("validUntil", "2030-12-31T23:59:59.999+01:00");
        custom.set("membershipMaxArrivals", "10");
        custom.set("membershipArrivals", "10");
    } else if (kind >= 92 && kind < 96) {
        // The end date is restored here too, and it has to lie after the June 2030 start set next.
        custom.set("validUntil", "2030-12-31T23:59:59.999+01:00");
        custom.set("validFrom", "2030-06-01T00:00:00.000+02:00");
    }
    // The number i ties the pass to its member, and "created" equals the member's own, so both
    // lists sort alike. Switched-off passes differ by the isValid flag and also keep the 2025
    // date.
    return firestore::Map{{"userId", kOwner},
                          {"memberId", "bench-member-" + number(i)},
                          {"templateId", "bench-membership"},
                          {"created", kStartMs + i},
                          {"isValid", kind < 96},
                          {"passType", "digital"},
                          {"serialNumber", "BENCH-" + number(i)},
                          {"membershipPlanId", "bench-monthly"},
                          {"customFields", std::move(custom)}};
}

// The companies, with 60, 30 and 10 % of the invoices.
const char* const kCompanies[][2] = {{"bench-company-gym", "Bench Fitness d.o.o."},
                                     {"bench-company-cafe", "Bench Café j.d.o.o."},
                                     {"bench-company-pool", "Bench Pool d.o.o."}};
// Also the divisor that spreads the invoices over the year and the highest sequential number, so
// changing it keeps the dates within one year.
constexpr int kInvoices = 5'000;

const char* companyOf(int i)
{
    // The last digit of i picks the company: 0 to 5 the first, 6 to 8 the second, 9 the third. Of
    // 5,000 invoices that makes 3,000, 1,500 and 500, and each company's are spread over the whole
    // year.
    return kCompanies[i % 10 < 6 ? 0 : i % 10 < 9 ? 1 : 2][0];
}

// Invoice i, issued i / 5,000 of a year before the seeding day; one to three item lines.
firestore::Map invoiceOf(int i)
{
    const char* const names[] = {"Monthly pass", "Espresso", "Ten visits", "Personal training"};
    firestore::Array items;
    for (int line = 0; line <= i % 3; ++line) {
        // Prices run from 500 to 1,100 in steps of 100, so the divisions by 5 leave no remainder:
        // 700 splits into a base of 560 and a tax of 140, which is 25 % of the base.
        const int cents = 500 + 100 * ((i + line) % 7);
        items.push_back(firestore::Map{{"description", names[(i + line) % 4]},
                                       {"quantity", 1},
                                       {"unitPrice", cents},
                                       {"basePrice", cents * 4 / 5},
                                       {"vatAmount", cents / 5},
                                       {"vatRate", 25},
                                       {"priceIncludesVat", true},
                                       {"totalAmount", cents}});
    }
    // Multiplies before dividing, in 64 bits, to keep the step exact: 31,536,000,000 / 5,000 =
    // 6,307,200 ms, about an hour and three quarters per invoice. Invoice 0 falls on kStartMs and
    // higher numbers go further back.
    const qint64 when = kStartMs - static_cast<qint64>(i) * 365 * kDayMs / kInvoices;
    // Must match the document id that putInvoices uses, as the storage path is made from it.
    const std::string id = "bench-invoice-" + number(i);
    // The numbers count down as i goes up, so they grow with time: invoice 0, the newest, gets
    // 5,000 and the oldest gets 1. The same instant is stored twice, as a timestamp and as
    // milliseconds.
    return firestore::Map{
        {"userId", kOwner},
        {"companyId", companyOf(i)},
        {"invoiceNumber", std::to_string(kInvoices - i) + "/BENCH/1"},
        {"sequentialNumber", kInvoices - i},
        {"businessLocationLabel", "BENCH"},
        {"cashRegisterLabel", "1"},
        {"customerName", "Member " + std::to_string(i % 997)},
        {"amount", 12.5},
        {"currency", "EUR"},
        {"fiscalization", firestore::Map{{"jir", "bench-jir-" + number(i)}, {"zki", "bench-zki-" + number(i)}}},
        {"storagePath", "invoices/" + std::string(kOwner) + "/" + id + ".pdf"},
        {"createdAt", firestore::Timestamp::fromMillis(when)},
        {"created", when},
        {"isStorno", false},
        {"items", std::move(items)}};
}

void putInvoices(SandboxApp& app)
{
    // Covers the companies and all the invoices, so they are committed together.
    SqliteTransaction transaction(app.documents().database());
    for (const auto& company : kCompanies) {
        put(app, std::string("companies/") + company[0],
            firestore::Map{
                {"userId", kOwner},
                {"name", company[1]},
                {"country", "HR"},
                {"businessInfo", firestore::Map{{"legalBusinessName", company[1]}, {"isVatRegistered", true}}},
                {"created", kStartMs}});
    }
    for (int i = 0; i < kInvoices; ++i) {
        put(app, "invoices/bench-invoice-" + number(i), invoiceOf(i));
    }
    transaction.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [members] [events]\n", argv[0]);
        return 2;
    }
    // A count of zero, which atoi also returns for text that is no number, skips that loop.
    const int members = argc > 2 ? std::atoi(argv[2]) : 100'000;
    const int events = argc > 3 ? std::atoi(argv[3]) : 1'000'000;
    SandboxOptions options;
    options.dataDirectory = QString::fromLocal8Bit(argv[1]);
    // The clock is given noon UTC of the day before the seeding day, the same day that kStartMs
    // begins.
    SandboxApp app(options, std::make_unique<SandboxClock>(kStartMs + 12 * 3'600'000));
    try {
        // Runs before the bulk writes, so a folder that cannot take the account ends the program
        // with code 1 before any member is added.
        loadSeed(accountSeed(), SeedTargets{app.auth(), app.accounts(), app.documentService(), app.objects(),
                                            app.clock(), options.projectId.toStdString()});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "the folder could not be seeded (%s); use an empty folder\n", error.what());
        return 1;
    }
    // A fixed seed makes runs with the same counts draw the same values with the same standard
    // library. Passes and scan events share the generator, so another member count also changes
    // the events.
    std::mt19937 random(15);
    QElapsedTimer timer;
    timer.start();
    // Each round commits up to 20,000 members with their passes. With 50,000 members the rounds
    // start at 0, 20,000 and 40,000, and the last one stops at 50,000.
    for (int start = 0; start < members; start += 20'000) {
        SqliteTransaction transaction(app.documents().database());
        for (int i = start; i < members && i < start + 20'000; ++i) {
            put(app, "members/bench-member-" + number(i),
                firestore::Map{{"userId", kOwner},
                               {"templateId", "bench-membership"},
                               {"created", kStartMs + i},
                               {"name", "Member " + std::to_string(i)},
                               {"email", "member" + std::to_string(i) + "@example.test"}});
            put(app, "passes/bench-pass-" + number(i), passOf(i, random));
        }
        transaction.commit();
        // The carriage return rewrites the same line, and min keeps a short last round from
        // showing more than was asked for.
        std::fprintf(stderr, "\rmembers and passes: %d (%.1f s)", std::min(members, start + 20'000),
                     timer.elapsed() / 1000.0);
    }
    std::fprintf(stderr, "\n");
    // The distribution requires an upper bound no lower than the lower one, hence the max when
    // there are no members.
    std::uniform_int_distribution<int> member(0, std::max(0, members - 1));
    // Both bounds are included: from 364 days before kStartMs to the last millisecond of its day,
    // which makes 365 whole days.
    std::uniform_int_distribution<qint64> when(-364 * kDayMs, kDayMs - 1);
    for (int start = 0; start < events; start += 20'000) {
        SqliteTransaction transaction(app.documents().database());
        for (int i = start; i < events && i < start + 20'000; ++i) {
            // Drawn once and used for both ids below, so that an event names a pass together with
            // the member who holds it.
            const int m = member(random);
            put(app, "scan_events/bench-scan-" + std::to_string(i),
                firestore::Map{{"eventType", "scan"},
                               {"userId", kOwner},
                               {"passId", "bench-pass-" + number(m)},
                               {"memberId", "bench-member-" + number(m)},
                               {"templateId", "bench-membership"},
                               {"isValid", i % 10 != 0},
                               {"scanTime", kStartMs + when(random)},
                               {"scanMode", "desktop"},
                               {"lookupVersion", 2}});
        }
        transaction.commit();
        std::fprintf(stderr, "\rscan events: %d (%.1f s)", std::min(events, start + 20'000), timer.elapsed() / 1000.0);
    }
    std::fprintf(stderr, "\n");
    putInvoices(app);
    std::fprintf(stderr, "invoices: %d (%.1f s)\n", kInvoices, timer.elapsed() / 1000.0);
    // Comes last because it gathers statistics for SQLite's query planner from the rows present at
    // that moment; run earlier, it would describe tables that are still filling.
    app.documents().database().exec("ANALYZE");
    std::printf("Sign in with bench@demo.merovin.test / bench-owner-pass\n");
    return 0;
}
