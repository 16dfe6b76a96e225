#pragma once

#include "app/models/template_record.h"
#include "platform/json/json_fwd.h"

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

namespace merovin {

class AppLocalizations;

// The public sign-up link of a template on the enrolment host: "https://<host>/<template id>".
QString enrollUrlFor(const QString& templateId, const QString& host);
// The enrolment host of the build; a placeholder host in a sandbox build.
QString enrollHostOfBuild();

// "rgb(r, g, b)" (alpha ignored), "#rgb", "#rrggbb" or the same without "#"; none for anything else.
std::optional<QColor> parseStoredColor(const Json& value);

// Everything a sign-up poster shows of one template.
struct EnrollQrBrand {
    QString link;
    QString businessName;
    std::optional<QString> logoUrl;
    QColor passColor;
    QColor formColor;
    QColor buttonColor;
    std::optional<QString> formTitle;
    std::optional<QColor> titleColor;

    static EnrollQrBrand fromTemplate(const TemplateRecord& record, const QString& host);
    // The link up to its "?", with "?l=<id>" (form-encoded) for a non-empty location id.
    EnrollQrBrand atLocation(const std::optional<QString>& locationId) const;

    QColor passForeground() const;
    QColor formForeground() const;
    QColor formButtonText() const;
    // The button or pass colour that reads on white at 4.5:1, else #111111.
    QColor qrAccent() const;
    // The form title unless it is "Enrollment Form" or the join title in one of the catalogues.
    std::optional<QString> customFormTitle(const std::vector<const AppLocalizations*>& catalogues) const;

    bool operator==(const EnrollQrBrand&) const = default;
};

// One catalogue per supported locale, made once.
const std::vector<const AppLocalizations*>& everyCatalogue();

// The business name lower-cased, runs other than a-z and 0-9 as one "-", ends trimmed, "-signup-qr" added;
// "merovin-signup-qr" when nothing is left.
QString enrollPosterFileBase(const QString& businessName);

// The location a poster's link names: kept while it is one of four or more locations; from four on, the
// desk's own location until the user picks.
std::optional<QString> enrollPosterLocation(const std::vector<QString>& locationIds,
                                            const std::optional<QString>& deskLocationId,
                                            const std::optional<QString>& chosen, bool userPicked);

} // namespace merovin
