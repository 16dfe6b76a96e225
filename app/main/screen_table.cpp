#include "app/main/screen_table.h"

#include "app/main/analytics_screens.h"
#include "app/main/desktop_screens.h"
#include "app/main/location_screens.h"
#include "app/main/member_screens.h"
#include "app/main/reader_screens.h"
#include "app/main/settings_screens.h"
#include "app/main/staff_screens.h"

namespace merovin {

RouteScreenFactory screenFactory(ScreenId screen)
{
    switch (screen) {
    case ScreenId::login:
        return loginPage;
    case ScreenId::templatePicker:
        return templatePickerPage;
    case ScreenId::onboarding:
        return onboardingPage;
    case ScreenId::settings:
        return settingsPage;
    case ScreenId::readerPassTypePriority:
        return readerPassTypePriorityPage;
    case ScreenId::desktopAccount:
        return desktopAccountPage;
    case ScreenId::activeTemplates:
        return activeTemplatesPage;
    case ScreenId::desktopCardReaderSettings:
        return cardReaderSettingsPage;
    case ScreenId::desktopLanguage:
        return languagePage;
    case ScreenId::membershipPlans:
        return membershipPlansPage;
    case ScreenId::locations:
        return locationsPage;
    case ScreenId::desktopLocations:
        return desktopLocationsPage;
    case ScreenId::employees:
        return employeesPage;
    case ScreenId::members:
        return membersPage;
    case ScreenId::desktopAnalytics:
        return desktopAnalyticsPage;
    // Not built yet.
    case ScreenId::memberDetails:
    case ScreenId::templates:
    case ScreenId::templateDetails:
    case ScreenId::companies:
    case ScreenId::companyDetail:
    case ScreenId::messagePreferences:
    case ScreenId::campaigns:
    case ScreenId::invoices:
    case ScreenId::employeeDetails:
    case ScreenId::entryLogs:
    case ScreenId::desktopEnroll:
    case ScreenId::desktopTeamMembers:
    case ScreenId::desktopLoyaltyHistory:
    case ScreenId::terminalManager:
    case ScreenId::terminalDetail:
        return {};
    }
    return {};
}

} // namespace merovin
