// Answers per second of the sandbox process over loopback HTTP, for a read and a mixed workload.
// Starts the sandbox on a fresh data folder seeded with one business, signs in, and keeps N keep-alive
// connections busy, each with one request in flight, for a fixed number of requests per workload.
// Usage: sandbox_http_bench [--sandbox PATH] [--workload read|mixed|all] [--connections N] [--requests N]
//                           [--passes N]
#include "platform/json/json.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace merovin;

namespace {

using SteadyClock = std::chrono::steady_clock;

// Fixed rather than read from the clock, so that each run seeds and queries the same times.
constexpr qint64 kStartMs = 1'767'607'200'000; // 2026-01-05T10:00:00Z
constexpr qint64 kDayMs = 86'400'000;
const char* const kOwner = "bench-owner";
// Stored in the owner's user document by seedOf and sent as X-API-Key by the pass API requests;
// the two have to agree.
const char* const kApiKey = "bench-api-key-0123456789abcdef";
// The prefix of the REST paths. The commit bodies spell out the same project and database again,
// without the leading /v1/, so a change is needed in both.
const char* const kDocuments = "/v1/projects/merovin-sandbox/databases/(default)/documents";

struct Options {
    QString sandbox;
    QString workload = QStringLiteral("all");
    // Each connection gets a thread of its own in run.
    int connections = 48;
    // The total per workload, shared out among the connections, not a number for each.
    int requests = 60000;
    // Also the number of members and of seeded scan events, as seedOf makes one of each per pass.
    int passes = 2000;
};

// seedOf and makeWorkload both build ids with this, which is what makes the requests hit documents
// that exist. Six digits, zero-padded: 42 gives 000042.
std::string number(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06d", value);
    return text;
}

// One business: N members with a pass each, a scan event per pass over the past days.
Json seedOf(int passes)
{
    Json documents = Json::object();
    documents[std::string("users/") + kOwner] = {
        {"name", "Bench Owner"}, {"email", "bench@demo.merovin.test"}, {"apiKey", kApiKey}};
    documents["templates/bench-membership"] = {
        {"userId", kOwner}, {"name", "Gym membership"}, {"type", "generic"}, {"created", kStartMs}};
    for (int i = 0; i < passes; ++i) {
        // Times one millisecond apart give the member page, which sorts by "created", a definite
        // order.
        documents["members/bench-member-" + number(i)] = {{"userId", kOwner},
                                                          {"templateId", "bench-membership"},
                                                          {"created", kStartMs + i},
                                                          {"name", "Member " + std::to_string(i)},
                                                          {"email", "member" + std::to_string(i) + "@example.test"}};
        // The arrivals are stored as text and start at 0. The limit is far above the default
        // 60,000 requests, so the increments of the pass API do not use a pass up. Every tenth
        // pass is invalid.
        documents["passes/bench-pass-" + number(i)] = {{"userId", kOwner},
                                                       {"memberId", "bench-member-" + number(i)},
                                                       {"templateId", "bench-membership"},
                                                       {"created", kStartMs + i},
                                                       {"isValid", i % 10 != 0},
                                                       {"serialNumber", "BENCH-" + number(i)},
                                                       {"customFields",
                                                        {{"validUntil", "2030-12-31T23:59:59.999+01:00"},
                                                         {"membershipArrivals", "0"},
                                                         {"membershipMaxArrivals", "1000000000"}}}};
        // The scans lie 0 to 29 days before kStartMs. The scan query asks for times from kStartMs
        // on, so of the seeded scans only those of passes 0, 30, 60 and so on can match, until
        // commits add newer ones.
        documents["scan_events/bench-scan-" + number(i)] = {{"userId", kOwner},
                                                            {"passId", "bench-pass-" + number(i)},
                                                            {"memberId", "bench-member-" + number(i)},
                                                            {"isValid", true},
                                                            {"scanTime", kStartMs - (i % 30) * kDayMs}};
    }
    return {{"accounts", Json::array({{{"uid", kOwner},
                                       {"email", "bench@demo.merovin.test"},
                                       {"password", "bench-owner-pass"},
                                       {"emailVerified", true}}})},
            {"documents", documents}};
}

// A blocking keep-alive HTTP/1.1 connection to 127.0.0.1.
class Connection {
public:
    // Opens nothing yet; the first exchange connects. The class has no locking, so an object
    // belongs to one thread at a time.
    explicit Connection(quint16 port) : port_(port) {}
    ~Connection() { close(); }
    // A copy would hold the same descriptor, and the second destructor would close it again.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The status of the answer, or 0 when the exchange failed.
    int exchange(const std::string& request)
    {
        // A server may close an idle keep-alive connection, which shows only when the next send or
        // read fails. The second attempt then runs on a new socket, while a failed connect ends
        // the exchange at once.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (fd_ < 0 && !open()) {
                return 0;
            }
            if (sendAll(request)) {
                // Zero stands for a connection that ended early or a head without a readable
                // status, and both lead to the retry.
                const int status = readAnswer();
                if (status > 0) {
                    return status;
                }
            }
            // Drops the socket so that the next attempt, or the next exchange, starts with a new
            // one.
            close();
        }
        return 0;
    }

    // The body of the last answer read in full. A failed exchange leaves the earlier one in place,
    // and the next successful one overwrites it.
    const std::string& body() const { return body_; }

