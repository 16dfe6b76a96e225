/*
 * Keeps a first-in, first-out queue of faults per request path, filled by arm and used up one
 * answer at a time by take.
 */
#include "tools/sandbox/api/api_faults.h"

#include "tools/sandbox/api/api_caller.h"

namespace merovin::sandbox {

bool ApiFaults::arm(const std::string& path, const std::string& action, int times)
{
    if (action != "refuse" && action != "drop") {
        return false;
    }
    // With times at zero or below nothing is queued, yet the result is true.
    for (int i = 0; i < times; ++i) {
        armed_[path].push_back(action);
    }
    return true;
}

std::optional<HttpResponse> ApiFaults::take(const std::string& path)
{
    const auto it = armed_.find(path);
    if (it == armed_.end() || it->second.empty()) {
        return std::nullopt;
    }
    const std::string action = it->second.front();
    it->second.pop_front();
    if (action == "drop") {
        return apiError(503, "Service unavailable");
    }
    // rfind from position 0 can match only at the start, so this is a prefix test.
    const bool payments = path.rfind("/api/stripe/", 0) == 0;
    return apiError(payments ? 402 : 400, "Refused");
}

} // namespace merovin::sandbox
