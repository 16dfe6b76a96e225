/*
 * Checks the door terminal client from its outgoing headers to the commands that reach a
 * controller. A TerminalService sends its requests to a local relay, which passes them to the
 * sandbox API and can repeat a door request or hold back its answer. The tests then ask the
 * sandbox through its admin operations what really arrived. Together this shows who may open which
 * door, that one press gives one command, and how a controller's state ages.
 */
#include "app/config/auth_endpoints.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/models/door_link.h"
#include "app/services/auth/authed_http.h"
#include "app/services/terminals/terminal_api_exception.h"
#include "app/services/terminals/terminal_service.h"
#include "app/widgets/doors/door_opening.h"
#include "platform/async/completion.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/http/http_client.h"
#include "platform/http/loopback_server.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace merovin;
using test::runTask;

namespace {

// The account the tests act in, which also appears as the value of the x-merovin-account header.
const QString kOwner = QStringLiteral("t-owner");

// The terminal API of the sandbox, reached through a loopback relay that records each request's headers.
class TerminalApi : public test::SandboxSuite {
protected:
    // The tests name fixed logins, locations and serials such as ZK-100, so the sandbox has to
    // start from this seed.
    static void SetUpTestSuite()
    {
        startSandbox(QStringLiteral("tests/integration/app/services/terminals/terminals_seed.json"));
    }

    void SetUp() override
    {
        test::SandboxSuite::SetUp();
        // Leaving the base SetUp by a skip or a fatal failure does not end this one, so it has to
        // stop by itself before it uses a sandbox that may not be there.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        relay_ = std::make_unique<LoopbackHttpServer>([this](HttpRequest request) { return forward(request); });
        // The relay must be listening before its base URL is read for the endpoints.
        ASSERT_TRUE(relay_->listen());
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.webAppUrl = relay_->baseUrl().toString();
        AuthEndpoints::setForTesting(endpoints);
    }
    void TearDown() override { AuthEndpoints::resetForTesting(); }

    // Headers are noted once per request of the client, even when the relay delivers it twice, so
    // seen_ tells what the client sent and not what the sandbox received. The request is taken by
    // value because it is still needed after a co_await.
    QCoro::Task<HttpResponse> forward(HttpRequest request)
    {
        seen_.append(request.headers);
        const bool door = request.pathSegments().contains(QStringLiteral("door"));
        if (door && doorRelay_ == DoorRelay::twice) {
            // A transport that sent the request again: the sandbox gets it twice, the client the second answer.
            QCoro::Task<HttpResponse> first = relay(request);
            // The first delivery is finished before the second starts, so the repeat meets a
            // command that has already been handled.
            co_await std::move(first);
        }
        QCoro::Task<HttpResponse> sending = relay(request);
        HttpResponse answer = co_await std::move(sending);
        if (door && doorRelay_ == DoorRelay::late) {
            // The door got its command; the answer stays away until the client has given up.
            const Completion<void> released = lateAnswerReleased_;
            // Held here until the test calls complete(). Only the answer is delayed; the request
            // itself was delivered above.
            co_await released.wait();
        }
        co_return answer;
    }

    // Copies the call to the sandbox. Host and Content-Length belong to the local connection and
    // are left for the new request to set; the other headers pass unchanged. That matters for
    // Idempotency-Key, without which a repeated open could not be recognised.
    QCoro::Task<HttpResponse> relay(HttpRequest request)
    {
        HttpCall call;
        call.method = request.method;
        call.url = QUrl(sandbox_->serviceUrl(test::BackendService::api) + QString::fromLatin1(request.target));
        for (const auto& [name, value] : request.headers.entries()) {
            if (name.compare("Host", Qt::CaseInsensitive) != 0 &&
                name.compare("Content-Length", Qt::CaseInsensitive) != 0) {
                call.headers.set(name, value);
            }
        }
        call.body = request.body;
        QCoro::Task<HttpResponse> sending = http_.send(std::move(call));
        HttpResponse answer = co_await std::move(sending);
        co_return answer;
    }

