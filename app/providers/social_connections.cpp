/*
 * Forwards to the MetaConnectionService when there is one and otherwise returns a task that has
 * nothing to do, so callers await the result the same way in both cases.
 */
#include "app/providers/social_connections.h"

#include "app/services/integrations/meta_connection_service.h"

namespace merovin {

namespace {

QCoro::Task<MetaConnectionMap> noConnections()
{
    co_return MetaConnectionMap{};
}

QCoro::Task<> nothing()
{
    co_return;
}

// The coroutine's own shared_ptr keeps the service alive until the work ends, even if the
// SocialConnections object goes first. The returned list of sources is dropped.
QCoro::Task<> disconnectingAll(std::shared_ptr<MetaConnectionService> meta)
{
    QCoro::Task<QList<AiDraftSource>> disconnecting = meta->disconnectAll();
    co_await std::move(disconnecting);
}

} // namespace

SocialConnections::SocialConnections(std::shared_ptr<MetaConnectionService> meta) : meta_(std::move(meta))
{
}

SocialConnections::~SocialConnections() = default;

QCoro::Task<MetaConnectionMap> SocialConnections::status() const
{
    return meta_ ? meta_->status() : noConnections();
}

QCoro::Task<> SocialConnections::disconnect(AiDraftSource source) const
{
    return meta_ ? meta_->disconnect(source) : nothing();
}

QCoro::Task<> SocialConnections::disconnectAll() const
{
    return meta_ ? disconnectingAll(meta_) : nothing();
}

} // namespace merovin
