#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class DesktopLoginLinkService;

// The loopback listener a mailed sign-in link hands off to while the login page waits for it.
class LoginLinkListener {
public:
    LoginLinkListener();
    ~LoginLinkListener();

    // Starts listening; false when every port is busy.
    QCoro::Task<bool> start(QString closeMessage);
    void dispose();
    // 0, 1 or 2 while listening.
    std::optional<int> portSlot() const;
    // Made by start.
    QString nonce() const;
    // Receives the handed-off link; set after start.
    void setOnLink(std::function<QCoro::Task<>(QString link)> onLink);

    // An http(s) URL whose mode is "signIn" and whose oobCode is not empty.
    static bool isUsableEmailLink(const QString& text);

private:
    std::unique_ptr<DesktopLoginLinkService> service_;
};

} // namespace merovin
