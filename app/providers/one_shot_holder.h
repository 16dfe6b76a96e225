#pragma once

#include "app/utils/friendly_error.h"
#include "platform/async/restartable_scope.h"
#include "platform/async/task_scope.h"
#include "platform/errors/error.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace merovin {

// Why a load failed: the error's code (empty for an error without one), its kind and the user's text
// (friendlyErrorMessage).
struct LoadFailure {
    ErrorCode code;
    FailureKind kind = FailureKind::other;
    QString text;

    static LoadFailure of(std::exception_ptr error);
    bool operator==(const LoadFailure&) const = default;
};

// A holder of one value loaded once and again on reload(): loading until a load ends, then ready or failed.
// reload() cancels the load it supersedes, whose result never lands; destroying the holder cancels its load
// and its own work. Every change of state or value notifies changed(). Writes are methods of the holder that
// derives from it. UI thread.
class OneShotHolder : public QObject {
    Q_OBJECT
public:
    enum class State { loading, ready, failed };

    ~OneShotHolder() override;

    State state() const { return state_; }
    bool isLoading() const { return state_ == State::loading; }
    bool isReady() const { return state_ == State::ready; }
    const std::optional<LoadFailure>& failure() const { return failure_; }

    // Starts the load again (the first time: starts it); the value stays until the new one arrives.
    void reload();

signals:
    void changed();

protected:
    // `name` names the holder's tasks in the log.
    OneShotHolder(const QString& name, QObject* parent);

    // Starts one load in `scope` (a fresh one each time).
    virtual void startLoad(TaskScope& scope) = 0;
    // Called as reload() supersedes what the last load scope ran, before it notifies.
    virtual void loadStarting() {}
    // Ends the load under way, if any: nothing of it lands (a derived holder's destructor calls it first).
    void cancelLoad() { loads_.cancel(); }
    void landed();
    void failed(std::exception_ptr error);
    void notify() { emit changed(); }
    // The scope of the holder's own work (writes that may end with it).
    TaskScope& scope() { return scope_; }
    // The scope of the current load: work that belongs to it (a next page) ends with the next reload().
    TaskScope& loadScope() { return loads_.current(); }

private:
    QString name_;
    State state_ = State::loading;
    std::optional<LoadFailure> failure_;
    TaskScope scope_;
    RestartableScope loads_{scope_};
};

// A OneShotHolder of a value of type T, loaded by a function that returns its task.
template <typename T>
class OneShotHolderOf : public OneShotHolder {
public:
    using Load = std::function<QCoro::Task<T>()>;

    OneShotHolderOf(const QString& name, Load load, QObject* parent = nullptr)
        : OneShotHolder(name, parent), load_(std::move(load))
    {
    }
    ~OneShotHolderOf() override { cancelLoad(); }

    // The last loaded (or written) value; none before the first load lands.
    const std::optional<T>& value() const { return value_; }

    // Takes a value a write of the holder produced: ready, notifies.
    void setValue(T value)
    {
        value_ = std::move(value);
        landed();
    }

protected:
    // Forgets the value (the next load then starts from nothing); does not notify.
    void resetValue() { value_.reset(); }

private:
    struct Outcome {
        std::optional<T> value;
        std::exception_ptr error;
    };

    static QCoro::Task<Outcome> settle(Load load)
    {
        Outcome outcome;
        try {
            QCoro::Task<T> loading = load();
            T loaded = co_await std::move(loading);
            outcome.value = std::move(loaded);
        } catch (const std::exception&) {
            outcome.error = std::current_exception();
        }
        co_return outcome;
    }

    void startLoad(TaskScope& scope) final
    {
        auto run = [load = load_] { return settle(load); };
        scope.start(run, [this](Outcome outcome) {
            if (outcome.error) {
                failed(outcome.error);
                return;
            }
            setValue(std::move(*outcome.value));
        });
    }

    Load load_;
    std::optional<T> value_;
};

} // namespace merovin
