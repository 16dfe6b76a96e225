#pragma once

#include "app/models/meta_connection.h"

#include <QCoroTask>
#include <QList>
#include <memory>

namespace merovin {

class MetaConnectionService;

// The person's connected social pages as the account page shows them: their state, and disconnecting one or
// all. Shared by the page and the writes that outlive it. Without a client the state is empty.
class SocialConnections {
public:
    explicit SocialConnections(std::shared_ptr<MetaConnectionService> meta);
    ~SocialConnections();

    // Never throws: empty on any failure.
    QCoro::Task<MetaConnectionMap> status() const;
    // Throws MetaConnectionException for a refusal.
    QCoro::Task<> disconnect(AiDraftSource source) const;
    // Disconnects every connected or expired page, skipping failures.
    QCoro::Task<> disconnectAll() const;

private:
    std::shared_ptr<MetaConnectionService> meta_;
};

} // namespace merovin
