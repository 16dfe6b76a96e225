#pragma once

#include "app/screens/desktop/hosted_page.h"

namespace merovin {

// The loyalty history at /history on the desktop: the history list as a hosted page under its title.
class DesktopLoyaltyHistoryScreen : public HostedPage {
    Q_OBJECT
public:
    DesktopLoyaltyHistoryScreen(const QString& title, QWidget* hosted, QWidget* parent = nullptr);
};

} // namespace merovin
