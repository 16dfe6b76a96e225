#pragma once

#include "app/models/template_draft.h"
#include "app/utils/stamp_palette.h"

#include <QColor>
#include <QString>
#include <map>
#include <vector>

namespace merovin {

// The background of a pass design: its colour text when it reads as one, else the house red.
QColor previewBackground(const QString& backgroundColor);
// Near-black on a bright background (perceived brightness 128 or more), white on a dark one.
QColor previewInk(const QColor& background);
// The ink at 70 %.
QColor previewLabelColor(const QColor& ink);

// The sample card is half full: ceil(count / 2) stamps collected.
int previewCollectedStamps(int stampCount);
QString previewStampsValue(int stampCount);
inline const QString kPreviewPointsValue = QStringLiteral("1,250");
inline const QString kPreviewHolderName = QStringLiteral("Alex Rivera");
inline const QByteArray kPreviewBarcodeContent = QByteArrayLiteral("MEROVIN");

// The issuer name trimmed, else the fallback.
QString previewBusinessName(const TemplateDraft& draft, const QString& fallback);

// The spacing for Latin, Greek and Cyrillic labels (and general punctuation); 0 for any other script.
double labelTracking(const QString& label, double spacing);

// A label and its sample value.
struct PassFieldRow {
    QString label;
    QString value;

    bool operator==(const PassFieldRow&) const = default;
};

// Which rows a loyalty subtype shows where.
struct PassFieldPlan {
    PassFieldRow top;                    // Apple: the header's field
    std::vector<PassFieldRow> extras;    // Apple: beside the holder
    std::vector<PassFieldRow> googleRow; // Google: the field row
    bool stamps = false;                 // stamps drawn
};
PassFieldPlan passFieldPlan(LoyaltySubtype subtype, const PassFieldRow& points, const PassFieldRow& stamps);

// Threshold to badge text from the reward tiers, later tiers winning; empty texts left out.
std::map<int, QString> stampBadges(const std::vector<RewardTier>& tiers);

// The stamp palette of a draft, from its background and the AI design's text colour choices.
StampStyle draftStampStyle(const TemplateDraft& draft);

} // namespace merovin
