#pragma once

#include "platform/os/notification_facility.h"

#include <stdexcept>

namespace merovin {

// Records every post; throws while `failPosts` is set.
class FakeNotifications final : public NotificationFacility {
public:
    std::vector<NotificationRequest> posted;
    NotificationSettings settings;
    bool failPosts = false;

    void initialize(const NotificationSettings& next) override { settings = next; }
    void show(const NotificationRequest& request) override
    {
        if (failPosts) {
            throw std::runtime_error("notification service unavailable");
        }
        posted.push_back(request);
    }
    void answer(const QString& payload, const QString& argument) { emit responded({payload, argument}); }
};

} // namespace merovin
