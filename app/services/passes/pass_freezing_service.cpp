#include "app/services/passes/pass_freezing_service.h"

#include "app/models/pass_status.h"
#include "platform/async/clock.h"

namespace merovin {

bool PassFreezingService::isPassCurrentlyFrozen(const firestore::Map& pass)
{
    const LocalZone& zone = LocalZone::current();
    return isPassFrozenOn(pass, zone.calendarDay(Clock::instance().nowMs()), zone);
}

std::optional<QDateTime> PassFreezingService::getFreezeEndDate(const firestore::Map& pass)
{
    return passFreezeEndDate(pass, LocalZone::current());
}

} // namespace merovin
