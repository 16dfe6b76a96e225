#pragma once

#include <QHash>
#include <QString>
#include <list>
#include <optional>
#include <utility>

namespace merovin {

// A map of at most `capacity` entries that forgets the least recently used one first.
template <typename Value>
class LruCache {
public:
    explicit LruCache(int capacity) : capacity_(capacity) {}

    // The value, now the most recently used; none when absent.
    std::optional<Value> get(const QString& key)
    {
        const auto found = index_.find(key);
        if (found == index_.end()) {
            return std::nullopt;
        }
        order_.splice(order_.begin(), order_, found.value());
        return order_.front().second;
    }

    void put(const QString& key, Value value)
    {
        if (const auto found = index_.find(key); found != index_.end()) {
            found.value()->second = std::move(value);
            order_.splice(order_.begin(), order_, found.value());
            return;
        }
        order_.emplace_front(key, std::move(value));
        index_.insert(key, order_.begin());
        while (int(order_.size()) > capacity_) {
            index_.remove(order_.back().first);
            order_.pop_back();
        }
    }

    bool contains(const QString& key) const { return index_.contains(key); }
    int size() const { return int(order_.size()); }

private:
    int capacity_;
    std::list<std::pair<QString, Value>> order_;
    QHash<QString, typename std::list<std::pair<QString, Value>>::iterator> index_;
};

} // namespace merovin
