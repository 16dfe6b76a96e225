#pragma once

#include "app/utils/friendly_error.h"
#include "platform/async/restartable_scope.h"
#include "platform/async/scope_link.h"
#include "platform/async/task_scope.h"
#include "platform/errors/error.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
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
// and its own work before any of its members go (a derived holder is made as a FinalHolder). Every change of
// state or value notifies changed(). Writes are methods of the holder that derives from it. UI thread.
class OneShotHolder : public QObject {
    Q_OBJECT
public:
    enum class State { loading, ready, failed };

    ~OneShotHolder() override;

    State state() const { return state_; }
    // A load under way; a derived holder may count its writes too.
    virtual bool isLoading() const { return state_ == State::loading; }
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
    // Ends the load under way, if any: nothing of it lands.
    void cancelLoad() { loads_.cancel(); }
    // Ends the load and the holder's own work for good: their coroutines unwind now (the final class's
    // destructor calls it, while every member still lives).
    void endWork()
    {
        loads_.cancel();
        scope_.cancel();
    }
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
    ~OneShotHolderOf() override { endWork(); }

    // The last loaded (or written) value; none before the first load lands.
    const std::optional<T>& value() const { return value_; }

protected:
    // Takes a value a write of the holder produced: ready, notifies.
    void setValue(T value)
    {
        value_ = std::move(value);
        landed();
    }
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
        } catch (...) {
            // Whatever else the load throws fails it; a cancellation ends the task (nothing lands then).
            if (isCancellation(std::current_exception())) {
                throw;
            }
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

// The class a holder derived from OneShotHolder(Of) is made as (`new FinalHolder<TeamProvider>(...)`; the
// derived holder's constructors are protected): its destructor ends the holder's load and work before the
// derived holder's members go, so no coroutine of the holder unwinds over freed members.
template <typename Holder>
class FinalHolder final : public Holder {
public:
    template <typename... Args>
    explicit FinalHolder(Args&&... args) : Holder(std::forward<Args>(args)...)
    {
        static_assert(!std::is_constructible_v<Holder, Args&&...>,
                      "a derived holder's constructors are protected: it is made as a FinalHolder");
    }
    ~FinalHolder() override { this->endWork(); }
    FinalHolder(const FinalHolder&) = delete;
    FinalHolder& operator=(const FinalHolder&) = delete;
};

} // namespace merovin
