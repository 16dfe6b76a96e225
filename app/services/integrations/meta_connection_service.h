#pragma once

#include "app/services/integrations/meta_connection.h"

#include <QCoroTask>
#include <QList>
#include <memory>
#include <stdexcept>

namespace merovin {

class CloudClients;

// A refused or impossible request of the social page client; the message is for the user.
class MetaConnectionException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The client of the social page connections (<web app>/api/integrations/meta) with the person's bearer ID
// token, through the given clients. status() never throws (an empty map on any failure); disconnect() throws
// MetaConnectionException. Virtual so that screens can be given another one.
class MetaConnectionService {
public:
    explicit MetaConnectionService(std::shared_ptr<CloudClients> clients);
    virtual ~MetaConnectionService() = default;
    virtual QCoro::Task<MetaConnectionMap> status();
    virtual QCoro::Task<> disconnect(AiDraftSource source);
    // Disconnects every connected or expired provider that names a source, skipping failures.
    QCoro::Task<QList<AiDraftSource>> disconnectAll();

private:
    std::shared_ptr<CloudClients> clients_;
};

} // namespace merovin
