#pragma once

#include "tools/sandbox/core/sandbox_http.h"

#include <deque>
#include <map>
#include <optional>
#include <string>

namespace merovin::sandbox {

// Faults armed by a test for the next requests to an app API path: "refuse" answers as the service does
// when it declines (402 for the payment account, 400 otherwise), "drop" as a service that is not there
// (503). Neither acts on the request. Writer thread only.
class ApiFaults {
public:
    // False for an action other than "refuse" or "drop".
    bool arm(const std::string& path, const std::string& action, int times);
    // The answer of the next armed fault of `path`, which it uses up; none when none is armed.
    std::optional<HttpResponse> take(const std::string& path);

private:
    std::map<std::string, std::deque<std::string>> armed_;
};

} // namespace merovin::sandbox
