/*
 * Lets a coroutine run without a waiter: a wrapper coroutine takes the task and label by value,
 * awaits the task and logs whatever it throws.
 */
#include "app/utils/detached_task.h"

#include "app/utils/exception_text.h"

#include <QDebug>

namespace merovin {

namespace {

QCoro::Task<> ownTask(QCoro::Task<> task, QString what)
{
    try {
        co_await std::move(task);
    } catch (...) {
        qDebug().noquote() << what << exceptionText(std::current_exception());
    }
}

} // namespace

void runDetached(QCoro::Task<> task, QString what)
{
    ownTask(std::move(task), std::move(what));
}

} // namespace merovin
