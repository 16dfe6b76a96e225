#include "host/font_config_preload.h"

#include <QFontDatabase>
#include <QThreadPool>

namespace merovin::host {

void preloadFontConfiguration()
{
    // Listing the families reads fontconfig's configuration and fills the toolkit's font list, both under
    // the toolkit's own lock, so the UI thread's first text finds them ready. The application waits for the
    // global pool's work before it goes, so the worker never outlives the toolkit.
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
}

} // namespace merovin::host
