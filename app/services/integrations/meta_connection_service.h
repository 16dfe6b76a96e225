#pragma once

#include "app/services/integrations/meta_connection.h"
#include "platform/errors/error.h"

#include <QCoroTask>
#include <QList>
#include <memory>
#include <string>

namespace merovin {

class CloudClients;

// A refused or impossible request of the social page client; the message is for the user.
class MetaConnectionException : public Error {
public:
    explicit MetaConnectionException(const std::string& message) : Error({"meta_connection", "refused"}, message) {}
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
