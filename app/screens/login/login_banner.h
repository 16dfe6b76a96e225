#pragma once

#include "app/screens/login/login_rules.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace merovin {

// The sign-in screen's banner: a severity, a message and an optional action with its label.
struct LoginBanner {
    LoginSeverity severity = LoginSeverity::info;
    QString message;
    std::optional<QString> actionLabel;
    std::function<void()> action;
};

// A rounded box tinted by the banner's severity: icon, message, the action as a text link (when it has both
// label and action) and a close cross when a close action is given.
class LoginBannerView : public QWidget {
    Q_OBJECT
public:
    LoginBannerView(const LoginBanner& banner, std::function<void()> onClose, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor tint_;
};

} // namespace merovin
