/*
 * Feeds a recorded event stream through the decoder and the draft parser, then runs the template
 * service against a loopback endpoint, to check what it sends, which events it passes on and how
 * it fails. Events are flattened to text lines by one helper, so the parsing tests and the service
 * tests compare with the same expected list. Service tests start an endpoint with a prepared
 * answer, build a service that points at it, and run the returned task to its end. The stalled
 * stream test instead keeps its task in a scope, because it has to move a fake clock while the
 * task is still waiting.
 */
#include "app/services/ai/ai_template_service.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/async/task_scope.h"
#include "platform/http/loopback_server.h"
#include "platform/http/sse_decoder.h"
#include "tests/support/run_task.h"
#include "tests/support/test_paths.h"

#include <QFile>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// EXPECT_TRUE records a failed open but does not stop the function, so a missing file yields empty
// bytes and the comparisons that follow fail as well.
QByteArray fixture()
{
    QFile file(test::sourceDirectory() + QStringLiteral("/tests/fixtures/ai/draft_stream.sse"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// A readable line per event, so that runs compare as lists.
QString describe(const AiDraftEvent& event)
{
    // The alternatives are tried in turn, and the final std::get assumes a failure is the only one
    // left. A new event type needs its own branch here, or std::get throws
    // std::bad_variant_access.
    if (const auto* progress = std::get_if<AiDraftProgress>(&event)) {
        return QStringLiteral("progress %1 %2").arg(progress->type, QString::fromStdString(progress->data.dump()));
    }
    if (const auto* result = std::get_if<AiDraftResult>(&event)) {
        // A result without a profile name prints "-", so a missing name stays visible in the
        // compared line.
        return QStringLiteral("result %1 %2").arg(result->name, result->profileName.value_or("-"));
    }
    return QStringLiteral("failure ") + std::get<AiDraftFailure>(event).message;
}

// One decoder takes the chunks in order, so a frame cut between two chunks has to be joined from
// the state it keeps. Frames for which parseAiDraftFrame returns no value add no line, so the list
// can be shorter than the number of frames.
QStringList eventsOfChunks(const QList<QByteArrayView>& chunks)
{
    SseDecoder decoder;
    QStringList frames;
    for (QByteArrayView chunk : chunks) {
        frames += decoder.feed(chunk);
    }
    // The end of input can release further frames, so they are collected before the error check
    // and the parsing.
    frames += decoder.finish();
    EXPECT_FALSE(decoder.hasError());
    QStringList events;
    for (const QString& frame : frames) {
        if (const auto event = parseAiDraftFrame(frame)) {
            events.append(describe(*event));
        }
    }
    return events;
}

// The JSON part is compared as dumped text, so member order and spacing count: "name" has to come
// before "assetCount". The u prefix makes the literals with "é" UTF-16.
const QStringList kFixtureEvents = {
    QStringLiteral("progress reading_site {}"),
    QStringLiteral(u"progress found_assets {\"name\":\"Café Kava\",\"assetCount\":2}"),
    QStringLiteral(u"result Kava card Café Kava"),
    QStringLiteral("failure late"),
};

TEST(AiDraftStream, FixtureGivesTheSameEventsWholeAtEverySplitAndByteByByte)
{
    const QByteArray stream = fixture();
    EXPECT_EQ(eventsOfChunks({stream}), kFixtureEvents);
    // The bound is inclusive: a stream of n bytes gives n + 1 splits. Split 0 starts with an empty
    // chunk and split n ends with one, so empty input is covered at both ends.
    for (qsizetype split = 0; split <= stream.size(); ++split) {
        EXPECT_EQ(eventsOfChunks({QByteArrayView(stream).first(split), QByteArrayView(stream).sliced(split)}),
                  kFixtureEvents)
            << "split at " << split;
    }
    // The views point into stream and own no bytes, so stream has to stay alive and unchanged
    // until the decoder has read them.
    QList<QByteArrayView> bytes;
    for (qsizetype i = 0; i < stream.size(); ++i) {
        bytes.append(QByteArrayView(stream).sliced(i, 1));
    }
    EXPECT_EQ(eventsOfChunks(bytes), kFixtureEvents);
}

// A loopback AI endpoint: records requests and answers with `answer`.
class AiEndpoint {
public:
    using Answer = std::function<HttpResponse(const HttpRequest&)>;

    // The handler holds this, so an endpoint must stay where it was built and not be copied or
    // moved. Each request is stored before answer_ runs, which keeps it on record even if the
    // answer throws.
    explicit AiEndpoint(Answer answer)
        : answer_(std::move(answer)), server_([this](HttpRequest request) -> QCoro::Task<HttpResponse> {
              requests_.append(request);
              co_return answer_(requests_.last());
          })
    {
        // EXPECT_TRUE is used since the fatal ASSERT macros return from the function, which does
        // not compile in a constructor.
        EXPECT_TRUE(server_.listen());
    }

    QUrl url() const { return QUrl(server_.baseUrl().toString() + QStringLiteral("/api/ai/template-draft")); }
    const QList<HttpRequest>& requests() const { return requests_; }

private:
    // Members are built in this order and destroyed in reverse. The server comes last because its
    // handler uses the other two: they exist before it starts and are still there while it shuts
    // down.
    Answer answer_;
    QList<HttpRequest> requests_;
    LoopbackHttpServer server_;
};

HttpResponse events(const QByteArray& body)
{
    return HttpResponse::text(200, body, "text/event-stream");
}

// The token is copied into the provider, so the caller's optional may go away. Passing
// std::nullopt makes the provider answer with no token, as for a signed-out user. The clock is a
// plain pointer, so a test that passes one declares it before the service.
AiTemplateService serviceFor(const AiEndpoint& endpoint, std::optional<QString> token = QStringLiteral("id-token"),
                             Clock* clock = nullptr)
{
    return AiTemplateService(nullptr,
                             {.endpoint = endpoint.url(),
                              .idTokens = [token]() -> QCoro::Task<std::optional<QString>> { co_return token; },
                              .clock = clock});
}

AiDraftRequest websiteRequest()
{
    return {.locale = "en", .passType = "loyalty", .source = AiDraftSource::website, .url = "https://example.com"};
}

// Returns a copy of the expected exception so that the caller can inspect it. An exception of
// another type passes through and fails the test. When the task ends normally there is no
// Exception to return, so a std::logic_error ends the test after the failure is recorded.
template <typename Exception>
Exception failureOf(QCoro::Task<> task)
{
    try {
        test::runTask(std::move(task));
    } catch (const Exception& error) {
        return error;
    }
    ADD_FAILURE() << "no exception";
    throw std::logic_error("no exception");
}

TEST(AiTemplateService, SendsTheBodyInOrderAndLeavesOutMissingValues)
{
    AiEndpoint endpoint([](const HttpRequest&) { return events(fixture()); });
    AiTemplateService service = serviceFor(endpoint);
    QStringList seen;
    test::runTask(service.generate(websiteRequest(), [&](const AiDraftEvent& event) { seen.append(describe(event)); }));
    EXPECT_EQ(seen, kFixtureEvents);
    ASSERT_EQ(endpoint.requests().size(), 1);
    const HttpRequest& sent = endpoint.requests().last();
    // The body is compared as exact text, which pins the member order url, source, passType,
    // locale. The unset loyaltyKind must not appear, not even as null.
    EXPECT_EQ(sent.body, R"({"url":"https://example.com","source":"website","passType":"loyalty","locale":"en"})");
    EXPECT_EQ(sent.header("Authorization"), "Bearer id-token");
    EXPECT_EQ(sent.header("Accept"), "text/event-stream");
    EXPECT_EQ(sent.header("Content-Type"), "application/json");

    // The mirror case: a null url is left out and loyaltyKind takes its place between passType and
    // locale. The call also passes an empty callback while the endpoint still streams events, so
    // generate has to cope with having nobody to tell.
    AiDraftRequest social{.locale = "de",
                          .passType = "loyalty",
                          .source = AiDraftSource::facebook,
                          .url = QString(),
                          .loyaltyKind = "stamps"};
    test::runTask(service.generate(social, {}));
    EXPECT_EQ(endpoint.requests().last().body,
              R"({"source":"facebook","passType":"loyalty","loyaltyKind":"stamps","locale":"de"})");
}

TEST(AiTemplateService, ChecksTheAddressAndTheTokenBeforeSending)
{
    AiEndpoint endpoint([](const HttpRequest&) { return events(""); });
    AiDraftRequest noUrl = websiteRequest();
    noUrl.url = QString();
    // The temporary service lives to the end of the full expression, and failureOf runs the task
    // within it, so the task never outlives its service.
    const auto noWebsite = failureOf<AiTemplateException>(serviceFor(endpoint).generate(noUrl, {}));
    EXPECT_EQ(noWebsite.kind(), AiErrorKind::noWebsite);
    EXPECT_EQ(noWebsite.message(), QStringLiteral("A website address is required."));
    // A missing token and an empty one have to give the same error, and neither has a status
    // because no answer was received.
    for (const std::optional<QString>& token : {std::optional<QString>(), std::optional<QString>("")}) {
        const auto signedOut =
            failureOf<AiTemplateException>(serviceFor(endpoint, token).generate(websiteRequest(), {}));
        EXPECT_EQ(signedOut.kind(), AiErrorKind::signedOut);
        EXPECT_FALSE(signedOut.status().has_value());
    }
    // Checked once at the end, so it covers the missing address and both token cases.
    EXPECT_TRUE(endpoint.requests().isEmpty());
}

TEST(AiTemplateService, ARefusalIsReadWhole)
{
    struct Case {
        int status;
        QByteArray body;
        QByteArray contentType;
        QString message;
        std::optional<AiErrorKind> kind;
    };
    // Only a string under "error" is taken as the message, and then kind stays empty. An HTML body
    // or a number there falls back to the general text with the status, such as "AI design failed
    // (400).", and kind becomes requestFailed.
    const QList<Case> cases = {
        {403, R"({"error":"Quota reached"})", "application/json", "Quota reached", std::nullopt},
        {503, "<html>busy</html>", "text/html", "AI design failed (503).", AiErrorKind::requestFailed},
        {400, R"({"error":7})", "application/json", "AI design failed (400).", AiErrorKind::requestFailed},
    };
    for (const Case& c : cases) {
        AiEndpoint endpoint([c](const HttpRequest&) { return HttpResponse::text(c.status, c.body, c.contentType); });
        const auto refused = failureOf<AiTemplateException>(serviceFor(endpoint).generate(websiteRequest(), {}));
        EXPECT_EQ(refused.message(), c.message);
        EXPECT_EQ(refused.status(), c.status);
        EXPECT_EQ(refused.kind(), c.kind);
        EXPECT_EQ(std::string(refused.what()),
                  "AiTemplateException(" + std::to_string(c.status) + "): " + c.message.toStdString());
    }
}

TEST(AiTemplateService, AWrongMemberTypeEndsTheSequenceAfterTheEarlierEvents)
{
    AiEndpoint endpoint([](const HttpRequest&) {
        // The second frame has a number where text is expected for "rationale". The first event
        // must already have reached the callback, and the "done" frame after the bad one must not.
        return events("data: {\"type\":\"designing\"}\n\ndata: {\"type\":\"result\",\"draft\":{},\"rationale\":5}\n\n"
                      "data: {\"type\":\"done\"}\n\n");
    });
    QStringList seen;
    AiTemplateService service = serviceFor(endpoint);
    failureOf<AiFrameFormatError>(
        service.generate(websiteRequest(), [&](const AiDraftEvent& event) { seen.append(describe(event)); }));
    EXPECT_EQ(seen, QStringList{"progress designing {}"});
}

// Without a byte for the idle limit the stream is abandoned with a time-out; the events before it arrived.
TEST(AiTemplateService, AStalledStreamTimesOut)
{
    FakeClock clock;
    AiEndpoint endpoint([](const HttpRequest&) {
        HttpResponse response;
        response.headers.set("Content-Type", "text/event-stream");
        // One event is written and the handler then returns without ending the stream, which
        // leaves the client waiting for more.
        response.stream = [](std::shared_ptr<HttpResponseStream> stream) {
            stream->write("data: {\"type\":\"reading_site\"}\n\n");
        };
        return response;
    });
    AiTemplateService service = serviceFor(endpoint, QStringLiteral("id-token"), &clock);
    QStringList seen;
    bool timedOut = false;
    bool ended = false;
    // Declared after the variables the coroutine refers to, so if an ASSERT_TRUE returns early the
    // scope is destroyed before them.
    TaskScope scope(QStringLiteral("Test"));
    scope.start([&]() -> QCoro::Task<> {
        try {
            co_await service.generate(websiteRequest(),
                                      [&](const AiDraftEvent& event) { seen.append(describe(event)); });
        } catch (const HttpTimeoutError&) {
            timedOut = true;
        }
        ended = true;
    });
    // The event has to arrive before the clock moves, so that the idle time is counted from the
    // last byte received. qWaitFor keeps the event loop running meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 1; }, 5000));
    // The limit is pinned from both sides: 119000 ms must not end the task, and 1000 ms more,
    // 120000 in all, must. The short real wait gives a time-out that fires too early the chance to
    // show before ended is checked.
    clock.advance(119000);
    QTest::qWait(20);
    EXPECT_FALSE(ended);
    clock.advance(1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 5000));
    EXPECT_TRUE(timedOut);
}

} // namespace
} // namespace merovin
