#pragma once

#include "app/models/pass_rejection_reason.h"

#include <QString>

namespace merovin {

class AppLocalizations;

// The text of a refusal: the catalogue's when one is given, else the English text.
QString passRejectionMessage(PassRejectionReason reason, const AppLocalizations* catalogue);

} // namespace merovin
