#pragma once

#include "platform/json/json_fwd.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace merovin::sandbox {

// Documents returned per caller and per transport ("rest", "listen"), and requests per caller and target (a
// document's path, a listed or queried collection, an API path), for the whole process and from any thread.
// Reads made while a thread has counting paused (the Listen service's own look-ups) are not counted.
class ReadCounts {
public:
    static ReadCounts& instance();

    void add(const std::string& uid, const char* transport, std::int64_t documents);
    void addRequest(const std::string& uid, const std::string& target);
    // {"<uid>": {"rest": n, "listen": m}, ...}
    Json snapshot() const;
    // {"<uid>": {"<target>": n, ...}, ...}
    Json requestSnapshot() const;
    void clear();

    // Pauses counting on this thread while it lives.
    class Paused {
    public:
        Paused();
        ~Paused();
        Paused(const Paused&) = delete;
        Paused& operator=(const Paused&) = delete;
    };

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::map<std::string, std::int64_t>> counts_;
    std::map<std::string, std::map<std::string, std::int64_t>> requests_;
};

} // namespace merovin::sandbox
