/*
 * Holds the rules behind the template wizard as free functions that take the current state and
 * return the new one, leaving their arguments untouched. Reward tiers are identified by threshold,
 * and the tier at the stamp count is the final one; the add, remove and update functions first go
 * through rewardTiersWithFinal, so they work on a list that has it. Links are identified by
 * position, and their kind is derived from the stored typeId. The rest checks input, builds the
 * record of a created template and turns failures into texts for the user.
 */
#include "app/models/template_wizard_rules.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/models/template_api_error.h"

#include <QUrl>
#include <algorithm>
#include <set>

namespace merovin {

namespace {

// Takes its list by value so callers can move theirs in. The stable sort keeps tiers with equal
// thresholds in their previous order.
std::vector<RewardTier> sorted(std::vector<RewardTier> tiers)
{
    std::stable_sort(tiers.begin(), tiers.end(),
                     [](const RewardTier& a, const RewardTier& b) { return a.threshold < b.threshold; });
    return tiers;
}

RewardTier emptyTier(int threshold)
{
    return {threshold, QString(), QString()};
}

// The order in which cycleWizardLinkKind steps through the kinds; after text it starts again at
// web.
constexpr PassLinkKind kLinkKinds[] = {PassLinkKind::web, PassLinkKind::tel, PassLinkKind::mail, PassLinkKind::map,
                                       PassLinkKind::text};

} // namespace

// An existing tier at n is kept with its texts; an empty one is added when there is none. For n =
// 10, tiers at 3 and 7 become 3, 7, 10.
std::vector<RewardTier> rewardTiersWithFinal(const std::vector<RewardTier>& tiers, int n)
{
    std::vector<RewardTier> all = tiers;
    if (std::none_of(all.begin(), all.end(), [n](const RewardTier& t) { return t.threshold == n; })) {
        all.push_back(emptyTier(n));
    }
    return sorted(std::move(all));
}

// Tiers at n are left out of the count, since the final tier takes none of the n - 1 places below
// it. With n = 5 a new tier is possible while fewer than four others exist.
bool canAddRewardTier(const std::vector<RewardTier>& tiers, int n)
{
    const auto intermediate =
        std::count_if(tiers.begin(), tiers.end(), [n](const RewardTier& t) { return t.threshold != n; });
    return intermediate < n - 1;
}

std::vector<RewardTier> addRewardTier(const std::vector<RewardTier>& tiers, int n)
{
    std::vector<RewardTier> all = rewardTiersWithFinal(tiers, n);
    std::set<int> used;
    for (const RewardTier& tier : all) {
        used.insert(tier.threshold);
    }
    // Searches upward from 1 for the first gap: with n = 5 and tiers at 1, 2 and 5 the new tier
    // lands at 3.
    int free = 1;
    while (free < n && used.count(free)) {
        ++free;
    }
    // With 1 to n - 1 all taken, or n at 1 or below, no tier is added, but the returned list still
    // has its final tier.
    if (free >= n) {
        return all;
    }
    all.push_back(emptyTier(free));
    return sorted(std::move(all));
}

// Erasing keeps the sorted order, so no second sort is needed. Passing n as the threshold removes
// the final tier; the next call that goes through rewardTiersWithFinal puts an empty one back.
std::vector<RewardTier> removeRewardTier(const std::vector<RewardTier>& tiers, int n, int threshold)
{
    std::vector<RewardTier> all = rewardTiersWithFinal(tiers, n);
    std::erase_if(all, [threshold](const RewardTier& t) { return t.threshold == threshold; });
    return all;
}

std::vector<RewardTier> updateRewardTier(const std::vector<RewardTier>& tiers, int n, int threshold,
                                         const RewardTierEdit& edit)
{
    std::vector<RewardTier> all = rewardTiersWithFinal(tiers, n);
    for (RewardTier& tier : all) {
        if (tier.threshold == threshold) {
            // Fields left unset in the edit keep the tier's present values. The threshold may
            // change here, which is why the list is sorted again afterwards.
            tier = {edit.newThreshold.value_or(tier.threshold), edit.badgeText.value_or(tier.badgeText),
                    edit.rewardDescription.value_or(tier.rewardDescription)};
        }
    }
    return sorted(std::move(all));
}

std::vector<RewardTier> resyncRewardTiers(const std::vector<RewardTier>& tiers, int oldCount, int newCount)
{
    // A card without tiers stays without them; no final tier is made up just because the count
    // changed.
    if (tiers.empty()) {
        return {};
    }
    const auto finalTier =
        std::find_if(tiers.begin(), tiers.end(), [oldCount](const RewardTier& t) { return t.threshold == oldCount; });
    const RewardTier last = finalTier != tiers.end() ? *finalTier : emptyTier(oldCount);
    std::vector<RewardTier> result;
    for (const RewardTier& tier : tiers) {
        // The old final tier is skipped even when the count grows, or it would remain as an
        // intermediate tier beside the new one. From 10 to 12, tiers 3 and 10 become 3 and 12;
        // from 10 to 6, tiers 3, 8 and 10 become 3 and 6, the last with the texts of 10.
        if (tier.threshold < newCount && tier.threshold != oldCount) {
            result.push_back(tier);
        }
    }
    // The kept tiers are all below newCount, so appending the final one keeps an ascending input
    // ascending.
    result.push_back({newCount, last.badgeText, last.rewardDescription});
    return result;
}

// Count and tiers change in one copy, because the tiers are moved relative to the draft's old
// stampCount. Setting the count alone would leave the final tier at the old position.
TemplateDraft withStampCount(const TemplateDraft& draft, int newCount)
{
    return draft.copyWith(
        {.stampCount = newCount, .rewardTiers = resyncRewardTiers(draft.rewardTiers, draft.stampCount, newCount)});
}

// Blank text adds nothing. The trimmed text is both what gets stored and what the kind is detected
// from.
std::vector<WizardLink> addWizardLink(const std::vector<WizardLink>& links, const QString& text)
{
    const QString value = text.trimmed();
    if (value.isEmpty()) {
        return links;
    }
    const DetectedLink detected = detectLinkType(value);
    std::vector<WizardLink> result = links;
    result.push_back({value, detected.typeId, detected.scheme, detected.label});
    return result;
}

std::vector<WizardLink> removeWizardLink(const std::vector<WizardLink>& links, std::size_t index)
{
    std::vector<WizardLink> result = links;
    if (index < result.size()) {
        result.erase(result.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return result;
}

// Looks the kind up by comparing typeId with that of the known kinds; an id that matches none
// counts as text.
PassLinkKind linkKindOf(const WizardLink& link)
{
    for (PassLinkKind kind : kLinkKinds) {
        if (linkOfKind(kind).typeId == link.typeId) {
            return kind;
        }
    }
    return PassLinkKind::text;
}

std::vector<WizardLink> setWizardLinkKind(const std::vector<WizardLink>& links, std::size_t index, PassLinkKind kind)
{
    std::vector<WizardLink> result = links;
    if (index < result.size()) {
        const DetectedLink detected = linkOfKind(kind);
        // The value stays as entered; type, scheme and label are replaced together so that they
        // describe the same kind.
        result[index] = {result[index].value, detected.typeId, detected.scheme, detected.label};
    }
    return result;
}

std::vector<WizardLink> cycleWizardLinkKind(const std::vector<WizardLink>& links, std::size_t index)
{
    if (index >= links.size()) {
        return links;
    }
    const auto current = static_cast<std::size_t>(linkKindOf(links[index]));
    // The enum value serves as an index into kLinkKinds, so the array must list the kinds in the
    // order of their enum values. The modulo wraps from index 4 back to 0.
    return setWizardLinkKind(links, index, kLinkKinds[(current + 1) % std::size(kLinkKinds)]);
}

const std::vector<QString>& paletteColors()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::vector<QString> colors = {
        "#141a21", "#37474f", "#5d4037", "#d6322d", "#e8710a", "#f9a825", "#1e7e3b",
        "#00897b", "#0277bd", "#3949ab", "#7b1fa2", "#c2185b", "#f78f48", "#ffffff",
    };
    return colors;
}

// Letter case is ignored: "#D6322D" matches the swatch "#d6322d".
bool isPaletteColor(const QString& color)
{
    const auto& colors = paletteColors();
    return std::any_of(colors.begin(), colors.end(),
                       [&color](const QString& c) { return c.compare(color, Qt::CaseInsensitive) == 0; });
}

int aiLeavePage(bool startDesigner, int page)
{
    return startDesigner && page < 1 ? 1 : page;
}

std::optional<QString> normalizeWebsiteUrl(const QString& text)
{
    QString address = text.trimmed();
    if (address.isEmpty()) {
        return std::nullopt;
    }
    // Without this prefix a bare host would be parsed as a relative path and have no scheme or
    // host to check.
    if (!address.contains(QLatin1String("://"))) {
        address.prepend(QLatin1String("https://"));
    }
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        return std::nullopt;
    }
    const QString host = url.host();
    // Refuses single-label hosts such as "localhost", an empty host, and one that starts with a
    // dot.
    if (!host.contains('.') || host.startsWith('.')) {
        return std::nullopt;
    }
    return url.toString();
}

TemplateDraft acceptAiDesign(const TemplateDraft& current, const TemplateDraft& aiDraft)
{
    return aiDraft.copyWith({.enrollPresetId = current.enrollPresetId, .enroll = current.enroll});
}

// Blank names are refused here, but createdTemplateRecord stores the name as typed, without
// trimming.
bool templateDraftCanCreate(const TemplateDraft& draft)
{
    return !draft.name.trimmed().isEmpty();
}

// Needs both a name that is not blank and the confirmation; a missing name counts as blank.
bool shouldSaveDraftLocation(const TemplateDraft& draft)
{
    return !draft.locationName.value_or(QString()).trimmed().isEmpty() && draft.locationConfirmed;
}

TemplateRecord createdTemplateRecord(const TemplateDraft& draft, const QString& templateId, const QString& accountId)
{
    TemplateRecord record;
    record.set("id", templateId.toStdString());
    record.set("name", draft.name.toStdString());
    record.set("type", draft.type.toStdString());
    record.set("userId", accountId.toStdString());
    // The pass is stored as JSON text in a single field, not as a nested map.
    record.set("pass", toText(draft.buildPassJson()));
    return record;
}

// A body that is not JSON, has no error text or has a blank one gives none, so callers can fall
// back to their own wording.
std::optional<QString> templateServerErrorText(const QString& body)
{
    const auto json = parseJson(body.toStdString());
    const auto error = json ? jsonString(*json, "error") : std::nullopt;
    if (!error) {
        return std::nullopt;
    }
    const QString trimmed = QString::fromStdString(*error).trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

QString templateCreateFailureMessage(const AppLocalizations& texts, const std::exception& error)
{
    const auto* api = dynamic_cast<const TemplateApiException*>(&error);
    if (!api) {
        return texts::wizardCreateFailed(texts);
    }
    // Tested before the general range below 500, which would otherwise take in 401 and 403 as
    // well.
    if (api->statusCode() == 401 || api->statusCode() == 403) {
        return texts::wizardNoCreatePermission(texts);
    }
    // A status below 500 whose body has no usable error text falls through to the server message
    // at the end.
    if (api->statusCode() < 500) {
        if (const auto detail = templateServerErrorText(api->body())) {
            return texts::wizardCreateFailedInvalid(texts, *detail);
        }
    }
    return texts::wizardCreateFailedServer(texts);
}

QString templateUploadFailureMessage(const AppLocalizations& texts, const std::exception& error)
{
    const auto* api = dynamic_cast<const TemplateApiException*>(&error);
    if (!api) {
        return texts::designUploadFailed(texts);
    }
    // Prefers the server's error text and otherwise shows the body as received.
    const QString detail = templateServerErrorText(api->body()).value_or(api->body());
    return texts::wizardUploadErrorWithDetail(texts, texts::designUploadFailed(texts), detail);
}

// Kinds other than "banner" get the prefix: "logo" becomes "template_logo".
QString uploadPurposeFor(const QString& kind)
{
    return kind == QLatin1String("banner") ? QStringLiteral("template_hero") : QStringLiteral("template_") + kind;
}

} // namespace merovin
