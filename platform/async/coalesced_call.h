#pragma once

#include <QObject>
#include <functional>

namespace merovin {

// One action run on the next turn of the event loop however often it is requested before then; nothing runs
// once `context` is gone. UI thread only.
class CoalescedCall {
public:
    CoalescedCall(QObject* context, std::function<void()> action) : context_(context), action_(std::move(action)) {}

    void request();
    bool isPending() const { return pending_; }

private:
    QObject* context_;
    std::function<void()> action_;
    bool pending_ = false;
};

} // namespace merovin
