#pragma once

#include "app/models/template_draft.h"

#include <QString>
#include <vector>

namespace merovin {

class AppLocalizations;

// One summary line of the review page: its icon, caption and value.
struct ReviewSummaryRow {
    QString icon;
    QString caption;
    QString value;

    bool operator==(const ReviewSummaryRow&) const = default;
};

// The six summary lines of a draft: type, redemption, fields, back links, sign-up style and location.
std::vector<ReviewSummaryRow> reviewSummaryRows(const AppLocalizations& texts, const TemplateDraft& draft);
// The review asks for a name only for a draft made by hand.
bool reviewNeedsName(const TemplateDraft& draft);

} // namespace merovin
