#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace merovin {

class AuthedHttp;

// The app API client of the signed-in person acting in `accountId`; none while signed out.
using CompanyApiFor = std::function<std::optional<AuthedHttp>(const QString& accountId)>;

} // namespace merovin
