#pragma once

#include "platform/os/display_query.h"

namespace merovin {

// A display of a chosen size, or a query that fails.
class FakeDisplayQuery final : public DisplayQuery {
public:
    FakeDisplayQuery() = default;
    explicit FakeDisplayQuery(DisplayInfo info) : info_(info) {}

    static FakeDisplayQuery failing(std::string message)
    {
        FakeDisplayQuery query;
        query.failure_ = std::move(message);
        return query;
    }

    DisplayInfo primaryDisplay() const override;

private:
    DisplayInfo info_;
    std::optional<std::string> failure_;
};

} // namespace merovin
