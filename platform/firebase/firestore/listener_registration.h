#pragma once

#include <functional>
#include <utility>

namespace merovin::firestore {

// The handle of a snapshot listener. remove() (or destroying the handle) stops the listener: no more
// snapshots, no more polling.
class ListenerRegistration {
public:
    ListenerRegistration() = default;
    explicit ListenerRegistration(std::function<void()> remove) : remove_(std::move(remove)) {}
    ListenerRegistration(ListenerRegistration&& other) noexcept : remove_(std::exchange(other.remove_, {})) {}
    ListenerRegistration& operator=(ListenerRegistration&& other) noexcept
    {
        if (this != &other) {
            remove();
            remove_ = std::exchange(other.remove_, {});
        }
        return *this;
    }
    ListenerRegistration(const ListenerRegistration&) = delete;
    ListenerRegistration& operator=(const ListenerRegistration&) = delete;
    ~ListenerRegistration() { remove(); }

    void remove()
    {
        if (auto f = std::exchange(remove_, {})) {
            f();
        }
    }
    bool isActive() const { return static_cast<bool>(remove_); }

private:
    std::function<void()> remove_;
};

} // namespace merovin::firestore
