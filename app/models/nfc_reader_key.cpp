/*
 * Reads a reader key from JSON, requiring key material but treating its version as optional. An
 * unusable keyVersion leaves that member empty and does not reject the key.
 */
#include "app/models/nfc_reader_key.h"

#include "platform/json/json.h"

#include <cmath>
#include <limits>

namespace merovin {

namespace {

std::optional<QString> nonEmptyText(const Json& object, const char* key)
{
    const auto text = jsonString(object, key);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    return QString::fromStdString(*text);
}

// Accepts integers, floats and numeric texts, then applies one range check, 1 to the largest int,
// to whichever form was read. So 2.9 gives 2, " 7 " gives 7, and 0.5 is cut to 0 and gives none.
std::optional<int> keyVersionOf(const Json& object)
{
    if (!object.contains("keyVersion")) {
        return std::nullopt;
    }
    const Json& value = object["keyVersion"];
    std::optional<long long> number;
    if (value.is_number_integer()) {
        number = value.get<long long>();
    } else if (value.is_number_float()) {
        const double real = value.get<double>();
        // The bound is tested before the cast, as converting a NaN or an oversized double to an
        // integer is undefined.
        if (std::isfinite(real) && std::abs(real) < double(std::numeric_limits<int>::max())) {
            number = static_cast<long long>(std::trunc(real));
        }
    } else {
        // Null becomes an empty text and other kinds their JSON dump, so true or a list fails the
        // parse below.
        const QString text = value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : value.is_null() ? QString()
                                               : QString::fromStdString(value.dump());
        bool ok = false;
        const long long parsed = text.trimmed().toLongLong(&ok);
        if (ok) {
            number = parsed;
        }
    }
    if (!number || *number < 1 || *number > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

} // namespace

std::optional<NfcReaderKey> NfcReaderKey::fromJson(const Json& value)
{
    if (!value.is_object()) {
        return std::nullopt;
    }
    NfcReaderKey key;
    key.pem = nonEmptyText(value, "pem");
    key.hex = nonEmptyText(value, "hex");
    if (!key.pem && !key.hex) {
        return std::nullopt;
    }
    key.keyVersion = keyVersionOf(value);
    return key;
}

} // namespace merovin