    // Holds the login by reference, so the client must outlive the services built from it.
    static AuthedHttp::IdTokenSource tokensOf(auth::FirebaseAuth& client)
    {
        return [&client]() -> QCoro::Task<std::optional<QString>> {
            const std::string token = co_await client.getIdToken();
            co_return QString::fromStdString(token);
        };
    }

    // The service as a session of `client` acting in `account` (none: a staff login) sees it.
    static TerminalService serviceOf(auth::FirebaseAuth& client, std::optional<QString> account)
    {
        return TerminalService(AuthedHttp::collaborator(std::move(account), tokensOf(client)));
    }

    // A status other than 200 fails the test but does not stop it, and an unreadable body becomes
    // an empty object. Callers then go on with missing values.
    Json admin(const QString& operation, const Json& body)
    {
        const HttpResponse answer = postAdmin(operation, body);
        EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
        return parseJson(answer.body).value_or(Json::object());
    }

    // Returns 0 when the call succeeds. `code` is written only on a refusal, so after a success it
    // still holds the value of an earlier call.
    static int refusalOf(QCoro::Task<> task, std::optional<QString>* code = nullptr)
    {
        try {
            runTask(std::move(task));
        } catch (const TerminalApiException& refused) {
            if (code != nullptr) {
                *code = refused.code();
            }
            return refused.status();
        }
        return 0;
    }

    // Applies to door requests only and is read anew for each one, so a test can change it
    // halfway.
    enum class DoorRelay { once, twice, late };

