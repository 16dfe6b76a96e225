#pragma once

#include "app/models/template_record.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace merovin {

class AppLocalizations;

// The sections of the settings page, in page order.
enum class SettingsSectionId { account, activeTemplate, members, redemption, business, billing, general, thisComputer };

// The rows of the settings page, in page order.
enum class SettingsRowId {
    account,
    accountSwitcher,
    activeTemplate,
    entrancesScope,
    signUp,
    messaging,
    membershipPlans,
    cardReader,
    locations,
    companies,
    teamMembers,
    terminals,
    invoices,
    language,
    mobileApp,
    startOnStartup,
    preventSystemSleep,
    preventUsbSleep,
    runInBackground,
    appUpdates,
};

QString toString(SettingsSectionId id);
QString toString(SettingsRowId id);

struct SettingsSectionSpec {
    SettingsSectionId id;
    QList<SettingsRowId> rows;
    bool operator==(const SettingsSectionSpec&) const = default;
};
QString toString(const SettingsSectionSpec& spec);

// The facts the layout depends on.
struct SettingsGates {
    bool isOwner = true;
    bool isCollaborator = false;
    bool hasActiveTemplate = false;
    std::optional<QString> activeTemplateType;
    bool isLoyaltyTemplate = false;
    bool canEnroll = true;
    bool canSwitchAccounts = false;
};

// What the page reads to fill the gates.
struct SettingsGateFacts {
    bool isCollaborator = false;
    bool isEmployee = false;
    std::optional<QString> selectedTemplateId;
    std::optional<TemplateRecord> storedTemplateRecord;
    const TemplateList* templates = nullptr;
    std::function<bool(const QString& permission)> hasMembershipPermission;
    std::optional<QString> actingAccountId;
    std::optional<QString> effectiveUserId;
    int switchableAccountCount = 0;
};

bool settingsIsOwner(bool isCollaborator, bool isEmployeeSession);
// The selected template's record from the list (by id, else templateId), else the stored record with that id.
std::optional<TemplateRecord> settingsActiveTemplateRecord(const SettingsGateFacts& facts);
SettingsGates settingsGatesFrom(const SettingsGateFacts& facts);
// The sections in page order with the rows the gates allow; empty sections are left out.
QList<SettingsSectionSpec> settingsLayout(const SettingsGates& gates);

// The title text key's text of a section.
QString settingsSectionTitle(const AppLocalizations& texts, SettingsSectionId id);
// The active-template row's title: the names of the active ids, the first alone unless all are known.
std::optional<QString> activeTemplatesTitle(const AppLocalizations& texts, const QStringList& activeIds,
                                            const TemplateList& templates);
// The enabled channels of the account's messaging preferences joined by " → " (cascade) or " · ".
QString messagingRowSubtitle(const AppLocalizations& texts, const std::optional<firestore::Map>& accountData);

} // namespace merovin
