#pragma once

#include "app/models/link_type_detector.h"
#include "app/models/template_draft.h"
#include "app/models/template_record.h"

#include <QString>
#include <exception>
#include <optional>
#include <vector>

namespace merovin {

class AppLocalizations;

// Reward tiers of a card with `n` stamps: the final tier sits at n, intermediate ones at 1 to n - 1.
std::vector<RewardTier> rewardTiersWithFinal(const std::vector<RewardTier>& tiers, int n);
bool canAddRewardTier(const std::vector<RewardTier>& tiers, int n);
// An empty tier at the smallest free threshold below n; unchanged when none is free.
std::vector<RewardTier> addRewardTier(const std::vector<RewardTier>& tiers, int n);
std::vector<RewardTier> removeRewardTier(const std::vector<RewardTier>& tiers, int n, int threshold);

struct RewardTierEdit {
    std::optional<QString> badgeText{};
    std::optional<int> newThreshold{};
    std::optional<QString> rewardDescription{};
};
std::vector<RewardTier> updateRewardTier(const std::vector<RewardTier>& tiers, int n, int threshold,
                                         const RewardTierEdit& edit);
// The final tier moves to the new count; intermediate tiers at or above it are dropped.
std::vector<RewardTier> resyncRewardTiers(const std::vector<RewardTier>& tiers, int oldCount, int newCount);
TemplateDraft withStampCount(const TemplateDraft& draft, int newCount);

std::vector<WizardLink> addWizardLink(const std::vector<WizardLink>& links, const QString& text);
std::vector<WizardLink> removeWizardLink(const std::vector<WizardLink>& links, std::size_t index);
PassLinkKind linkKindOf(const WizardLink& link);
std::vector<WizardLink> cycleWizardLinkKind(const std::vector<WizardLink>& links, std::size_t index);
std::vector<WizardLink> setWizardLinkKind(const std::vector<WizardLink>& links, std::size_t index, PassLinkKind kind);

// The 14 swatches of the designer's colour choice, in order.
const std::vector<QString>& paletteColors();
bool isPaletteColor(const QString& color);
// An http(s) address with a dotted host, "https://" added when no scheme is given; none otherwise.
std::optional<QString> normalizeWebsiteUrl(const QString& text);
// The wizard's page after leaving its AI pages: page 1 when designing by hand from the intro, else the same page.
int aiLeavePage(bool startDesigner, int page);

// The AI draft, keeping the sign-up form the user already set up.
TemplateDraft acceptAiDesign(const TemplateDraft& current, const TemplateDraft& aiDraft);
bool templateDraftCanCreate(const TemplateDraft& draft);
bool shouldSaveDraftLocation(const TemplateDraft& draft);
TemplateRecord createdTemplateRecord(const TemplateDraft& draft, const QString& templateId, const QString& accountId);

// The trimmed `error` text of a JSON object body; none otherwise.
std::optional<QString> templateServerErrorText(const QString& body);
QString templateCreateFailureMessage(const AppLocalizations& texts, const std::exception& error);
QString templateUploadFailureMessage(const AppLocalizations& texts, const std::exception& error);
// The upload purpose of an image kind ("banner" uploads as the hero).
QString uploadPurposeFor(const QString& kind);

} // namespace merovin
