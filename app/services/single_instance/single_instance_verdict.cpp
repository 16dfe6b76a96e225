/*
 * Maps each verdict to a fixed text for display or logs.
 */
#include "app/services/single_instance/single_instance_lock.h"

namespace merovin::os {

const char* verdictName(SingleInstanceVerdict verdict)
{
    switch (verdict) {
    case SingleInstanceVerdict::firstInstance:
        return "firstInstance";
    case SingleInstanceVerdict::secondInstance:
        return "secondInstance";
    case SingleInstanceVerdict::unavailable:
        return "unavailable";
    }
    // Reached only by a value outside the enumerators.
    return "unavailable";
}

} // namespace merovin::os
