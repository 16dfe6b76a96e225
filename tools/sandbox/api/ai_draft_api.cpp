/*
 * Answers a template-draft request with server-sent events derived from hashes. handle checks
 * path, method and token, then generate either replays the caller's oldest queued script or checks
 * the body and settles a host, a name and a link. The SHA-256 of the host fixes the colours and
 * the stamp count, so the logo from logoPng and the pass from generatedFrames agree. Event answers
 * go out through streamed; refused bodies and scripted statuses are plain answers. script and
 * nextScript share the queues under mutex_.
 */
#include "tools/sandbox/api/ai_draft_api.h"

#include "platform/http/loopback_server.h"
#include "tools/sandbox/api/body_values.h"
#include "tools/sandbox/api/logo_analysis.h"

#include <QCryptographicHash>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QUrl>

namespace merovin::sandbox {

namespace {

HttpResponse errorAnswer(int status, const char* error)
{
    return HttpResponse::json(status, {{"error", error}});
}

std::optional<std::string> textMember(const Json& object, const char* key)
{
    return object.contains(key) && object[key].is_string() ? std::optional(object[key].get<std::string>())
                                                           : std::nullopt;
}

// An event ends at a blank line, hence the two newlines; the JSON has to stay on one line, or its
// later lines would lack the data prefix.
QByteArray frame(const Json& value)
{
    return "data: " + toBytes(value) + "\n\n";
}

// Each channel is padded to two hex digits, so 5, 171, 255 gives #05ABFF; unpadded, a low channel
// would shorten the text.
QString hexColour(int red, int green, int blue)
{
    return QStringLiteral("#%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QByteArray digestOf(const QString& text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}

// A dark tone of the digest, so white text reads on it.
QColor backgroundOf(const QByteArray& digest)
{
    // The cast keeps bytes above 127 from turning negative where char is signed. Scaling caps a
    // channel at 255 * 45 / 100 = 114.
    return QColor(static_cast<unsigned char>(digest[0]) * 45 / 100, static_cast<unsigned char>(digest[1]) * 45 / 100,
                  static_cast<unsigned char>(digest[2]) * 45 / 100);
}

// Draws a white ring: a disc 128 wide in the middle of the 256 square, then a 56 wide disc in the
// background colour around the same centre (100 + 28 = 128).
QByteArray logoPng(const QColor& background)
{
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(64, 64, 128, 128));
    painter.setBrush(background);
    painter.drawEllipse(QRectF(100, 100, 56, 56));
    painter.end();
    return pngBytes(image);
}

// "example.com" -> "Example"; "www.kava-bar.hr" -> "Kava Bar".
QString nameOfHost(QString host)
{
    if (host.startsWith(QLatin1String("www."))) {
        host = host.mid(4);
    }
    // Only the first label is kept, so shop.example.com gives Shop. Empty parts are skipped
    // because a host such as a--b would otherwise yield a word with no first character to change.
    QStringList words = host.section(QLatin1Char('.'), 0, 0).split(QLatin1Char('-'), Qt::SkipEmptyParts);
    for (QString& word : words) {
        word[0] = word[0].toUpper();
    }
    return words.join(QLatin1Char(' '));
}

// host is filled in even when the result is false, so use it only after true. The dot rule turns
// away single-label hosts such as localhost.
bool websiteAddress(const QString& text, QString& host)
{
    const QUrl url(text, QUrl::StrictMode);
    host = url.host().toLower();
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) &&
           host.contains(QLatin1Char('.')) && !host.startsWith(QLatin1Char('.'));
}

} // namespace

AiDraftApi::AiDraftApi(const TokenIssuer& tokens, DocumentStore& documents, TemplateApi& files, int frameDelayMs)
    : tokens_(tokens), documents_(documents), files_(files), frameDelayMs_(std::max(0, frameDelayMs))
{
}

// None means only that the path is not this endpoint's. The method is checked before the token, so
// a GET without a token gets 405, not 401.
std::optional<HttpResponse> AiDraftApi::handle(const HttpRequest& request, const QStringList& segments)
{
    if (segments != QStringList{QStringLiteral("api"), QStringLiteral("ai"), QStringLiteral("template-draft")}) {
        return std::nullopt;
    }
    if (request.method != "POST") {
        return errorAnswer(405, "method_not_allowed");
    }
    const IdTokenCheck check = tokens_.verifyIdToken(bearerToken(request));
    if (check.outcome != IdTokenCheck::Outcome::valid) {
        return errorAnswer(401, "unauthenticated");
    }
    return generate(request, check.uid);
}

std::optional<Json> AiDraftApi::nextScript(const QString& uid)
{
    const std::lock_guard lock(mutex_);
    const auto found = scripts_.find(uid);
    if (found == scripts_.end() || found->second.empty()) {
        return std::nullopt;
    }
    // Copied before pop_front destroys the element. An emptied queue stays in the map, which is
    // why the check above also tests for empty.
    Json next = found->second.front();
    found->second.pop_front();
    return next;
}

HttpResponse AiDraftApi::script(const Json& body)
{
    const std::optional<std::string> uid = textMember(body, "uid");
    if (!uid || uid->empty()) {
        return errorAnswer(400, "uid is required");
    }
    const std::lock_guard lock(mutex_);
    // Only uid is looked at here; generate reads the other members when the script's turn comes.
    // The size returned counts this entry, so a second waiting script gives 2.
    scripts_[QString::fromStdString(*uid)].push_back(body);
    return HttpResponse::json(200, {{"queued", scripts_[QString::fromStdString(*uid)].size()}});
}

// The chunks are written by a step function that runs until a pause, sets a timer and is called
// again. pausesMs[i] is the wait before chunk i; a missing, zero or negative entry means no wait.
// With 0, 40, 40 the first chunk goes out immediately and the other two follow 40 ms apart.
HttpResponse AiDraftApi::streamed(QList<QByteArray> chunks, QList<int> pausesMs, bool stall, bool cut) const
{
    HttpResponse response;
    response.status = 200;
    response.headers.set("Content-Type", "text/event-stream");
    response.stream = [chunks, pausesMs, stall, cut](std::shared_ptr<HttpResponseStream> stream) {
        auto next = std::make_shared<qsizetype>(0);
        // The step captures itself only weakly: a strong reference would be a cycle and the
        // function would never be freed.
        auto step = std::make_shared<std::function<void()>>();
        *step = [stream, chunks, pausesMs, stall, cut, next, weak = std::weak_ptr(step)] {
            while (stream->isOpen() && *next < chunks.size()) {
                const qsizetype index = (*next)++;
                stream->write(chunks[index]);
                const int pause = index + 1 < pausesMs.size() ? pausesMs[index + 1] : 0;
                if (pause > 0 && *next < chunks.size()) {
                    QTimer::singleShot(pause, [weak] {
                        if (auto again = weak.lock()) {
                            (*again)();
                        }
                    });
                    return;
                }
            }
            // stall is tested before cut, so it wins when both are set.
            if (stall) {
                return; // held open until the caller gives up
            }
            // The step holds the stream and the stream's closed handler holds the step, so the
            // handler is cleared to break that cycle. Whoever calls the step keeps its own
            // reference during the call, so the running function is not destroyed here.
            stream->setClosedHandler({});
            if (!cut || !cutResponseStream(*stream)) {
                stream->finish();
            }
        };
        // Held by the stream's closed handler, so the steps live as long as the answer.
        stream->setClosedHandler([step] {});
        const int first = pausesMs.isEmpty() ? 0 : pausesMs.first();
        if (first > 0) {
            QTimer::singleShot(first, [step] { (*step)(); });
        } else {
            (*step)();
        }
    };
    return response;
}

// The result depends on the arguments alone. An empty url leaves out linkRows, and a loyaltyKind
// other than points, the empty default included, turns stamps on.
QList<QByteArray> AiDraftApi::generatedFrames(const QString& host, const QString& name, const QString& url,
                                              const QString& passType, const QString& fileId, const QString& logoUrl,
                                              const QString& loyaltyKind)
{
    const QByteArray digest = digestOf(host);
    const QColor background = backgroundOf(digest);
    // Gives 6 to 10 stamps: a digest byte of 13 leaves 13 % 5 = 3, so 9.
    const int stampCount = 6 + static_cast<unsigned char>(digest[3]) % 5;
    Json pass{{"backgroundColor", hexColour(background.red(), background.green(), background.blue()).toStdString()},
              {"foregroundColor", "#FFFFFF"},
              {"labelColor", "#FFFFFF"},
              {"useStampCollection", loyaltyKind != QLatin1String("points")},
              {"stampCount", stampCount},
              {"logoIsWide", false},
              {"logo", {{"fileId", fileId.toStdString()}}}};
    if (!url.isEmpty()) {
        pass["linkRows"] = Json::array({{{"label", "Website"}, {"value", url.toStdString()}}});
    }
    const std::string business = name.toStdString();
    return {
        frame({{"type", "reading_site"}}),
        frame({{"type", "found_assets"}, {"name", business}, {"assetCount", 1}}),
        frame({{"type", "looking"}, {"images", 1}}),
        frame({{"type", "designing"}}),
        frame({{"type", "tool"}, {"name", "upload_file_from_url"}}),
        frame({{"type", "revising"}}),
        frame({{"type", "done"}}),
        frame({{"type", "result"},
               {"draft", {{"name", business + " Rewards"}, {"type", passType.toStdString()}, {"pass", pass}}},
               {"rationale", "A deep tone from " + business + "'s brand with a white mark keeps the card readable; " +
                                 std::to_string(stampCount) + " stamps suit a regular visit."},
               {"profile", {{"name", business}}},
               {"warnings", Json::array()},
               {"imagePreviews", {{"logo", logoUrl.toStdString()}}}}),
    };
}

// A waiting script is taken before the body is parsed, so it answers even a request that the
// checks below would refuse, and is used up by it.
HttpResponse AiDraftApi::generate(const HttpRequest& request, const QString& uid)
{
    if (const std::optional<Json> scripted = nextScript(uid)) {
        const Json& next = *scripted;
        // An integer status other than 200 is sent as one plain answer. Otherwise body and
        // contentType are ignored and the chunks are streamed.
        if (next.contains("status") && next["status"].is_number_integer() && next["status"].get<int>() != 200) {
            HttpResponse answer;
            answer.status = next["status"].get<int>();
            answer.headers.set("Content-Type",
                               QByteArray::fromStdString(textMember(next, "contentType").value_or("application/json")));
            answer.body = QByteArray::fromStdString(textMember(next, "body").value_or(""));
            return answer;
        }
        QList<QByteArray> chunks;
        QList<int> pauses;
        if (next.contains("chunks") && next["chunks"].is_array()) {
            for (const Json& chunk : next["chunks"]) {
                chunks.append(QByteArray::fromStdString(textMember(chunk, "data").value_or("")));
                pauses.append(chunk.contains("pauseMs") && chunk["pauseMs"].is_number_integer()
                                  ? chunk["pauseMs"].get<int>()
                                  : 0);
            }
        }
        return streamed(chunks, pauses, next.value("stall", false), next.value("cut", false));
    }

    const std::optional<Json> body = parseJson(request.body);
    if (!body || !body->is_object()) {
        return errorAnswer(400, "The body must be a JSON object.");
    }
    const std::string source = textMember(*body, "source").value_or("");
    const std::string passType = textMember(*body, "passType").value_or("");
    const std::string locale = textMember(*body, "locale").value_or("");
    if (source != "website" && source != "instagram" && source != "facebook") {
        return errorAnswer(400, "source must be website, instagram or facebook.");
    }
    if (passType.empty() || locale.empty()) {
        return errorAnswer(400, "passType and locale are required.");
    }
    // An absent loyaltyKind is accepted, but a null or a number is refused instead of silently
    // counting as stamps.
    if (body->contains("loyaltyKind") && !(*body)["loyaltyKind"].is_string()) {
        return errorAnswer(400, "loyaltyKind must be a text.");
    }
    const QString url = QString::fromStdString(textMember(*body, "url").value_or(""));
    QString host;
    QString name;
    QString link;
    if (source == "website") {
        if (!websiteAddress(url, host)) {
            return errorAnswer(400, "url must be a website address.");
        }
        name = nameOfHost(host);
        link = url;
    } else {
        const auto document = documents_.get("meta_connections/" + uid.toStdString());
        const firestore::Value* providers = document ? document->fields.find("providers") : nullptr;
        const Json list = providers ? documentJson(*providers) : Json::array();
        const Json* connection = nullptr;
        for (const Json& entry : list) {
            // There is no break, so with two entries for one provider the last is used. The
            // pointer leads into list, which has to outlive it.
            if (entry.is_object() && textMember(entry, "provider") == source) {
                connection = &entry;
            }
        }
        const QList<int> noPauses;
        if (connection == nullptr || !connection->value("connected", false) || connection->value("expired", false)) {
            const std::string provider = source == "facebook" ? "Facebook" : "Instagram";
            // This refusal is an event in a stream with status 200, unlike the 400 answers above,
            // so a client has to read the error frame.
            return streamed({frame({{"type", "reading_site"}}),
                             frame({{"type", "error"},
                                    {"message", "Connect your " + provider + " account again to design from it."},
                                    {"reconnect", true}})},
                            noPauses, false, false);
        }
        if (source == "facebook" && connection->value("needsSelection", false)) {
            return streamed({frame({{"type", "error"},
                                    {"message", "Choose which Facebook Page to design from."},
                                    {"selectPage", true}})},
                            noPauses, false, false);
        }
        const Json account = connection->contains("account") ? (*connection)["account"] : Json::object();
        name = QString::fromStdString(textMember(account, "name").value_or("Your business"));
        // This host is no address, only a seed for the digests: account id 42 on Instagram gives
        // instagram:42. Without an id the name stands in, so a renamed account then gets another
        // seed.
        host = QString::fromStdString(source + ":" + textMember(account, "id").value_or(name.toStdString()));
    }
    // With the uid in the hash, two accounts drafting from the same host get different ids, while
    // a repeated request gives the same one.
    const QString fileId =
        QStringLiteral("file_ai_") + QString::fromLatin1(digestOf(uid + QLatin1Char('|') + host).toHex().left(20));
    const std::string path = files_.storeGeneratedFile(uid.toStdString(), fileId, logoPng(backgroundOf(digestOf(host))),
                                                       QStringLiteral("image/png"), QStringLiteral("template_logo"));
    const auto stored = documents_.get(path);
    const firestore::Value* logoUrl = stored ? stored->fields.find("url") : nullptr;
    QList<int> pauses;
    const QList<QByteArray> frames =
        generatedFrames(host, name, link, QString::fromStdString(passType), fileId,
                        logoUrl && logoUrl->isString() ? QString::fromStdString(logoUrl->asString()) : QString(),
                        QString::fromStdString(textMember(*body, "loyaltyKind").value_or("")));
    // Every frame but the first waits: at 100 ms the eight frames take 700 ms.
    for (qsizetype i = 0; i < frames.size(); ++i) {
        pauses.append(i == 0 ? 0 : frameDelayMs_);
    }
    return streamed(frames, pauses, false, false);
}

} // namespace merovin::sandbox
