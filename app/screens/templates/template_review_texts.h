#pragma once

#include "app/models/template_draft.h"

#include <QString>

namespace merovin {

class AppLocalizations;

// The review lines both template editors show: the loyalty kind and the barcode's name.
QString reviewSubtypeText(const AppLocalizations& texts, LoyaltySubtype subtype);
QString reviewBarcodeText(const AppLocalizations& texts, const QString& barcodeType);
// The designer review's location line, as publishing treats the draft: a location saved without coordinates is
// named too, and notifications are on only when the pass carries the location.
QString designerReviewLocationText(const AppLocalizations& texts, const TemplateDraft& draft);

} // namespace merovin
