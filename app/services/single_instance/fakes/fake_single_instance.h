#pragma once

#include "app/services/single_instance/single_instance_facility.h"

#include <deque>

namespace merovin {

// Answers the first-instance test and focus requests as a test chooses.
class FakeSingleInstance final : public SingleInstanceFacility {
public:
    bool firstInstance = true;
    std::deque<bool> answers;           // answered first, then firstInstance
    std::optional<QString> focusReason; // none: the running instance came to the front
    int firstInstanceTests = 0;
    int focusRequests = 0;
    std::function<void()> focusHandler;

    QCoro::Task<bool> isFirstInstance() override
    {
        ++firstInstanceTests;
        if (!answers.empty()) {
            const bool answer = answers.front();
            answers.pop_front();
            co_return answer;
        }
        co_return firstInstance;
    }
    QCoro::Task<std::optional<QString>> focusRunningInstance() override
    {
        ++focusRequests;
        co_return std::optional<QString>(focusReason); // a copy: co_return of an lvalue may move from it
    }
    void setFocusHandler(std::function<void()> handler) override { focusHandler = std::move(handler); }
};

} // namespace merovin
