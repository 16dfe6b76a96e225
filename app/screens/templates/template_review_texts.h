#pragma once

#include "app/models/template_draft.h"

#include <QString>

namespace merovin {

class AppLocalizations;

// The review lines both template editors show: the loyalty kind and the barcode's name.
QString reviewSubtypeText(const AppLocalizations& texts, LoyaltySubtype subtype);
QString reviewBarcodeText(const AppLocalizations& texts, const QString& barcodeType);

} // namespace merovin
