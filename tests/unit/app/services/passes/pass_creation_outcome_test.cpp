/*
 * Checks that a pass creation that got no answer is told apart from one the server refused. Both
 * cases go through the real HTTP client to a server on the local machine: one never replies, the
 * other answers with 500. The helper turns the thrown error into a pair, the flag for an unknown
 * result and the message shown to the user.
 */
#include "app/config/auth_endpoints.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/services/passes/pass_creation.h"
#include "platform/http/http_client.h"
#include "platform/http/loopback_server.h"
#include "platform/json/json.h"
#include "tests/support/run_task.h"

#include <QTcpServer>
#include <gtest/gtest.h>

using namespace merovin;

namespace {

DesktopPassRequest memberPass()
{
    DesktopPassRequest request;
    request.member = firestore::Map{{"id", "m1"}, {"email", "ana@example.test"}};
    request.templateId = QStringLiteral("t1");
    request.passType = QStringLiteral("digital");
    // Counted from the present moment, so the expiry lies in the future whenever the test runs.
    request.expirationDate = QDateTime::currentDateTime().addDays(30);
    request.locale = QStringLiteral("en");
    return request;
}

// The failure of a creation sent to `passApiUrl` with a time limit of 50 ms.
std::pair<bool, QString> creationFailure(const QString& passApiUrl)
{
    // Starts from the current endpoints so that only the pass address changes.
    AuthEndpoints endpoints = AuthEndpoints::current();
    endpoints.passApiUrl = passApiUrl;
    AuthEndpoints::setForTesting(endpoints);
    const auto http = std::make_shared<HttpClient>(QUrl(), HttpClientOptions{.timeoutMs = 50});
    // Stays like this if the creation throws nothing, and then the message checks in the test
    // fail.
    std::pair<bool, QString> failure{false, QString()};
    try {
        test::runTask(PassService::createPass(memberPass(), AuthedHttp::owner(QStringLiteral("key-1"), http)));
    } catch (const std::exception& error) {
        failure = {isPassCreationResultUnknown(error), QString::fromUtf8(error.what())};
    }
    // The override is shared by the whole process; left in place, it would send later tests to a
    // server that is gone.
    AuthEndpoints::resetForTesting();
    return failure;
}

TEST(PassCreationOutcome, ACreationWithoutAnAnswerSaysThePassMayExistAndARefusedOneThatItFailed)
{
    // Uses the app's current locale, so the expected texts are in the same language as the error
    // messages.
    const std::unique_ptr<AppLocalizations> texts = lookupAppLocalizations(AppL10n::locale());

    QTcpServer silent; // takes the request and never answers
    // Listening is enough for the client to connect and send, so the request may have arrived when
    // the 50 ms run out, and the outcome is unknown.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const auto timedOut = creationFailure(QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()));
    EXPECT_TRUE(timedOut.first);
    EXPECT_EQ(timedOut.second, texts->passCreateResultUnknown());

    LoopbackHttpServer failing([](HttpRequest) -> QCoro::Task<HttpResponse> {
        co_return HttpResponse::json(500, {{"error", "boom"}});
    });
    ASSERT_TRUE(failing.listen());
    const auto refused = creationFailure(failing.baseUrl().toString());
    // A 500 is an answer, so the creation counts as failed and not as unknown.
    EXPECT_FALSE(refused.first);
    // Filling the text with an empty detail leaves its fixed beginning, which is compared without
    // tying the test to the detail that follows.
    EXPECT_TRUE(refused.second.startsWith(texts->failedToCreatePassWithError(QString())))
        << refused.second.toStdString();
}

} // namespace
