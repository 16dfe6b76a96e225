#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace merovin {

enum class RepeatVerdict { proceed, inFlight, repeat };

// The guard's answer for a read; result and age only with repeat.
template <typename Result>
struct RepeatDecision {
    RepeatVerdict verdict = RepeatVerdict::proceed;
    std::optional<Result> result;
    qint64 ageMs = 0;
};

// Per payload (compared exactly as read): whether a validation runs, and the answer given within the
// window. In memory only, UI thread only; every begin forgets answers older than the current window.
template <typename Result>
class ReaderRepeatGuard {
public:
    static constexpr qint64 kDefaultWindowMs = 30'000;

    // None, 0 or less: 30 s; else that many seconds.
    static qint64 windowFromSeconds(std::optional<qint64> seconds)
    {
        return seconds && *seconds > 0 ? *seconds * 1000 : kDefaultWindowMs;
    }

    qint64 windowMs() const { return windowMs_; }
    void setWindowMs(qint64 windowMs) { windowMs_ = windowMs; }

    RepeatDecision<Result> begin(const QString& payload, qint64 nowMs)
    {
        prune(nowMs);
        if (inFlight_.contains(payload)) {
            return {RepeatVerdict::inFlight, std::nullopt, 0};
        }
        if (auto it = answered_.find(payload); it != answered_.end()) {
            const qint64 age = nowMs - it->answeredAtMs;
            if (age >= 0 && age < windowMs_) {
                return {RepeatVerdict::repeat, it->result, age};
            }
            answered_.erase(it);
        }
        inFlight_.insert(payload);
        return {RepeatVerdict::proceed, std::nullopt, 0};
    }

    void complete(const QString& payload, qint64 answeredAtMs, bool remember, const Result& result)
    {
        inFlight_.remove(payload);
        if (remember) {
            answered_.insert(payload, Answered{result, answeredAtMs});
        } else {
            answered_.remove(payload);
        }
    }

    void abandon(const QString& payload) { inFlight_.remove(payload); }

    // Replaces a remembered answer and keeps its time; nothing when none is remembered.
    void update(const QString& payload, const Result& result)
    {
        if (auto it = answered_.find(payload); it != answered_.end()) {
            it->result = result;
        }
    }

    std::optional<Result> forget(const QString& payload)
    {
        auto it = answered_.find(payload);
        if (it == answered_.end()) {
            return std::nullopt;
        }
        Result result = it->result;
        answered_.erase(it);
        return result;
    }

    bool isInFlight(const QString& payload) const { return inFlight_.contains(payload); }
    bool remembers(const QString& payload) const { return answered_.contains(payload); }

private:
    struct Answered {
        Result result;
        qint64 answeredAtMs = 0;
    };

    void prune(qint64 nowMs)
    {
        for (auto it = answered_.begin(); it != answered_.end();) {
            it = nowMs - it->answeredAtMs >= windowMs_ ? answered_.erase(it) : std::next(it);
        }
    }

    qint64 windowMs_ = kDefaultWindowMs;
    QSet<QString> inFlight_;
    QHash<QString, Answered> answered_;
};

} // namespace merovin
