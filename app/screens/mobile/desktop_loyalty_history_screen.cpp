/*
 * Passes its title and hosted widget on to HostedPage and adds no behaviour.
 */
#include "app/screens/mobile/desktop_loyalty_history_screen.h"

namespace merovin {

DesktopLoyaltyHistoryScreen::DesktopLoyaltyHistoryScreen(const QString& title, QWidget* hosted, QWidget* parent)
    : HostedPage(title, hosted, false, parent)
{
}

} // namespace merovin
