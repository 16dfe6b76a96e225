#include "app/screens/settings/settings_layout.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/active_texts.h"
#include "app/l10n/texts/business_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/member_texts.h"
#include "app/l10n/texts/messaging_texts.h"
#include "app/models/message_channel_texts.h"
#include "app/models/messaging_prefs.h"
#include "app/models/template_scope.h"

#include <algorithm>

namespace merovin {

namespace {

const char* const kSectionNames[] = {"account",  "activeTemplate", "members", "redemption",
                                     "business", "billing",        "general", "thisComputer"};
const char* const kRowNames[] = {
    "account",        "accountSwitcher",    "activeTemplate",  "entrancesScope",  "signUp",
    "messaging",      "membershipPlans",    "cardReader",      "locations",       "companies",
    "teamMembers",    "terminals",          "invoices",        "language",        "mobileApp",
    "startOnStartup", "preventSystemSleep", "preventUsbSleep", "runInBackground", "appUpdates"};

} // namespace

QString toString(SettingsSectionId id)
{
    return QStringLiteral("SettingsSectionId.") + QLatin1String(kSectionNames[static_cast<int>(id)]);
}

QString toString(SettingsRowId id)
{
    return QStringLiteral("SettingsRowId.") + QLatin1String(kRowNames[static_cast<int>(id)]);
}

QString toString(const SettingsSectionSpec& spec)
{
    QStringList rows;
    for (SettingsRowId row : spec.rows) {
        rows.append(toString(row));
    }
    return QStringLiteral("SettingsSectionSpec(") + toString(spec.id) + QStringLiteral(", [") +
           rows.join(QStringLiteral(", ")) + QStringLiteral("])");
}

bool settingsIsOwner(bool isCollaborator, bool isEmployeeSession)
{
    return !isCollaborator && !isEmployeeSession;
}

std::optional<TemplateRecord> settingsActiveTemplateRecord(const SettingsGateFacts& facts)
{
    if (!facts.selectedTemplateId) {
        return std::nullopt;
    }
    if (facts.templates) {
        if (const TemplateRecord* record = templateWithId(*facts.templates, facts.selectedTemplateId)) {
            return *record;
        }
    }
    if (facts.storedTemplateRecord && templateText(*facts.storedTemplateRecord, "id") == facts.selectedTemplateId) {
        return facts.storedTemplateRecord;
    }
    return std::nullopt;
}

SettingsGates settingsGatesFrom(const SettingsGateFacts& facts)
{
    SettingsGates gates;
    const std::optional<TemplateRecord> record = settingsActiveTemplateRecord(facts);
    gates.hasActiveTemplate = record.has_value();
    gates.activeTemplateType = record ? templateTypeOf(*record) : std::nullopt;
    gates.isLoyaltyTemplate = templateFamily(record ? &*record : nullptr) == TemplateFamily::loyalty;
    const auto permitted = [&](const char* permission) {
        return !facts.hasMembershipPermission || facts.hasMembershipPermission(QString::fromLatin1(permission));
    };
    gates.canEnroll = permitted("members.enroll") || permitted("templates.edit");
    const std::optional<QString> current = facts.isCollaborator ? facts.actingAccountId : facts.effectiveUserId;
    gates.canSwitchAccounts = current.has_value() && facts.switchableAccountCount > 1;
    gates.isCollaborator = facts.isCollaborator;
    gates.isOwner = settingsIsOwner(facts.isCollaborator, facts.isEmployee);
    return gates;
}

QList<SettingsSectionSpec> settingsLayout(const SettingsGates& g)
{
    using R = SettingsRowId;
    const auto when = [](bool condition, R row) { return condition ? QList<R>{row} : QList<R>{}; };
    const QList<SettingsSectionSpec> all = {
        {SettingsSectionId::account, QList<R>{R::account} + when(g.canSwitchAccounts, R::accountSwitcher)},
        {SettingsSectionId::activeTemplate,
         QList<R>{R::activeTemplate} + when(g.hasActiveTemplate && !g.isLoyaltyTemplate, R::entrancesScope)},
        {SettingsSectionId::members, when(g.hasActiveTemplate && g.canEnroll, R::signUp) + QList<R>{R::messaging} +
                                         when(g.activeTemplateType == QStringLiteral("generic"), R::membershipPlans)},
        {SettingsSectionId::redemption, {R::cardReader}},
        {SettingsSectionId::business, QList<R>{R::locations} + when(!g.isCollaborator, R::companies) +
                                          when(g.isOwner, R::teamMembers) + QList<R>{R::terminals}},
        {SettingsSectionId::billing, when(g.isOwner, R::invoices)},
        {SettingsSectionId::general, {R::language, R::mobileApp}},
        {SettingsSectionId::thisComputer,
         {R::startOnStartup, R::preventSystemSleep, R::preventUsbSleep, R::runInBackground, R::appUpdates}},
    };
    QList<SettingsSectionSpec> shown;
    for (const SettingsSectionSpec& section : all) {
        if (!section.rows.isEmpty()) {
            shown.append(section);
        }
    }
    return shown;
}

QString settingsSectionTitle(const AppLocalizations& texts, SettingsSectionId id)
{
    switch (id) {
    case SettingsSectionId::account:
        return texts::account(texts);
    case SettingsSectionId::activeTemplate:
        return texts::activeTemplate(texts);
    case SettingsSectionId::members:
        return texts::members(texts);
    case SettingsSectionId::redemption:
        return texts::redemptionMethods(texts);
    case SettingsSectionId::business:
        return texts::business(texts);
    case SettingsSectionId::billing:
        return texts::billing(texts);
    case SettingsSectionId::general:
        return texts::general(texts);
    case SettingsSectionId::thisComputer:
        return texts::settingsThisComputer(texts);
    }
    return {};
}

std::optional<QString> activeTemplatesTitle(const AppLocalizations& texts, const QStringList& activeIds,
                                            const TemplateList& templates)
{
    if (activeIds.isEmpty()) {
        return std::nullopt;
    }
    QList<std::optional<QString>> names;
    for (const QString& id : activeIds) {
        const TemplateRecord* record = templateWithId(templates, id);
        names.append(record ? std::optional<QString>(templateDisplayName(*record, texts::unnamedTemplate(texts)))
                            : std::nullopt);
    }
    if (!names.first()) {
        return std::nullopt;
    }
    const bool allKnown = std::all_of(names.begin(), names.end(), [](const auto& name) { return name.has_value(); });
    if (names.size() > 1 && allKnown) {
        QStringList joined;
        for (const auto& name : names) {
            joined.append(*name);
        }
        return joined.join(QStringLiteral(", "));
    }
    return names.first();
}

QString messagingRowSubtitle(const AppLocalizations& texts, const std::optional<firestore::Map>& accountData)
{
    const MessagingPrefs prefs = MessagingPrefs::fromDoc(accountData);
    QStringList names;
    for (const MessageChannel& channel : prefs.enabledInOrder()) {
        names.append(messageChannelName(texts, channel.type));
    }
    if (names.isEmpty()) {
        return texts::messagingNoChannels(texts);
    }
    return names.join(prefs.cascade ? QStringLiteral(" → ") : QStringLiteral(" · "));
}

} // namespace merovin