    DoorRelay doorRelay_ = DoorRelay::once;
    Completion<void> lateAnswerReleased_;
    HttpClient http_;
    std::unique_ptr<LoopbackHttpServer> relay_;
    QList<HttpHeaders> seen_;
};

// The three headers of a request in the order sent, "name: value" with the token shortened to its scheme.
QStringList credentialLines(const HttpHeaders& headers)
{
    QStringList lines;
    for (const auto& [name, value] : headers.entries()) {
        const QString text = QString::fromLatin1(name);
        if (text.compare("Content-Type", Qt::CaseInsensitive) == 0 ||
            text.compare("X-Merovin-Account", Qt::CaseInsensitive) == 0) {
            lines << text.toLower() + QStringLiteral(": ") + QString::fromLatin1(value);
        } else if (text.compare("Authorization", Qt::CaseInsensitive) == 0) {
            // The first seven characters of "Bearer abc" are "Bearer " with its space, which gives
            // "authorization: Bearer <token>". A header without a token gets no marker and so
            // fails the comparison.
            lines << QStringLiteral("authorization: ") + QString::fromLatin1(value.left(7)) +
                         (value.size() > 7 ? QStringLiteral("<token>") : QString());
        }
    }
    return lines;
}

// Owner and collaborator name the account they act in. A staff login sends no account header and
// must still be answered.
TEST_F(TerminalApi, EachSessionSendsItsHeadersAndIsAnswered)
{
    auto owner = signedInClient("owner@terminals.merovin.test", "owner-pass-1");
    auto member = signedInClient("member@terminals.merovin.test", "member-pass-1");
    auto staff = signedInClient("staff@terminals.merovin.test", "staff-pass-1");
    struct Case {
        const char* name;
        auth::FirebaseAuth* client;
        std::optional<QString> account;
        QStringList lines;
    };
    const QStringList withAccount{"content-type: application/json", "authorization: Bearer <token>",
                                  "x-merovin-account: t-owner"};
    const Case cases[] = {
        {"owner", owner.get(), kOwner, withAccount},
        {"collaborator", member.get(), kOwner, withAccount},
        {"staff login", staff.get(), std::nullopt, {"content-type: application/json", "authorization: Bearer <token>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the headers of the previous case, so that exactly one request is counted below.
        seen_.clear();
        TerminalService service = serviceOf(*c.client, c.account);
        const ControllerStatuses statuses = runTask(service.controllerStatus());
        EXPECT_TRUE(statuses.contains(QStringLiteral("ZK-100")));
        ASSERT_EQ(seen_.size(), 1);
        EXPECT_EQ(credentialLines(seen_.front()), c.lines);
    }
}

TEST_F(TerminalApi, RefusesAForgedAccountAndAnotherAccountsSerial)
{
    auto member = signedInClient("member@terminals.merovin.test", "member-pass-1");
    auto owner = signedInClient("owner@terminals.merovin.test", "owner-pass-1");
    std::optional<QString> code;
    // The login is genuine but names an account it has no part in. The server must refuse by
    // checking the pair, not the token alone.
    TerminalService forged = serviceOf(*member, QStringLiteral("t-other"));
    EXPECT_EQ(refusalOf(forged.remove(QStringLiteral("o-door")), &code), 403);
    EXPECT_EQ(code, QStringLiteral("account-forbidden"));
    TerminalService service = serviceOf(*owner, kOwner);
    // ZK-200 is already claimed by another account, so creating a terminal with it is a conflict,
    // 409, and not a plain refusal.
    EXPECT_EQ(refusalOf(service.create(TerminalKind::zkteco, QStringLiteral("ZK-200"), QStringLiteral("t-front"),
                                       QStringLiteral("Borrowed"), 1),
                        &code),
              409);
    EXPECT_EQ(code, QStringLiteral("serial-claimed"));
    TerminalService signedOut(AuthedHttp::collaborator(kOwner, {}));
    // refusalOf() takes a task without a result, so the wrapper drops the value. The lambda has a
    // name because its coroutine reads the capture through it and needs it alive until the end.
    const auto discovering = [&signedOut]() -> QCoro::Task<> { co_await signedOut.discovered(); };
    EXPECT_EQ(refusalOf(discovering()), 401);
}

TEST_F(TerminalApi, AnOpenReachesOnlyTheAccountsOwnDoor)
{
    auto owner = signedInClient("owner@terminals.merovin.test", "owner-pass-1");
    TerminalService service = serviceOf(*owner, kOwner);
    runTask(service.openDoor(QStringLiteral("t-front"), QStringLiteral("ZK-100"), 3));
    const Json commands = admin(QStringLiteral("controllerCommands"), {{"serialNumber", "ZK-100"}})["commands"];
    ASSERT_EQ(commands.size(), 1u);
    // The 3 passed to openDoor() is the door number. The five seconds are not an argument of the
    // call.
    EXPECT_EQ(commands[0]["doorId"], 3);
    EXPECT_EQ(commands[0]["seconds"], 5);

    std::optional<QString> code;
    EXPECT_EQ(refusalOf(service.openDoor(QStringLiteral("o-shop"), QStringLiteral("ZK-200"), 1), &code), 403);
    EXPECT_EQ(code, QStringLiteral("door-forbidden"));
    // Controller and door are the owner's, but they do not belong to this location, which gives
    // 404 instead of 403.
    EXPECT_EQ(refusalOf(service.openDoor(QStringLiteral("t-back"), QStringLiteral("ZK-100"), 3), &code), 404);
    // A refusal must also leave no trace: nothing is queued for the other account's controller,
    // and ZK-100 still has its single command.
    EXPECT_TRUE(admin(QStringLiteral("controllerCommands"), {{"serialNumber", "ZK-200"}})["commands"].empty());
    EXPECT_EQ(admin(QStringLiteral("controllerCommands"), {{"serialNumber", "ZK-100"}})["commands"].size(), 1u);
}

TEST_F(TerminalApi, AnOpenSentAgainOrAnsweredLateUnlocksOnceAndSaysTheResultIsUnknown)
{
    auto owner = signedInClient("owner@terminals.merovin.test", "owner-pass-1");
    const auto commandCount = [this] {
        return admin(QStringLiteral("controllerCommands"), {{"serialNumber", "ZK-100"}})["commands"].size();
    };
    // The checks count from this baseline, so commands already in the list do not matter.
    const std::size_t before = commandCount();
    doorRelay_ = DoorRelay::twice;
    TerminalService service = serviceOf(*owner, kOwner);
    runTask(service.openDoor(QStringLiteral("t-front"), QStringLiteral("ZK-100"), 3));
    // The sandbox got the request twice with the same key, yet only one command was added.
    EXPECT_EQ(commandCount(), before + 1);
    EXPECT_FALSE(seen_.last().value("Idempotency-Key").isEmpty());
    // Each open is its own: a second press sends a second command.
    runTask(service.openDoor(QStringLiteral("t-front"), QStringLiteral("ZK-100"), 3));
    EXPECT_EQ(commandCount(), before + 2);

    doorRelay_ = DoorRelay::late;
    // The message must be in the language of the app at that moment. German sets it apart from the
    // English that is restored before the checks.
    AppL10n::setLocale(AppLocale(QStringLiteral("de")));
    FakeClock clock;
    // Only this HTTP client measures its timeout on the fake clock, so the test can let it expire
    // without waiting.
    auto http = std::make_shared<HttpClient>(QUrl(), HttpClientOptions{.clock = &clock});
    auto late = std::make_shared<TerminalService>(AuthedHttp::collaborator(kOwner, tokensOf(*owner), http));
    Terminal door;
    door.locationId = QStringLiteral("t-front");
    door.serialNumber = QStringLiteral("ZK-100");
    door.doorNumber = 3;
    QCoro::Task<DoorOpenOutcome> opening = sendOpenDoor(late, door);
    // Two opens above and this one make three.
    const std::size_t sent = before + 3;
    // Waits until the command has arrived before the timeout is triggered. Otherwise the client
    // might give up first, and the test would no longer cover a door that opened without an
    // answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return commandCount() == sent; }, 5000));
    clock.advance(TerminalService::kTimeoutMs);
    const DoorOpenOutcome outcome = runTask(std::move(opening));
    // Lets the relay finish its held request, but only after the client has given up and its
    // outcome is known.
    lateAnswerReleased_.complete();
    AppL10n::setLocale(AppLocale(QStringLiteral("en")));
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, lookupAppLocalizations(AppLocale(QStringLiteral("de")))->doorOpenResultUnknown());
    // The client did not try again by itself after the timeout. The door may have opened, so the
    // result is reported as unknown and no further command is sent.
    EXPECT_EQ(commandCount(), sent);
}

TEST_F(TerminalApi, AControllerTakenOfflineTurnsAmberThenRed)
{
    auto owner = signedInClient("owner@terminals.merovin.test", "owner-pass-1");
    TerminalService service = serviceOf(*owner, kOwner);
    Terminal side;
    side.kind = TerminalKind::zkteco;
    side.serialNumber = QStringLiteral("ZK-101");
    admin(QStringLiteral("controllerOnline"), {{"serialNumber", "ZK-101"}, {"online", false}});
    // The age of the status is judged by the sandbox's own time, which the admin call returns
    // after advancing it. The local clock knows nothing of these jumps.
    qint64 now = admin(QStringLiteral("clock"), {{"advanceMs", 20'000}})["nowMs"].get<qint64>();
    ControllerStatuses statuses = runTask(service.controllerStatus());
    ASSERT_TRUE(statuses.contains(side.serialNumber));
    EXPECT_FALSE(statuses.value(side.serialNumber).online);
    // Twenty seconds offline is still the milder state, but an open is already refused with 503.
    EXPECT_EQ(doorLinkOf(side, statuses.value(side.serialNumber), now), DoorLink::lagging);
    EXPECT_EQ(refusalOf(service.openDoor(QStringLiteral("t-back"), side.serialNumber, 1)), 503);

    // Eleven more minutes, 680 seconds in all, turn the same controller from lagging to
    // disconnected. ZK-100 stays online, so the jump in time alone does not take a controller
    // offline.
    now = admin(QStringLiteral("clock"), {{"advanceMs", 11 * 60'000}})["nowMs"].get<qint64>();
    statuses = runTask(service.controllerStatus());
    EXPECT_EQ(doorLinkOf(side, statuses.value(side.serialNumber), now), DoorLink::disconnected);
    EXPECT_EQ(statuses.value(QStringLiteral("ZK-100")).online, true);
}

} // namespace
