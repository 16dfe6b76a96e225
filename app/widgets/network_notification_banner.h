#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace merovin {

class NetworkProvider;

// Shows the network notice above `child` while the network is down or unreliable: warning tone while
// connected, error tone while not, with Retry (the manual test) and a details sheet. The child fills the
// rest of the height.
class NetworkNotificationBanner : public QWidget {
    Q_OBJECT
public:
    NetworkNotificationBanner(NetworkProvider* provider, QWidget* child, QWidget* parent = nullptr);

private:
    void rebuild();
    void showDetails();

    QPointer<NetworkProvider> provider_;
    QVBoxLayout* layout_;
    QPointer<QWidget> notice_;
};

} // namespace merovin
