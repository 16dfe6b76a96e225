/*
 * Finds the first unusable sign-up link and returns the object name that the enrolment step gives
 * its text box, by the same test as that box's validator.
 */
#include "app/screens/template_designer/steps/designer_enroll_links.h"

#include "app/models/template_wizard_rules.h"

namespace merovin {

std::optional<QString> invalidEnrollLinkField(const EnrollConfig& config)
{
    const std::pair<const std::optional<QString>&, const char*> links[] = {
        {config.privacyUrl, "enroll-privacy-field"},
        {config.termsUrl, "enroll-terms-field"},
        {config.programUrl, "enroll-program-url-field"},
    };
    for (const auto& [url, key] : links) {
        const QString typed = url.value_or(QString());
        // Spaces alone count as not typed, so such a link passes.
        if (!typed.trimmed().isEmpty() && !normalizeWebsiteUrl(typed)) {
            return QString::fromLatin1(key);
        }
    }
    return std::nullopt;
}

} // namespace merovin
