/*
 * Reads a stored template into the texts and colours of a sign-up poster. fromTemplate falls back
 * step by step over missing or unreadable parts, so the colour methods can compute their inks from
 * colours that are already settled. atLocation leaves the brand alone and returns a copy with
 * another link. The free functions beside it build the link, name the poster file and pick the
 * location that the link should carry.
 */
#include "app/models/enroll_qr_brand.h"

#include "app/config/deployment_settings.h"
#include "app/l10n/app_localizations.h"
#include "app/models/color_contrast.h"
#include "app/models/enroll_form_codec.h"
#include "app/models/template_serialization.h"
#include "platform/json/json.h"

#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <memory>

namespace merovin {

namespace {

std::optional<QString> nonBlank(const Json& object, const char* key)
{
    const auto text = jsonString(object, key);
    if (!text) {
        return std::nullopt;
    }
    const QString trimmed = QString::fromStdString(*text).trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// The entry may be stored as a map or as JSON text and ends as an object either way. A missing,
// differently typed or unencodable entry becomes an empty object, so the caller can look up keys
// without checking first.
Json objectEntry(const TemplateRecord& record, const char* key)
{
    const firestore::Value* value = record.find(key);
    if (value == nullptr) {
        return Json::object();
    }
    if (value->isString()) {
        return jsonObjectOf(Json(value->asString()));
    }
    if (!value->isMap()) {
        return Json::object();
    }
    try {
        return templateRecordToJson(value->asMap());
    } catch (const TemplateEncodingError&) {
        return Json::object();
    }
}

// Blankness is tested on a trimmed copy, but the preview itself is returned as stored.
std::optional<QString> previewOf(const Json& pass, const char* key)
{
    const Json* image = jsonObject(pass, key);
    if (image == nullptr) {
        return std::nullopt;
    }
    const auto preview = jsonString(*image, "preview");
    if (!preview || QString::fromStdString(*preview).trimmed().isEmpty()) {
        return std::nullopt;
    }
    return QString::fromStdString(*preview);
}

} // namespace

QString enrollUrlFor(const QString& templateId, const QString& host)
{
    return QStringLiteral("https://") + host + '/' + templateId;
}

QString enrollHostOfBuild()
{
    const QString host = DeploymentSettings::build().enrollHost;
    // A build for the sandbox has no sign-up host; the reserved .invalid name can never be taken for a real one.
    return host.isEmpty() ? QStringLiteral("join.sandbox.invalid") : host;
}

std::optional<QColor> parseStoredColor(const Json& value)
{
    if (!value.is_string()) {
        return std::nullopt;
    }
    const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
    // The pattern is anchored at the start only, so an alpha value and the closing bracket are not
    // looked at. Three digits can exceed a channel, hence the clamp: rgba(300, 16, 0, 0.5) gives
    // (255, 16, 0).
    static const QRegularExpression rgb(
        QStringLiteral("^rgba?\\(\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})"));
    if (const QRegularExpressionMatch match = rgb.match(text); match.hasMatch()) {
        const auto channel = [&match](int i) { return std::clamp(match.captured(i).toInt(), 0, 255); };
        return QColor(channel(1), channel(2), channel(3));
    }
    QString hex = text;
    if (const qsizetype hash = hex.indexOf('#'); hash >= 0) {
        hex.remove(hash, 1);
    }
    // Shorthand doubles each digit, so 1af becomes 11aaff.
    if (hex.size() == 3) {
        hex = QString(hex[0]) + hex[0] + hex[1] + hex[1] + hex[2] + hex[2];
    }
    static const QRegularExpression six(QStringLiteral("^[0-9a-fA-F]{6}$"));
    // Insisting on exactly six hexadecimal digits means the conversion below cannot fail and needs
    // no ok flag.
    if (!six.match(hex).hasMatch()) {
        return std::nullopt;
    }
    return QColor::fromRgb(0xFF000000U | hex.toUInt(nullptr, 16));
}

EnrollQrBrand EnrollQrBrand::fromTemplate(const TemplateRecord& record, const QString& host)
{
    const Json pass = objectEntry(record, "pass");
    const Json form = objectEntry(record, "enrollForm");
    // A missing key yields a null value, which parseStoredColor reads as no colour.
    const auto entry = [](const Json& object, const char* key) { return object.contains(key) ? object[key] : Json(); };
    EnrollQrBrand brand;
    brand.link = enrollUrlFor(templateIdOf(record).value_or(QString()), host);
    // The form and button colours fall back to the pass colour, so it must be settled first. The
    // title colour stays empty when missing, which lets formForeground choose a readable one.
    brand.passColor = parseStoredColor(entry(pass, "backgroundColor")).value_or(QColor(0x11, 0x11, 0x11));
    brand.formColor = parseStoredColor(entry(form, "backgroundColor")).value_or(brand.passColor);
    brand.buttonColor = parseStoredColor(entry(form, "buttonColor")).value_or(brand.passColor);
    brand.titleColor = parseStoredColor(entry(form, "titleColor"));
    // The first non-blank name wins: the issuer, then the organisation, then the record's own
    // name. With none of them the business name is empty.
    std::optional<QString> name = nonBlank(pass, "issuerName");
    if (!name) {
        name = nonBlank(pass, "organizationName");
    }
    if (!name) {
        const std::optional<QString> recordName = templateText(record, "name");
        if (recordName && !recordName->trimmed().isEmpty()) {
            name = recordName->trimmed();
        }
    }
    brand.businessName = name.value_or(QString());
    brand.formTitle = nonBlank(form, "title");
    brand.logoUrl = previewOf(pass, "logo");
    // The icon stands in only when the logo has no usable preview.
    if (!brand.logoUrl) {
        brand.logoUrl = previewOf(pass, "icon");
    }
    return brand;
}

EnrollQrBrand EnrollQrBrand::atLocation(const std::optional<QString>& locationId) const
{
    EnrollQrBrand copy = *this;
    // Cutting at the question mark first makes repeated calls replace the location instead of
    // adding a second one; without an id the plain link remains.
    copy.link = link.section('?', 0, 0);
    if (locationId && !locationId->isEmpty()) {
        // Spaces are exempt from percent-encoding so that they can become plus signs, while a real
        // plus is already %2B by then: "a+b c" turns into a%2Bb+c.
        QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(*locationId, " "));
        encoded.replace(' ', '+');
        copy.link += QStringLiteral("?l=") + encoded;
    }
    return copy;
}

QColor EnrollQrBrand::passForeground() const
{
    return readableOn(passColor);
}

QColor EnrollQrBrand::formForeground() const
{
    // The readable ink is computed from the form colour only when the template stores no title
    // colour.
    return titleColor ? *titleColor : readableOn(formColor);
}

QColor EnrollQrBrand::formButtonText() const
{
    return readableOn(buttonColor);
}

QColor EnrollQrBrand::qrAccent() const
{
    // The order is the preference: the pass colour is tried only when the button colour falls
    // short on white.
    for (const QColor& color : {buttonColor, passColor}) {
        if (contrastRatio(color, Qt::white) >= 4.5) {
            return color;
        }
    }
    return {0x11, 0x11, 0x11};
}

// The join title is rebuilt with this brand's name in each given catalogue, so a default title
// written in another language is still recognised, while one made with a different business name
// counts as custom. The pointers are dereferenced unchecked and must not be null.
std::optional<QString> EnrollQrBrand::customFormTitle(const std::vector<const AppLocalizations*>& catalogues) const
{
    if (!formTitle || *formTitle == QLatin1String("Enrollment Form")) {
        return std::nullopt;
    }
    for (const AppLocalizations* texts : catalogues) {
        if (texts->enrollFormJoin(businessName) == *formTitle) {
            return std::nullopt;
        }
    }
    return formTitle;
}

const std::vector<const AppLocalizations*>& everyCatalogue()
{
    // Owns the catalogues for the program's life. The list of plain pointers below borrows from
    // it, so this one must be filled first and stay unchanged afterwards.
    static const std::vector<std::unique_ptr<AppLocalizations>> owned = [] {
        std::vector<std::unique_ptr<AppLocalizations>> all;
        for (const AppLocale& locale : AppLocalizations::supportedLocales()) {
            all.push_back(lookupAppLocalizations(locale));
        }
        return all;
    }();
    static const std::vector<const AppLocalizations*> catalogues = [] {
        std::vector<const AppLocalizations*> all;
        for (const auto& texts : owned) {
            all.push_back(texts.get());
        }
        return all;
    }();
    return catalogues;
}

QString enrollPosterFileBase(const QString& businessName)
{
    QString base;
    bool gap = false;
    // A run of other characters only sets a flag, and the dash is written when the next kept
    // character arrives, so none leads or trails: "Café & Bar 7" gives caf-bar-7-signup-qr.
    for (const QChar c : businessName.toLower()) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            if (gap && !base.isEmpty()) {
                base += '-';
            }
            gap = false;
            base += c;
        } else {
            gap = true;
        }
    }
    return base.isEmpty() ? QStringLiteral("merovin-signup-qr") : base + QStringLiteral("-signup-qr");
}

std::optional<QString> enrollPosterLocation(const std::vector<QString>& locationIds,
                                            const std::optional<QString>& deskLocationId,
                                            const std::optional<QString>& chosen, bool userPicked)
{
    const auto known = [&locationIds](const std::optional<QString>& id) {
        return id && std::ranges::find(locationIds, *id) != locationIds.end();
    };
    std::optional<QString> location = chosen;
    // A choice is dropped when there are fewer than four locations or its id is not among them.
    if (locationIds.size() < 4 || !known(location)) {
        location.reset();
    }
    // userPicked tells a deliberate empty choice from no choice yet. With locations a to d, desk c
    // and nothing chosen, the result is c before the user picks and none after.
    if (locationIds.size() > 3 && !userPicked && !location && known(deskLocationId)) {
        location = deskLocationId;
    }
    return location;
}

} // namespace merovin
