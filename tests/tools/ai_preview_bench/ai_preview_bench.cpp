// The wizard's AI branch from the result frame to the painted preview page with every image in, cold (a new
// image cache each round) and warm (one cache for all rounds). Usage: ai_preview_bench [rounds (default 20)]
#include "app/providers/ai_draft_flow.h"
#include "app/screens/mobile/template_wizard/ai/ai_preview_step.h"
#include "app/screens/mobile/template_wizard/ai/wizard_ai_branch.h"
#include "app/services/ai/ai_template_service.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/integrations/meta_connection_service.h"
#include "app/services/templates/pass_image_fetch.h"
#include "app/widgets/pass_preview/pass_image_cache.h"
#include "platform/http/http_client.h"
#include "platform/http/loopback_server.h"
#include "platform/json/json.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace merovin;

namespace {

QByteArray png(QColor colour, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setBrush(colour.lighter(160));
    painter.drawEllipse(image.rect().adjusted(8, 8, -8, -8));
    // The painter must let go of the image before it is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The social client of a person with nothing connected.
class NoSocial : public MetaConnectionService {
public:
    // The base class gets no clients; status() is overridden to answer with an empty map, without
    // any request.
    NoSocial() : MetaConnectionService(std::shared_ptr<CloudClients>()) {}
    QCoro::Task<MetaConnectionMap> status() override { co_return MetaConnectionMap(); }
};

// Paints seen by a widget, stamped on one timer.
class PaintStamps : public QObject {
public:
    explicit PaintStamps(const QElapsedTimer& timer) : timer_(timer) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        // An event filter runs before the widget handles the event, so the stamp marks the start
        // of a paint. Returning false lets the widget go on and paint.
        if (event->type() == QEvent::Paint) {
            last = timer_.nsecsElapsed();
        }
        return false;
    }
    // Stays -1 until the first paint after the filter is installed, which is earlier than any time
    // on the clock.
    qint64 last = -1;

private:
    const QElapsedTimer& timer_;
};

// Written by the server's handler and read by the rounds in main, with times from the same clock
// as the paint stamps so that they can be subtracted.
struct Served {
    int images = 0;
    qint64 lastImageNs = -1;
    qint64 resultNs = -1;
    QString salt;
};

// The result frame naming three images of this round.
QByteArray resultFrame(const QString& base, const QString& salt)
{
    Json previews = Json::object();
    for (const char* key : {"logo", "hero", "stamp"}) {
        // The salt decides whether rounds share addresses: cold round 3 asks for "/logo-3.png",
        // while each warm round asks for "/logo-warm.png" and can find it in the cache.
        previews[key] = (base + QStringLiteral("/%1-%2.png").arg(QLatin1String(key), salt)).toStdString();
    }
    // The file ids are the same words as the keys of imagePreviews, which ties each image of the
    // pass to its address.
    const Json pass{{"backgroundColor", "#3A2A1F"}, {"useStampCollection", true},   {"stampCount", 8},
                    {"logo", {{"fileId", "logo"}}}, {"hero", {{"fileId", "hero"}}}, {"stamp", {{"fileId", "stamp"}}}};
    const Json frame{{"type", "result"},
                     {"draft", {{"name", "Kava card"}, {"type", "loyalty"}, {"pass", pass}}},
                     {"profile", {{"name", "Kava"}}},
                     {"imagePreviews", previews}};
    // One server-sent event: a data line ended by a blank line. dump() without an indent keeps the
    // JSON on one line, which this framing needs.
    return "data: " + QByteArray::fromStdString(frame.dump()) + "\n\n";
}

void report(const char* name, std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    if (samples.empty()) {
        std::printf("%-5s no samples\n", name);
        return;
    }
    // The median is the upper of the two middle values when the count is even: index 10 of 20
    // sorted samples. The printed count shows how many rounds were measured.
    std::printf("%-5s %3zu rounds  median %7.2f ms  worst %7.2f ms\n", name, samples.size(),
                samples[samples.size() / 2], samples.back());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // atoi gives 0 for text that is no number, which is raised to one round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    QElapsedTimer clock;
    clock.start();
    Served served;
    // The handler holds this by reference and reads it per request; it is filled once the server
    // listens and its port is known, before the first round.
    QString baseUrl;
    const QByteArray logo = png(QColor(0x22, 0x55, 0x99), QSize(240, 240));
    const QByteArray hero = png(QColor(0x99, 0x55, 0x22), QSize(1125, 432));
    const QByteArray stamp = png(QColor(0x22, 0x99, 0x55), QSize(144, 144));
    LoopbackHttpServer server([&](HttpRequest request) -> QCoro::Task<HttpResponse> {
        const QString path = QString::fromLatin1(request.rawPath);
        if (path.endsWith(QLatin1String(".png"))) {
            ++served.images;
            served.lastImageNs = clock.nsecsElapsed();
            const QByteArray& bytes = path.contains(QLatin1String("logo"))   ? logo
                                      : path.contains(QLatin1String("hero")) ? hero
                                                                             : stamp;
            co_return HttpResponse::text(200, bytes, "image/png");
        }
        if (path.endsWith(QLatin1String("/template-draft"))) {
            served.resultNs = clock.nsecsElapsed();
            co_return HttpResponse::text(200, resultFrame(baseUrl, served.salt), "text/event-stream");
        }
        co_return HttpResponse::text(404, "", "text/plain");
    });
    if (!server.listen()) {
        std::fprintf(stderr, "no loopback port\n");
        return 1;
    }
    HttpClient http;
    baseUrl = server.baseUrl().toString();
    const QUrl endpoint(baseUrl + QStringLiteral("/api/ai/template-draft"));

    std::vector<double> cold;
    std::vector<double> warm;
    PassImageCache warmCache;
    // With 20 rounds, 0 to 19 are cold and 20 to 39 warm. Round 20 only fills the shared cache,
    // which leaves 19 warm samples.
    for (int round = 0; round < rounds * 2; ++round) {
        const bool isWarm = round >= rounds;
        // Declared before the branch, which is given a pointer to it, so it is destroyed after the
        // branch.
        PassImageCache coldCache;
        WizardAiInputs inputs;
        AiTemplateServiceOptions options;
        options.endpoint = endpoint;
        options.idTokens = []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("bench-token"); };
        inputs.services = {std::make_shared<AiTemplateService>(nullptr, options), std::make_shared<NoSocial>()};
        inputs.languageCode = [] { return QStringLiteral("en"); };
        inputs.workingDraft = [] { return TemplateDraft(); };
        inputs.preview.fetch = [&http](QString url) { return fetchPassImage(http, url); };
        inputs.preview.cache = isWarm ? &warmCache : &coldCache;
        WizardAiBranch branch(inputs);
        branch.resize(420, 860);
        branch.show();
        branch.open();
        // Waits for the connections first, so that loading them does not fall into the measured
        // time.
        if (!QTest::qWaitFor([&] { return !branch.flow().connectionsLoading(); }, 5000)) {
            return 1;
        }

        // The count and the salt are set before the flow starts, because the handler uses both
        // while answering. Images fetched before the preview page is found thus still count for
        // this round.
        const int imagesBefore = served.images;
        served.salt = isWarm ? QStringLiteral("warm") : QString::number(round);
        branch.flow().start(QStringLiteral("https://kava.example"), AiDraftSource::website);
        if (!QTest::qWaitFor([&] { return branch.flow().stage() == AiStage::preview; }, 5000)) {
            std::fprintf(stderr, "round %d has no preview\n", round);
            return 1;
        }
        // The measured time begins when the server answers with the result frame, so opening the
        // branch and sending the request are left out.
        const qint64 start = served.resultNs;
        auto* page = qobject_cast<AiPreviewStep*>(branch.page());
        if (page == nullptr) {
            std::fprintf(stderr, "no preview page\n");
            return 1;
        }
        // Declared after the branch and so destroyed first; a destroyed QObject is dropped as an
        // event filter.
        PaintStamps paints(clock);
        page->depiction()->installEventFilter(&paints);
        // With 20 rounds, round 20 still expects three images and rounds 21 to 39 expect none.
        const int expected = isWarm && round > rounds ? 0 : 3;
        // Every image in (none asked for when warm) and a paint after the last.
        const bool done = QTest::qWaitFor(
            [&] {
                // When no image is asked for, lastImageNs is older than this round's result, so
                // the maximum falls back to start and a paint after the result is enough.
                return served.images - imagesBefore >= expected && paints.last > std::max(served.lastImageNs, start);
            },
            5000);
        if (!done) {
            std::fprintf(stderr, "round %d did not paint with its images\n", round);
            // A round that timed out adds no sample, and the others go on.
            continue;
        }
        const double ms = (paints.last - start) / 1e6;
        if (!isWarm) {
            cold.push_back(ms);
        } else if (round > rounds) {
            warm.push_back(ms); // the first warm round fills the cache
        }
    }
    report("cold", cold);
    report("warm", warm);
    return 0;
}
