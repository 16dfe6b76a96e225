#pragma once

#include <QCoroTask>
#include <functional>

namespace merovin {

class Clock;
class SingleInstanceFacility;
class SingleInstanceMutex;

enum class HandOffOutcome { exitProcess, firstInstance };

// A second start asks the running instance to come to the front (5 s for the registration check and 5 s
// for the focus request). When that fails it waits up to 10 s for the lock: once free it goes on as the
// first instance, else it leaves. Every line goes to the running instance's start-up log.
QCoro::Task<HandOffOutcome> handOffToRunningInstance(SingleInstanceFacility& facility, SingleInstanceMutex& mutex,
                                                     Clock& clock, std::function<void(const QString&)> append,
                                                     qint64 pid);

} // namespace merovin
