#pragma once

#include "app/main/route_pages.h"

namespace merovin {

class AppContext;
class CardReaderProvider;
struct ReaderScreenServices;

// The reader state holder of the run; null when the program has none.
CardReaderProvider* readerProviderOf(AppContext* context);
// The reader screens' services over the holders of `context`, navigating through its router.
ReaderScreenServices readerScreenServicesOf(AppContext* context);

// The pages of the card reader settings and the reader pass order screens.
QWidget* cardReaderSettingsPage(const RoutePageRequest& request);
QWidget* readerPassTypePriorityPage(const RoutePageRequest& request);

} // namespace merovin
