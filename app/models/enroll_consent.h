#pragma once

#include <QString>
#include <optional>

namespace merovin {

// The agreement text of a sign-up form with its privacy and terms links, as the editor holds it.
struct EnrollConsentParts {
    std::optional<QString> text;
    std::optional<QString> privacyUrl;
    std::optional<QString> termsUrl;

    bool operator==(const EnrollConsentParts&) const = default;
};

// The stored agreement: the escaped text, a blank and the anchors of the links that are web addresses
// joined by " and " with a final "."; "I agree to the " and the anchors without text; the text alone
// without links. Empty when there is nothing.
QString composeEnrollConsent(const EnrollConsentParts& parts);
// The editor's parts of a stored agreement. Anchors labelled with privacy or terms become the links;
// an anchor labelled otherwise keeps the whole text as it is.
EnrollConsentParts parseEnrollConsent(const QString& stored);

QString htmlEscaped(const QString& text);
QString htmlUnescaped(const QString& text);

} // namespace merovin
