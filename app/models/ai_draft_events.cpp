/*
 * Turns one frame of the AI draft stream into a progress, result or failure event, chosen by the
 * frame's type. Two styles of reading are mixed on purpose of the member: optionalText and
 * optionalObject throw on a wrong JSON type, while textAt, wholeNumberAt and isTrue read it as
 * absent or false. All of them go through memberOf, which treats a JSON null like a missing
 * member.
 */
#include "app/models/ai_draft_events.h"

namespace merovin {

namespace {

// The value must already be known to be a string, since get throws on another JSON type.
QString textOf(const Json& value)
{
    return QString::fromStdString(value.get<std::string>());
}

const Json* memberOf(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

// A member that must be a text when present.
std::optional<QString> optionalText(const Json& object, const char* key, const char* where)
{
    const Json* value = memberOf(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        throw AiFrameFormatError(std::string(where) + "." + key + " is not a text");
    }
    return textOf(*value);
}

// A member that must be an object when present.
const Json* optionalObject(const Json& object, const char* key, const char* where)
{
    const Json* value = memberOf(object, key);
    if (value != nullptr && !value->is_object()) {
        throw AiFrameFormatError(std::string(where) + "." + key + " is not an object");
    }
    return value;
}

bool isTrue(const Json& object, const char* key)
{
    const Json* value = memberOf(object, key);
    return value != nullptr && value->is_boolean() && value->get<bool>();
}

// Gives none for fractions, even 3.0, because the parser stores that as a float.
std::optional<qint64> wholeNumberAt(const Json& data, const char* key)
{
    const Json* value = memberOf(data, key);
    if (value == nullptr || !value->is_number_integer()) {
        return std::nullopt;
    }
    // Non-negative numbers are parsed as unsigned and may exceed the signed range:
    // 9223372036854775807 is kept, one more gives none instead of wrapping to a negative number.
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        return number <= static_cast<std::uint64_t>(INT64_MAX) ? std::optional<qint64>(static_cast<qint64>(number))
                                                               : std::nullopt;
    }
    return value->get<std::int64_t>();
}

std::optional<QString> textAt(const Json& data, const char* key)
{
    const Json* value = memberOf(data, key);
    return value != nullptr && value->is_string() ? std::optional(textOf(*value)) : std::nullopt;
}

// Marked retryable, with the kind set so that callers can show their own text.
AiDraftFailure badShape()
{
    return {QStringLiteral("The design came back in an unexpected shape. Please try again."), true, false, false,
            AiErrorKind::badShape};
}

// A missing or non-object draft becomes a failure event, but a wrong type further in, such as a
// number for the draft's name, throws AiFrameFormatError. Absent members leave the defaults: an
// empty name, type loyalty and an empty pass object.
AiDraftEvent resultOf(const Json& frame)
{
    const Json* draft = memberOf(frame, "draft");
    if (draft == nullptr || !draft->is_object()) {
        return badShape();
    }
    AiDraftResult result;
    result.name = optionalText(*draft, "name", "draft").value_or(QString());
    result.type = optionalText(*draft, "type", "draft").value_or(QStringLiteral("loyalty"));
    if (const Json* pass = optionalObject(*draft, "pass", "draft")) {
        result.pass = *pass;
    }
    result.rationale = optionalText(frame, "rationale", "result");
    if (const Json* profile = optionalObject(frame, "profile", "result")) {
        result.profileName = optionalText(*profile, "name", "profile");
    }
    if (const Json* warnings = memberOf(frame, "warnings"); warnings != nullptr && warnings->is_array()) {
        for (const Json& warning : *warnings) {
            // Warnings are read leniently: an element that is not an object, or has no text
            // message, is skipped and the rest are kept.
            if (const auto message = textAt(warning.is_object() ? warning : Json::object(), "message")) {
                result.warnings.append(*message);
            }
        }
    }
    if (const Json* previews = optionalObject(frame, "imagePreviews", "result")) {
        for (const auto& [key, value] : previews->items()) {
            // A preview that is not a text is left out without affecting the others.
            if (value.is_string()) {
                result.imagePreviews[QString::fromStdString(key)] = textOf(value);
            }
        }
    }
    if (const Json* location = optionalObject(frame, "location", "result")) {
        // An incomplete location object yields none here and the draft is still delivered; a
        // location that is not an object has already thrown above.
        result.location = AiDraftLocation::fromJson(*location);
    }
    return result;
}

AiDraftEvent failureOf(const Json& frame)
{
    const std::optional<QString> message = optionalText(frame, "message", "error");
    AiDraftFailure failure;
    failure.message = message.value_or(QStringLiteral("AI design failed."));
    failure.retryable = isTrue(frame, "retryable");
    failure.reconnect = isTrue(frame, "reconnect");
    failure.selectPage = isTrue(frame, "selectPage");
    // The kind is set only when the fallback text was used. An empty message from the server still
    // counts as its own text.
    failure.kind = message ? std::nullopt : std::optional(AiErrorKind::requestFailed);
    return failure;
}

} // namespace

// The base is initialised before the members, so message is still intact when its text is built
// and is moved afterwards. Status 429 with message "Busy" reads "AiTemplateException(429): Busy";
// no status prints null.
AiTemplateException::AiTemplateException(QString message, std::optional<int> status, std::optional<AiErrorKind> kind)
    : Error({"ai_draft", "refused"}, "AiTemplateException(" + (status ? std::to_string(*status) : std::string("null")) +
                                         "): " + message.toStdString()),
      message_(std::move(message)), status_(status), kind_(kind)
{
}

std::optional<qint64> AiDraftProgress::imageCount() const
{
    return wholeNumberAt(data, "images");
}

std::optional<qint64> AiDraftProgress::assetCount() const
{
    return wholeNumberAt(data, "assetCount");
}

// Reads the same member as businessName; the event's type tells which of the two meanings applies,
// so check it before calling either.
std::optional<QString> AiDraftProgress::toolName() const
{
    return textAt(data, "name");
}

std::optional<QString> AiDraftProgress::businessName() const
{
    return textAt(data, "name");
}

std::optional<AiDraftLocation> AiDraftLocation::fromJson(const Json& value)
{
    if (!value.is_object()) {
        return std::nullopt;
    }
    const std::optional<QString> address = textAt(value, "address");
    const Json* lat = memberOf(value, "lat");
    const Json* lng = memberOf(value, "lng");
    // Blankness is tested on the trimmed address, matching what is stored below, so a stored
    // address is never empty.
    if (!address || address->trimmed().isEmpty() || lat == nullptr || !lat->is_number() || lng == nullptr ||
        !lng->is_number()) {
        return std::nullopt;
    }
    AiDraftLocation location;
    location.address = address->trimmed();
    location.lat = lat->get<double>();
    location.lng = lng->get<double>();
    const std::optional<QString> name = textAt(value, "name");
    // A blank name is left unset, so callers need no separate check for an empty one.
    if (name && !name->trimmed().isEmpty()) {
        location.name = name->trimmed();
    }
    return location;
}

std::optional<AiDraftEvent> parseAiDraftFrame(const QString& data)
{
    if (data.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<Json> parsed = parseJson(data.toUtf8());
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    const Json& frame = *parsed;
    const Json* type = memberOf(frame, "type");
    if (type == nullptr) {
        return std::nullopt;
    }
    // An absent or null type has already dropped the frame; a type such as 5 ends up here and
    // throws.
    if (!type->is_string()) {
        throw AiFrameFormatError("the frame's type is not a text");
    }
    const QString name = textOf(*type);
    if (name == QLatin1String("result")) {
        return resultOf(frame);
    }
    if (name == QLatin1String("error")) {
        return failureOf(frame);
    }
    // Any other type becomes progress, including ones this code doesn't know. The type is erased
    // from the copied data because it is held in its own field.
    AiDraftProgress progress{name, frame};
    progress.data.erase("type");
    return progress;
}

} // namespace merovin
