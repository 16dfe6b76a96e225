#pragma once

namespace merovin {

class AppContext;
class CardReaderProvider;
struct ReaderScreenServices;

// The reader state holder of the run; null when the program has none.
CardReaderProvider* readerProviderOf(AppContext* context);
// The reader screens' services over the holders of `context`, navigating through its router.
ReaderScreenServices readerScreenServicesOf(AppContext* context);

// Puts the card reader settings and the reader pass order screens on their routes.
void registerReaderScreens();

} // namespace merovin
