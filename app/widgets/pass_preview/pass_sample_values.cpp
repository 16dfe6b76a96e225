/*
 * Derives what a sample card shows from a template draft: colours, stamp counts, names, field
 * rows, badges and the stamp palette. The functions keep no state, and unusable input gets a
 * default rather than an error.
 */
#include "app/widgets/pass_preview/pass_sample_values.h"
#include "app/design/theme/merovin_palette.h"

#include "app/models/hex_color.h"

namespace merovin {

QColor previewBackground(const QString& backgroundColor)
{
    return hexToColor(backgroundColor).value_or(QColor::fromRgba(0xFFD6322D));
}

QColor previewInk(const QColor& background)
{
    // The weights add up to 1000, so the result stays within 0 to 255. For red 214, green 50, blue
    // 45 it is 98.466, which gives white ink.
    const double brightness =
        (299.0 * background.red() + 587.0 * background.green() + 114.0 * background.blue()) / 1000;
    return brightness >= 128 ? QColor::fromRgba(palette::kPage) : QColor(Qt::white);
}

QColor previewLabelColor(const QColor& ink)
{
    QColor label = ink;
    label.setAlphaF(0.7f);
    return label;
}

int previewCollectedStamps(int stampCount)
{
    // Adding one before the integer division rounds up: 7 stamps give 4, 10 give 5.
    return stampCount <= 0 ? 0 : (stampCount + 1) / 2;
}

QString previewStampsValue(int stampCount)
{
    return QString::number(previewCollectedStamps(stampCount));
}

QString previewBusinessName(const TemplateDraft& draft, const QString& fallback)
{
    const QString trimmed = draft.issuerName.trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

double labelTracking(const QString& label, double spacing)
{
    // One character outside the ranges turns spacing off for the whole label; an empty label keeps
    // it.
    for (const char32_t c : label.toUcs4()) {
        const bool spaced = c <= 0x052F || (c >= 0x1E00 && c <= 0x1EFF) || (c >= 0x2000 && c <= 0x206F);
        if (!spaced) {
            return 0;
        }
    }
    return spacing;
}

PassFieldPlan passFieldPlan(LoyaltySubtype subtype, const PassFieldRow& points, const PassFieldRow& stamps)
{
    switch (subtype) {
    case LoyaltySubtype::points:
        return {points, {}, {points}, false};
    case LoyaltySubtype::stamps:
        return {stamps, {}, {stamps}, true};
    case LoyaltySubtype::both:
        return {points, {stamps}, {points, stamps}, true};
    }
    return {points, {}, {points}, false};
}

std::map<int, QString> stampBadges(const std::vector<RewardTier>& tiers)
{
    std::map<int, QString> badges;
    for (const RewardTier& tier : tiers) {
        badges[tier.threshold] = tier.badgeText;
    }
    // Empty texts are removed after the loop, not skipped in it, so a later tier with an empty
    // text also clears an earlier badge at its threshold.
    std::erase_if(badges, [](const auto& entry) { return entry.second.isEmpty(); });
    return badges;
}

StampStyle draftStampStyle(const TemplateDraft& draft)
{
    std::optional<bool> adjust;
    std::optional<QString> labelColor;
    if (draft.aiDesign && draft.aiDesign->is_object()) {
        const Json& design = *draft.aiDesign;
        // A value of another JSON type counts as absent and leaves the choice to
        // resolveStampStyle.
        if (const auto it = design.find("adjustTextColor"); it != design.end() && it->is_boolean()) {
            adjust = it->get<bool>();
        }
        if (const auto it = design.find("labelColor"); it != design.end() && it->is_string()) {
            labelColor = QString::fromStdString(it->get<std::string>());
        }
    }
    return resolveStampStyle(adjust, draft.backgroundColor, labelColor);
}

} // namespace merovin