private:
    bool open()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0) {
            return false;
        }
        // Switches off Nagle's algorithm, which can hold back a small segment until earlier data
        // is acknowledged and would add that wait to the measured latency.
        const int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port_);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            close();
            return false;
        }
        // Bytes left from a broken connection would otherwise be taken for the start of the next
        // answer.
        buffer_.clear();
        return true;
    }

    // Can be called repeatedly: the value -1 marks the connection as closed and makes exchange
    // open a new one. The body stays readable.
    void close()
    {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

    // send may accept only part of the data, so this goes on from the first unsent byte until all
    // is handed over.
    bool sendAll(const std::string& data)
    {
        std::size_t sent = 0;
        while (sent < data.size()) {
            // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise
            // SIGPIPE and end the whole benchmark instead of returning an error.
            const ssize_t n = ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Waits for the next bytes and appends them to the buffer. False means that the server closed
    // the connection or that the read failed.
    bool fill()
    {
        char chunk[65536];
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) {
            return false;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    // Collects bytes up to the blank line, takes the body's length from the head, then waits for
    // the rest. One read may end anywhere, so both steps loop on fill.
    int readAnswer()
    {
        std::size_t headEnd = std::string::npos;
        while ((headEnd = buffer_.find("\r\n\r\n")) == std::string::npos) {
            if (!fill()) {
                return 0;
            }
        }
        const std::string head = buffer_.substr(0, headEnd);
        // In "HTTP/1.1 200 OK" the status starts at index 9, and atoi stops at the space after it.
        // A head too short to hold one gives 0, which exchange treats as a failure.
        const int status = head.size() > 12 ? std::atoi(head.c_str() + 9) : 0;
        std::size_t length = 0;
        // Header names may come in any case. The lowered copy has the same length, so a position
        // found in it is valid in the head too.
        std::string lower = head;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The line break in the search text ties the match to the start of a header line, so a
        // longer name that ends the same way is not taken.
        if (const auto at = lower.find("\r\ncontent-length:"); at != std::string::npos) {
            // 17 is the length of the search text: 2 for the line break, 14 for the name, 1 for
            // the colon. strtoul skips the space that follows. Without this header the length
            // stays 0 and the body is empty.
            length = std::strtoul(head.c_str() + at + 17, nullptr, 10);
        }
        // The 4 counts the blank line's bytes: a head of 100 bytes with a body of 50 needs 154 in
        // the buffer.
        while (buffer_.size() < headEnd + 4 + length) {
            if (!fill()) {
                return 0;
            }
        }
        body_ = buffer_.substr(headEnd + 4, length);
        // Removes exactly this answer, so that the next one is read from its first byte. The body
        // has to be copied before this.
        buffer_.erase(0, headEnd + 4 + length);
        // The server has announced that it will close, so closing here lets the next exchange
        // connect afresh rather than lose its first attempt.
        if (lower.find("\r\nconnection: close") != std::string::npos) {
            close();
        }
        return status;
    }

    quint16 port_;
    // -1 while there is no open connection.
    int fd_ = -1;
    // Bytes received but not yet consumed as an answer.
    std::string buffer_;
    std::string body_;
};

// Puts together a complete request as one string. The headers argument is either empty or has each
// line ended by a line break, since the next header or the blank line follows directly.
std::string request(const char* method, const std::string& target, quint16 port, const std::string& headers,
                    const std::string& body = {})
{
    std::string text =
        std::string(method) + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" + headers;
    // A request other than GET states its length even when the body is empty, so the server knows
    // that nothing follows.
    if (!body.empty() || std::strcmp(method, "GET") != 0) {
        text += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    }
    return text + "\r\n" + body;
}

// The value must already be in Firestore's typed form, such as {"stringValue": "x"}; integers
// travel as text in it.
Json fieldFilter(const char* field, const char* op, Json value)
{
    return {{"fieldFilter", {{"field", {{"fieldPath", field}}}, {"op", op}, {"value", std::move(value)}}}};
}

// The kinds of request in the mixed workload, with their share in percent.
struct Kind {
    const char* name;
    int percent;
};
// The position is the kind's number: the branches of makeWorkload test it, and 0 has to stay the
// plain read that the read workload consists of. The shares must add up to 100, or a high roll
// would run past the end of the table.
const Kind kKinds[] = {{"pass read", 40},   {"scan query", 20}, {"member page", 10},
                       {"scan commit", 10}, {"pass API", 10},   {"scan count", 10}};
constexpr int kKindCount = static_cast<int>(std::size(kKinds));

// The requests of one workload, made up front so that the timed part only sends and reads.
struct Workload {
    // Filled in step with the kinds, so that one index serves both vectors.
    std::vector<std::string> requests;
    std::vector<int> kinds; // index into kKinds, per request
};

// Makes each request's full text, token and port included, so it can run only after the sign-in.
Workload makeWorkload(bool mixed, int count, int passes, quint16 port, const std::string& idToken)
{
    const std::string bearer = "Authorization: Bearer " + idToken + "\r\n";
    // With a fixed seed, the same options give the same mix of kinds and passes.
    std::mt19937 random(11);
    // Needs at least one pass, which parse ensures by raising smaller values to 1.
    std::uniform_int_distribution<int> pass(0, passes - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    Workload workload;
    workload.requests.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string passId = "bench-pass-" + number(pass(random));
        // In the read workload the roll is always 0, which selects kind 0.
        const int roll = mixed ? percent(random) : 0;
        int kind = 0;
        // Walks the running total of the shares: 40, 60, 70, 80, 90, 100. A roll of 65 passes 40
        // and 60 and stops below 70, at kind 2, the member page. The highest roll, 99, stops at
        // the last kind.
        for (int share = kKinds[0].percent; roll >= share; share += kKinds[kind].percent) {
            ++kind;
        }
        workload.kinds.push_back(kind);
        if (kind == 0) {
            // A document read, as a tap's pass lookup or a listener's poll.
            workload.requests.push_back(request("GET", std::string(kDocuments) + "/passes/" + passId, port, bearer));
        } else if (kind == 1) {
            // The validator's query: today's valid scans of the pass.
            const Json where = {
                {"compositeFilter",
                 {{"op", "AND"},
                  {"filters", Json::array({fieldFilter("userId", "EQUAL", {{"stringValue", kOwner}}),
                                           fieldFilter("passId", "EQUAL", {{"stringValue", passId}}),
                                           fieldFilter("scanTime", "GREATER_THAN_OR_EQUAL",
                                                       {{"integerValue", std::to_string(kStartMs)}}),
                                           fieldFilter("isValid", "EQUAL", {{"booleanValue", true}})})}}}};
            const Json body = {
                {"structuredQuery", {{"from", Json::array({{{"collectionId", "scan_events"}}})}, {"where", where}}}};
            workload.requests.push_back(
                request("POST", std::string(kDocuments) + ":runQuery", port, bearer, toText(body)));
        } else if (kind == 2) {
            // A page of the member list, newest first.
            const Json body = {
                {"structuredQuery",
                 {{"from", Json::array({{{"collectionId", "members"}}})},
                  {"where", fieldFilter("userId", "EQUAL", {{"stringValue", kOwner}})},
                  {"orderBy", Json::array({{{"field", {{"fieldPath", "created"}}}, {"direction", "DESCENDING"}}})},
                  {"limit", 20}}}};
            workload.requests.push_back(
                request("POST", std::string(kDocuments) + ":runQuery", port, bearer, toText(body)));
        } else if (kind == 3) {
            // A tap's record: a new scan event and the pass's arrival count raised in one commit.
            const std::string event = "projects/merovin-sandbox/databases/(default)/documents/scan_events/run-" +
                                      std::to_string(i) + "-" + number(pass(random));
            // The "exists" condition makes the first write a pure create, so the name must be new;
            // the request's number i in it keeps the names of one workload apart. The second write
            // raises "visits", a different field from the membershipArrivals that the pass API
            // raises.
            const Json body = {
                {"writes",
                 Json::array(
                     {{{"update",
                        {{"name", event},
                         {"fields",
                          {{"userId", {{"stringValue", kOwner}}},
                           {"passId", {{"stringValue", passId}}},
                           {"isValid", {{"booleanValue", true}}},
                           {"scanTime", {{"integerValue", std::to_string(kStartMs + i)}}}}}}},
                       {"currentDocument", {{"exists", false}}}},
                      {{"transform",
                        {{"document", "projects/merovin-sandbox/databases/(default)/documents/passes/" + passId},
                         {"fieldTransforms",
                          Json::array({{{"fieldPath", "visits"}, {"increment", {{"integerValue", "1"}}}}})}}}}})}};
            workload.requests.push_back(
                request("POST", std::string(kDocuments) + ":commit", port, bearer, toText(body)));
        } else if (kind == 4) {
            // The pass API's arrival increment.
            const Json body = {{"id", passId}, {"customFieldIncrements", {{"membershipArrivals", 1}}}};
            // Identifies the owner by the API key, not by the bearer token that the document
            // requests carry.
            workload.requests.push_back(
                request("PATCH", "/api/pass", port, std::string("X-API-Key: ") + kApiKey + "\r\n", toText(body)));
        } else {
            // The count of the pass's scans.
            const Json body = {
                {"structuredAggregationQuery",
                 {{"structuredQuery",
                   {{"from", Json::array({{{"collectionId", "scan_events"}}})},
                    {"where",
                     {{"compositeFilter",
                       {{"op", "AND"},
                        {"filters", Json::array({fieldFilter("userId", "EQUAL", {{"stringValue", kOwner}}),
                                                 fieldFilter("passId", "EQUAL", {{"stringValue", passId}})})}}}}}}},
                  {"aggregations", Json::array({{{"alias", "n"}, {"count", Json::object()}}})}}}};
            // The filter sets no time limit, so the count takes in the seeded scan as well as
            // those committed for that pass so far.
            workload.requests.push_back(
                request("POST", std::string(kDocuments) + ":runAggregationQuery", port, bearer, toText(body)));
        }
    }
    return workload;
}

// All zero when there was nothing to measure.
struct Latencies {
    double p50Ms = 0;
    double p99Ms = 0;
    int count = 0;
};

// Takes the list by value because it sorts it; the callers move theirs in.
Latencies latenciesOf(std::vector<double> all)
{
    Latencies figures;
    std::sort(all.begin(), all.end());
    figures.count = static_cast<int>(all.size());
    if (!all.empty()) {
        // Picks measured values without averaging: of 200 sorted latencies, p50 is the one at
        // index 100 and p99 the one at index 198.
        figures.p50Ms = all[all.size() / 2];
        figures.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    }
    return figures;
}

// The time is that of the whole workload, and the last list is indexed like kKinds.
struct Figures {
    double seconds = 0;
    int failures = 0;
    Latencies all;
    std::vector<Latencies> byKind;
};

// Starts one thread per connection, lets them share out the requests, then merges their latencies
// once all have ended.
Figures run(const Workload& workload, quint16 port, int connections)
{
    // Each thread takes the next free index from this counter, so no request goes out twice and a
    // fast connection simply handles more of them.
    std::atomic<std::size_t> next{0};
    std::atomic<int> failures{0};
    // Per connection: the latency of each answer and its kind.
    std::vector<std::vector<std::pair<int, double>>> latencies(static_cast<std::size_t>(connections));
    std::vector<std::thread> threads;
    // Read before the threads exist, so starting them and opening their connections counts towards
    // the total time.
    const auto started = SteadyClock::now();
    for (int c = 0; c < connections; ++c) {
        // c is captured by value because the loop goes on changing it. The rest is captured by
        // reference, which holds because all threads are joined before this method returns.
        threads.emplace_back([&, c] {
            Connection connection(port);
            // Each thread appends to its own list, and the outer vector keeps its size, so no lock
            // is needed.
            auto& mine = latencies[static_cast<std::size_t>(c)];
            for (std::size_t i = next++; i < workload.requests.size(); i = next++) {
                const auto sent = SteadyClock::now();
                const int status = connection.exchange(workload.requests[i]);
                // Recorded whatever the status, so failed exchanges are part of the latencies and
                // the counts.
                mine.emplace_back(workload.kinds[i],
                                  std::chrono::duration<double, std::milli>(SteadyClock::now() - sent).count());
                // The counter goes up only for a status other than 200, and only the thread that
                // finds it at 0 prints. Many failures thus give one message, with at most 300
                // bytes of the body.
                if (status != 200 && failures++ == 0) {
                    std::fprintf(stderr, "answer %d: %.300s\n", status, connection.body().c_str());
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        // The lists and the failure count are read only after this, when no thread can still be
        // writing.
        thread.join();
    }
    Figures figures;
    figures.seconds = std::chrono::duration<double>(SteadyClock::now() - started).count();
    figures.failures = failures;
    std::vector<double> all;
    // Has a slot for each kind from the start, so a kind without answers still gets its entry,
    // with zeros.
    std::vector<std::vector<double>> byKind(kKindCount);
    for (const auto& list : latencies) {
        for (const auto& [kind, ms] : list) {
            all.push_back(ms);
            byKind[static_cast<std::size_t>(kind)].push_back(ms);
        }
    }
    figures.all = latenciesOf(std::move(all));
    for (auto& list : byKind) {
        figures.byKind.push_back(latenciesOf(std::move(list)));
    }
    return figures;
}

// Reads the arguments as pairs of name and value. An unknown name is skipped along with its value,
// and a last name without a value is ignored.
Options parse(const QStringList& arguments)
{
    Options options;
    // Looks next to the benchmark's own program, which requires the QCoreApplication to exist
    // already.
    options.sandbox = QCoreApplication::applicationDirPath() + QStringLiteral("/sandbox");
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        const QString& name = arguments[i];
        const QString& value = arguments[i + 1];
        if (name == QLatin1String("--sandbox")) {
            options.sandbox = value;
        } else if (name == QLatin1String("--workload")) {
            options.workload = value;
        } else if (name == QLatin1String("--connections")) {
            // toInt gives 0 for text that is no number, and max turns that into 1.
            options.connections = std::max(1, value.toInt());
        } else if (name == QLatin1String("--requests")) {
            options.requests = std::max(1, value.toInt());
        } else if (name == QLatin1String("--passes")) {
            options.passes = std::max(1, value.toInt());
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const Options options = parse(QCoreApplication::arguments());
    QTemporaryDir folder;
    QFile seed(folder.filePath(QStringLiteral("seed.json")));
    if (!folder.isValid() || !seed.open(QIODevice::WriteOnly) || seed.write(toBytes(seedOf(options.passes))) < 0) {
        std::fprintf(stderr, "cannot write the seed\n");
        return 1;
    }
    // Flushes the seed to disk before the sandbox is started to read it.
    seed.close();

    // Declared after the temporary folder and therefore destroyed before it, so an early return
    // ends the process before its data is removed.
    QProcess sandbox;
    // Passes the sandbox's error output through, while its standard output is kept for reading the
    // address.
    sandbox.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Port 0 asks the system for a free port, so the real one has to be read from the sandbox's
    // output.
    sandbox.start(options.sandbox, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                                    folder.filePath(QStringLiteral("data")), QStringLiteral("--seed"), seed.fileName(),
                                    QStringLiteral("--password-iterations"), QStringLiteral("1000")});
    // Gathers output until the first line is complete, as it may arrive in pieces.
    QByteArray line;
    // As long as it takes: the wait ends with the address line or with the process.
    while (!line.contains('\n') && sandbox.waitForReadyRead(-1)) {
        line += sandbox.readAllStandardOutput();
    }
    const QUrl base(QString::fromLatin1(line.left(line.indexOf('\n')).trimmed())); // the Listen line follows
    // port() is -1 for an address without one, which also covers a process that ended before
    // printing anything.
    if (base.port() <= 0) {
        std::fprintf(stderr, "the sandbox %s did not start\n", qPrintable(options.sandbox));
        return 1;
    }
    const auto port = static_cast<quint16>(base.port());

    // Used for the sign-in only; the workloads open connections of their own.
    Connection session(port);
    const Json signIn = {
        {"email", "bench@demo.merovin.test"}, {"password", "bench-owner-pass"}, {"returnSecureToken", true}};
    const int signedIn = session.exchange(request(
        "POST", "/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword?key=k", port, {}, toText(signIn)));
    const auto answer = parseJson(session.body());
    if (signedIn != 200 || !answer) {
        std::fprintf(stderr, "sign-in failed (%d)\n", signedIn);
        return 1;
    }
    const std::string idToken = jsonString(*answer, "idToken", "");

    int failures = 0;
    // The read workload goes first, on the data as seeded, because the mixed one adds scan events
    // and changes passes in the same sandbox.
    for (const char* name : {"read", "mixed"}) {
        if (options.workload != QLatin1String("all") && options.workload != QLatin1String(name)) {
            continue;
        }
        const bool mixed = std::strcmp(name, "mixed") == 0;
        // Made before run starts its clock, so building the requests is not timed.
        const Workload workload = makeWorkload(mixed, options.requests, options.passes, port, idToken);
        const Figures figures = run(workload, port, options.connections);
        failures += figures.failures;
        std::printf("%-5s %d connections: %d answers in %.2f s, %.0f answers/s, p50 %.2f ms, p99 %.2f ms, %d failed\n",
                    name, options.connections, figures.all.count, figures.seconds, figures.all.count / figures.seconds,
                    figures.all.p50Ms, figures.all.p99Ms, figures.failures);
        // The read workload has a single kind, so the breakdown is printed for the mixed one
        // alone.
        for (int kind = 0; mixed && kind < kKindCount; ++kind) {
            const Latencies& latencies = figures.byKind[static_cast<std::size_t>(kind)];
            std::printf("      %-12s %6d answers, p50 %.2f ms, p99 %.2f ms\n", kKinds[kind].name, latencies.count,
                        latencies.p50Ms, latencies.p99Ms);
        }
        // Shows each workload's figures as soon as it ends, even when the output goes to a pipe or
        // a file.
        std::fflush(stdout);
    }
    // Asks the process to end and gives it ten seconds before killing it. Waiting for its end
    // keeps it from still using the folder when that is removed.
    sandbox.terminate();
    if (!sandbox.waitForFinished(10000)) {
        sandbox.kill();
        sandbox.waitForFinished();
    }
    // A single answer other than 200 in any workload makes the exit code 1, so a script can notice
    // it.
    return failures == 0 ? 0 : 1;
}
