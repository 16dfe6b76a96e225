#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace merovin {

// What went wrong with the draft: the red glyph, the heading and the message, then "Try again" when a retry
// is allowed, else "Use a different address", and design by hand.
class AiFailureStep : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> retry;
        std::function<void()> changeSource;
        std::function<void()> designManually;
        std::function<void()> back;
    };

    AiFailureStep(QString message, bool canRetry, Actions actions, QWidget* accountButton, QWidget* parent = nullptr);
};

} // namespace merovin
