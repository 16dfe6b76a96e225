/*
 * Compares a logo's present treatment with the one its background calls for and builds a request
 * only when they differ.
 */
#include "app/utils/logo_fit_request.h"

#include "app/utils/logo_fit.h"

namespace merovin {

std::optional<LogoFormRequest> logoFitRequest(const std::optional<LogoForms>& forms, bool pinned,
                                              const QString& background)
{
    if (!forms) {
        return std::nullopt;
    }
    const QString onecolor = QStringLiteral("onecolor");
    if (pinned) {
        // A treatment the user pinned is never swapped for another.
        if (forms->role != onecolor) {
            return std::nullopt;
        }
        const QString ink = oneColourFor(*forms, background);
        // oneColourFor answers in upper case, so ignoring case keeps "#ffffff" from being
        // requested again as "#FFFFFF".
        if (forms->color && forms->color->compare(ink, Qt::CaseInsensitive) == 0) {
            return std::nullopt;
        }
        return LogoFormRequest{onecolor, true, ink};
    }
    const LogoTreatmentChoice choice = recommendLogoTreatment(*forms, background);
    if (choice.treatment == forms->role) {
        // Other treatments carry no colour, so an equal role already settles it.
        if (choice.treatment != onecolor) {
            return std::nullopt;
        }
        if (choice.color && forms->color && choice.color->compare(*forms->color, Qt::CaseInsensitive) == 0) {
            return std::nullopt;
        }
    }
    return LogoFormRequest{choice.treatment, false, choice.color};
}

} // namespace merovin
