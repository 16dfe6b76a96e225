#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace merovin {

// "That didn't work" with the message; "Try again" when a retry can help, else "Use a different address".
class DesignerAiFailurePanel : public QWidget {
public:
    struct Actions {
        std::function<void()> retry;
        std::function<void()> changeSource;
        std::function<void()> designManually;
        std::function<void()> back;
    };

    DesignerAiFailurePanel(QString message, bool canRetry, Actions actions, QWidget* parent = nullptr);
};

} // namespace merovin
