#pragma once

// Qt-free Windows toast notifications through the Windows runtime.
#include <functional>
#include <memory>
#include <string>

namespace merovin::os {

// Texts are UTF-8; the icon is a file path or empty.
struct ToastIdentity {
    std::string appUserModelId;
    std::string displayName;
    std::string iconPath;
};

// Shows toast documents under one application id and reports their activations. Construction throws
// std::runtime_error when the toast service cannot be reached, `show` when a toast cannot be handed over.
// The activation callback runs on a system thread, and never once the notifier is destroyed.
class ToastNotifier {
public:
    // The id of the activated toast and the arguments of its button (empty for the toast itself).
    using Activation = std::function<void(int id, const std::string& arguments)>;

    ToastNotifier(const ToastIdentity& identity, Activation onActivated);
    ~ToastNotifier();
    ToastNotifier(const ToastNotifier&) = delete;
    ToastNotifier& operator=(const ToastNotifier&) = delete;

    // Shows the toast document (XML) under the id, in place of the earlier toast of that id.
    void show(int id, const std::string& xml);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace merovin::os
