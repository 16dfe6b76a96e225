/*
 * Gives the test phone suites a sandbox with seeded data that all tests of a suite share, and the
 * means to read the codes it sends. SetUpTestSuite starts it and points the endpoints at it, and
 * TearDownTestSuite undoes both. A test sends a code through api_, fetches it with lastCode() and
 * turns an expected refusal into its code with refusalOf(). Numbers verified and time advanced in
 * one test remain for the next.
 */
#pragma once

#include "app/config/auth_endpoints.h"
#include "app/services/messaging/test_phone_api.h"
#include "app/services/messaging/test_phone_error.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace merovin {

using test::runTask;

// The demo business on a sandbox of the suite's own, its owner's test phones and the codes texted to them.
inline const QString kOwnerKey = QStringLiteral("sandbox-demo-pass-api-key");

class TestPhones : public test::SandboxSuite {
protected:
    static void SetUpTestSuite()
    {
        startSandbox(QStringLiteral("tools/sandbox/seed/demo_business.json"));
        if (!sandbox_->isRunning()) {
            return;
        }
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = sandbox_->serviceUrl(test::BackendService::api);
        AuthEndpoints::setForTesting(endpoints);
    }
    static void TearDownTestSuite()
    {
        AuthEndpoints::resetForTesting();
        // The pointer is cleared as well, so nothing that runs later sees the deleted sandbox.
        delete sandbox_;
        sandbox_ = nullptr;
    }
    // SandboxSuite::SetUp skips on another back end: these read the sandbox's outbox.

    static Json admin(const QByteArray& method, const QString& path, const QByteArray& body = {})
    {
        HttpClient http;
        HttpCall request;
        request.method = method;
        request.url = QUrl(sandbox_->baseUrl() + path);
        request.headers = {{"X-Sandbox-Admin-Key", sandbox_->adminKey()}, {"Content-Type", "application/json"}};
        request.body = body;
        return parseJson(runTask(http.send(request)).body).value_or(Json::object());
    }
    // The last code texted to a number.
    static QString lastCode(const QString& phone)
    {
        // Each match overwrites the one before, so the last in the list wins; without a match the
        // result is empty. The number is percent-encoded because a bare + in a query can be read
        // as a space.
        QString code;
        const Json answer = admin("GET", QStringLiteral("/sandbox/v1/outbox?email=") + QUrl::toPercentEncoding(phone));
        for (const Json& message : answer.value("messages", Json::array())) {
            if (message.value("kind", "") == "testPhoneCode") {
                code = QString::fromStdString(message.value("oobCode", ""));
            }
        }
        return code;
    }
    static QString refusalOf(QCoro::Task<> task)
    {
        // Only a TestPhoneException counts as a refusal; any other exception passes through and
        // fails the test. A task that ends normally gives "none".
        try {
            runTask(std::move(task));
        } catch (const TestPhoneException& refusal) {
            return refusal.code();
        }
        return QStringLiteral("none");
    }

    TestPhoneApi api_{[] { return std::optional(AuthedHttp::owner(kOwnerKey)); }};
};

} // namespace merovin
