#include "platform/os/fakes/fake_display_query.h"

namespace merovin {

DisplayInfo FakeDisplayQuery::primaryDisplay() const
{
    if (failure_) {
        throw DisplayQueryError(*failure_);
    }
    return info_;
}

} // namespace merovin
