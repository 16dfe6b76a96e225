#pragma once

#include "platform/json/json_fwd.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace merovin {

class AppLocalizations;

// The sentences that describe a campaign: when it sends (from its trigger map) and whom it reaches (from
// its audience clauses), in the catalogue's language.
QString triggerSummaryFromMap(const Json& trigger, const AppLocalizations& texts);
QString audienceClauseLabel(const Json& clause, const AppLocalizations& texts);
// The labels of the list's objects, in order; other elements are skipped.
QStringList audienceClauseLabels(const Json& clauses, const AppLocalizations& texts);
// One line for the audience, with the estimated size when `count` is given and no custom rule is present.
QString audienceSummaryFromClauses(const Json& clauses, const AppLocalizations& texts,
                                   std::optional<qint64> count = std::nullopt);

} // namespace merovin
