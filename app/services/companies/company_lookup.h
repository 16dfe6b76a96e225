#pragma once

#include "app/models/company_lookup.h"
#include "app/services/auth/authed_http.h"
#include "platform/json/json_fwd.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace merovin {

// The back end's lookup through `api` (the signed-in person's: GET <api>/companies/lookup with the bearer ID
// token only), at most 10 s. Never throws.
QCoro::Task<std::optional<CompanyLookup>> lookupCompany(AuthedHttp api, QString country, QString taxId);

} // namespace merovin
