#pragma once

#include <QCoroTask>
#include <QObject>
#include <memory>
#include <vector>

namespace merovin {

enum class LinkKind { bluetooth, wifi, ethernet, mobile, none, vpn, other };

// The operating system's connectivity reports: the current link kinds (first = the one in use) and a
// signal on every change. `check` throws when the system cannot be asked.
class ConnectivitySource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QCoro::Task<std::vector<LinkKind>> check() = 0;

signals:
    void connectivityChanged(const std::vector<LinkKind>& links);
    void subscriptionError(const QString& error);
};

// The system's connectivity (Qt's network information back end, loaded at the first check but no sooner than a
// second after its creation, changes reported from then on); reports "other" while the kind of link is unknown and "none" when the system says it is
// offline.
std::unique_ptr<ConnectivitySource> createSystemConnectivity();

} // namespace merovin
