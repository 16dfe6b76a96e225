#include "app/screens/reader/reader_resources.h"

#include "app/screens/desktop/window_strip.h"

#include <QtGlobal>

static void initReaderResources()
{
    Q_INIT_RESOURCE(reader_icons);
}

namespace merovin {

void ensureReaderResources()
{
    static const bool done = [] {
        initReaderResources();
        ensureShellResources();
        return true;
    }();
    (void)done;
}

} // namespace merovin
