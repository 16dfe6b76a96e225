#pragma once

#include "app/models/company.h"

#include <QString>
#include <optional>

namespace merovin {

// A company row's subtitle: the legal name (when it differs from the name ignoring case and blanks) and the
// tax id joined by " · ", else the city and country joined by ", "; none when it has neither.
std::optional<QString> companySubtitle(const Company& company);

// The label of the tax id field for a stored country.
enum class TaxIdLabel { oib, ein, companyNumber, steuernummer, generic };
TaxIdLabel taxIdLabelFor(const QString& country);

// The country a new form starts with.
inline const QString kDefaultCountry = QStringLiteral("United States");

} // namespace merovin
