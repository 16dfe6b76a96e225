#pragma once

#include "app/models/enroll_config.h"
#include "app/models/logo_forms.h"
#include "platform/json/json.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace merovin {

enum class LoyaltySubtype { points, stamps, both };
// How people join; shapes the wizard's wording, never sent to the server.
enum class EnrollMethod { qrCode, emailOrMessage, both };

struct RewardTier {
    int threshold = 0;
    QString badgeText;
    QString rewardDescription;

    Json toJson() const;
    bool operator==(const RewardTier&) const = default;
};

// One row of business information on the back of the pass.
struct WizardLink {
    QString value;
    QString typeId;
    QString scheme;
    QString label;

    bool operator==(const WizardLink&) const = default;
};

// A built-in image (`preview`) or an uploaded one (`fileId` and `url`).
struct WizardImage {
    std::optional<QString> preview;
    std::optional<QString> fileId;
    std::optional<QString> url;

    // {fileId} when uploaded, else {preview} (null when there is none).
    Json toRef() const;
    bool operator==(const WizardImage&) const = default;
};

struct PassRowLabels {
    QString memberName = QStringLiteral("Member name");
    QString points = QStringLiteral("Points");
    QString stamps = QStringLiteral("Stamps");

    bool operator==(const PassRowLabels&) const = default;
};

struct TemplateDraft;

// The fields an edit replaces; an unset member keeps the draft's value.
struct TemplateDraftEdit {
    std::optional<QString> name{};
    std::optional<QString> issuerName{};
    std::optional<LoyaltySubtype> subtype{};
    std::optional<QString> barcodeType{};
    std::optional<QString> cardSharing{};
    std::optional<bool> requireAuthentication{};
    std::optional<QString> backgroundColor{};
    std::optional<WizardImage> hero{};
    std::optional<WizardImage> artwork{};
    std::optional<WizardImage> stamp{};
    std::optional<WizardImage> logo{};
    std::optional<int> stampCount{};
    std::optional<std::vector<RewardTier>> rewardTiers{};
    std::optional<std::vector<WizardLink>> links{};
    std::optional<QString> enrollPresetId{};
    std::optional<QString> locationName{};
    std::optional<QString> locationAddress{};
    std::optional<double> lat{};
    std::optional<double> lng{};
    std::optional<bool> addLocationTrigger{};
    std::optional<bool> locationConfirmed{};
    std::optional<bool> logoIsWide{};
    std::optional<EnrollConfig> enroll{};
    std::optional<EnrollMethod> enrollMethod{};
    std::optional<PassRowLabels> rowLabels{};
    std::optional<LogoForms> logoForms{};
    std::optional<bool> logoPinned{};
    // The copy has no logo forms, whatever `logoForms` says.
    bool clearLogoForms = false;
};

// Where an AI-drafted design starts from: what the caller knows beside the design itself.
struct AiDesignSource {
    std::map<QString, QString> previews{}; // image key to display address
    QString issuerName{};
    std::optional<double> lat{};
    std::optional<double> lng{};
    std::optional<QString> locationAddress{};
    std::optional<QString> locationName{};
    QString name{};
    Json design{}; // the AI result's pass design object
    QString type{};
    std::optional<LoyaltySubtype> chosenSubtype{};
};

// A pass template being designed; every edit makes a new draft.
struct TemplateDraft {
    QString name;
    QString issuerName;
    QString type = QStringLiteral("loyalty");
    LoyaltySubtype subtype = LoyaltySubtype::stamps;
    QString barcodeType = QStringLiteral("qrcode");
    QString cardSharing = QStringLiteral("MULTIPLE_HOLDERS");
    bool requireAuthentication = false;
    QString backgroundColor = QStringLiteral("#d6322d");
    std::optional<WizardImage> hero;
    std::optional<WizardImage> artwork;
    std::optional<WizardImage> stamp;
    std::optional<WizardImage> logo;
    std::optional<WizardImage> icon;
    int stampCount = 5;
    std::vector<RewardTier> rewardTiers;
    std::vector<WizardLink> links;
    QString enrollPresetId = QStringLiteral("yours");
    std::optional<QString> locationName;
    std::optional<QString> locationAddress;
    std::optional<double> lat;
    std::optional<double> lng;
    bool addLocationTrigger = false;
    bool locationConfirmed = true;
    bool logoIsWide = true;
    EnrollConfig enroll = EnrollConfig::defaults();
    std::optional<EnrollMethod> enrollMethod;
    PassRowLabels rowLabels;
    std::optional<Json> aiDesign;
    std::optional<QString> aiBackgroundColor;
    std::optional<LogoForms> logoForms;
    bool logoPinned = false;

    TemplateDraft copyWith(const TemplateDraftEdit& edit) const;
    // Throws TemplateFormatError when the design's `backgroundColor` is not a text or `logoIsWide` not a bool.
    static TemplateDraft fromAiDesign(const AiDesignSource& source);

    // The pass design, laid over the AI design when the draft started from one.
    Json buildPassJson() const;
    Json buildCreateBody() const;
    // Throws TemplateFormatError when `enrollFormJson` is not JSON.
    Json buildPatchBody(const QString& enrollFormJson) const;
};

} // namespace merovin
