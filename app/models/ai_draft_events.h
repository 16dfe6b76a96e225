#pragma once

#include "platform/errors/error.h"
#include "platform/json/json.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <variant>

namespace merovin {

// Which kind of failure ended an AI draft request, for callers that show their own text per kind.
enum class AiErrorKind { noWebsite, signedOut, requestFailed, badShape };

// The failure that ends an AI draft request: the text to show, the HTTP status of a refused request and the
// kind (none when the server gave its own text).
class AiTemplateException : public Error {
public:
    AiTemplateException(QString message, std::optional<int> status, std::optional<AiErrorKind> kind);

    const QString& message() const { return message_; }
    std::optional<int> status() const { return status_; }
    std::optional<AiErrorKind> kind() const { return kind_; }

private:
    QString message_;
    std::optional<int> status_;
    std::optional<AiErrorKind> kind_;
};

// A frame member of the wrong JSON type: the stream is not what the service speaks.
class AiFrameFormatError : public Error {
public:
    explicit AiFrameFormatError(const std::string& message) : Error({"ai_draft", "frame-format"}, message) {}
};

// A step of the server's work: its type and the frame's other members. Accessors of the wrong type read as
// none.
struct AiDraftProgress {
    QString type;
    Json data = Json::object();

    std::optional<qint64> imageCount() const;
    std::optional<qint64> assetCount() const;
    std::optional<QString> toolName() const;
    std::optional<QString> businessName() const;
};

struct AiDraftLocation {
    std::optional<QString> name;
    QString address;
    double lat = 0;
    double lng = 0;

    // A location only for an object with a non-blank `address` text and numeric `lat` and `lng`.
    static std::optional<AiDraftLocation> fromJson(const Json& value);
};

struct AiDraftResult {
    QString name;
    QString type = QStringLiteral("loyalty");
    Json pass = Json::object();
    std::optional<QString> rationale;
    std::optional<QString> profileName;
    QStringList warnings;
    std::map<QString, QString> imagePreviews;
    std::optional<AiDraftLocation> location;
};

struct AiDraftFailure {
    QString message;
    bool retryable = false;
    bool reconnect = false;
    bool selectPage = false;
    std::optional<AiErrorKind> kind;
};

using AiDraftEvent = std::variant<AiDraftProgress, AiDraftResult, AiDraftFailure>;

// The event of one frame's joined data, or none for a frame to drop (empty, not a JSON object, no `type`).
// Throws AiFrameFormatError for a listed member of the wrong JSON type.
std::optional<AiDraftEvent> parseAiDraftFrame(const QString& data);

} // namespace merovin
