/*
 * Converts between Json and text or bytes, turning malformed input into an empty optional on the
 * way in and writing compact text on the way out.
 */
#include "platform/json/json.h"

namespace merovin {

std::optional<Json> parseJson(std::string_view text)
{
    // Checked before parsing, so text that nests too deeply is refused before a tree is built for
    // it.
    if (jsonNestingDepth(text) > kMaxJsonDepth) {
        return std::nullopt;
    }
    Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

std::optional<Json> parseJson(const QByteArray& bytes)
{
    return parseJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::string toText(const Json& value)
{
    // Indent -1 keeps the output on one line; replace writes U+FFFD for invalid UTF-8, where the
    // default handler would throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

QByteArray toBytes(const Json& value)
{
    const std::string text = toText(value);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace merovin
