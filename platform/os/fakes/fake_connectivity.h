#pragma once

#include "platform/os/connectivity.h"

#include <stdexcept>

namespace merovin {

// Answers `links`; throws while `failChecks` is set.
class FakeConnectivity final : public ConnectivitySource {
public:
    std::vector<LinkKind> links{LinkKind::wifi};
    bool failChecks = false;
    int checkCount = 0;

    QCoro::Task<std::vector<LinkKind>> check() override
    {
        ++checkCount;
        if (failChecks) {
            throw std::runtime_error("connectivity unavailable");
        }
        std::vector<LinkKind> answer = links;
        co_return answer;
    }

    void report(std::vector<LinkKind> next)
    {
        links = next;
        emit connectivityChanged(links);
    }
};

} // namespace merovin
