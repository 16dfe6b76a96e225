#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace merovin {

// The typed number in E.164 form ("+" and 8 to 15 digits) with the help of an account's dial code.
std::optional<QString> toE164(const QString& typed, const std::optional<QString>& dialCode = std::nullopt);

// The account's dial code from its country (a known two-letter code), else from its own international
// phone number. Values that are not texts count as missing.
std::optional<QString> accountDialCode(const QVariant& country, const QVariant& phone);

// accountDialCode of an account record's "country" and "phone" members.
std::optional<QString> accountDialCodeOf(const std::optional<QVariantMap>& account);

// The text with every character that is not an ASCII digit removed.
QString asciiDigits(const QString& text);

} // namespace merovin
