#pragma once

#include <QObject>
#include <optional>

namespace merovin {

// The time since the earlier answer of a repeated tap, or none; every set notifies, also with the same value.
class RepeatPulse : public QObject {
    Q_OBJECT
public:
    explicit RepeatPulse(std::optional<qint64> sinceMs, QObject* parent = nullptr) : QObject(parent), value_(sinceMs) {}

    const std::optional<qint64>& value() const { return value_; }
    void setValue(std::optional<qint64> sinceMs)
    {
        value_ = sinceMs;
        emit changed();
    }

signals:
    void changed();

private:
    std::optional<qint64> value_;
};

} // namespace merovin
