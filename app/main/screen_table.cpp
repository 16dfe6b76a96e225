/*
 * Picks the function that builds the page of a given screen. Nothing is built here: the caller
 * gets a factory and calls it with a route request when the page is needed. The table keeps no
 * state, so the same id gives the same builder at each call.
 */
#include "app/main/screen_table.h"

#include "app/main/activity_screens.h"
#include "app/main/analytics_screens.h"
#include "app/main/campaign_screens.h"
#include "app/main/company_screens.h"
#include "app/main/desktop_screens.h"
#include "app/main/enroll_screens.h"
#include "app/main/history_screens.h"
#include "app/main/invoice_screens.h"
#include "app/main/location_screens.h"
#include "app/main/member_screens.h"
#include "app/main/reader_screens.h"
#include "app/main/settings_screens.h"
#include "app/main/staff_screens.h"
#include "app/main/team_screens.h"
#include "app/main/terminal_screens.h"

namespace merovin {

RouteScreenFactory screenFactory(ScreenId screen)
{
    // The switch has no default label on purpose of the check it enables: with one, the compiler
    // could no longer point out an enumerator that has no case.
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
    // The id and the builder need not share a name: this one, the language page and the template
    // details page map to builders named differently, so search by case and not by name.
    case ScreenId::desktopCardReaderSettings:
        return cardReaderSettingsPage;
    case ScreenId::desktopLanguage:
        return languagePage;
    case ScreenId::membershipPlans:
        return membershipPlansPage;
    case ScreenId::locations:
        return locationsPage;
    // A separate page from the one for locations above; the two ids must keep their own builders.
    case ScreenId::desktopLocations:
        return desktopLocationsPage;
    case ScreenId::employees:
        return employeesPage;
    case ScreenId::employeeDetails:
        return employeeDetailsPage;
    case ScreenId::entryLogs:
        return entryLogsPage;
    case ScreenId::members:
        return membersPage;
    case ScreenId::messagePreferences:
        return messagePreferencesPage;
    case ScreenId::terminalManager:
        return terminalManagerPage;
    case ScreenId::terminalDetail:
        return terminalDetailPage;
    case ScreenId::desktopEnroll:
        return desktopEnrollPage;
    case ScreenId::campaigns:
        return campaignsPage;
    case ScreenId::companies:
        return companiesPage;
    case ScreenId::companyDetail:
        return companyDetailPage;
    case ScreenId::desktopAnalytics:
        return desktopAnalyticsPage;
    case ScreenId::desktopTeamMembers:
        return desktopTeamMembersPage;
    case ScreenId::memberDetails:
        return memberDetailsPage;
    case ScreenId::invoices:
        return invoicesPage;
    case ScreenId::desktopLoyaltyHistory:
        return desktopLoyaltyHistoryPage;
    case ScreenId::templates:
        return templatesPage;
    case ScreenId::templateDetails:
        return templatePage;
    case ScreenId::templateSection:
        return templateSectionPage;
    }
    // Reached only by a value that matches no case, such as an integer cast to the enum. The
    // caller has to test for an empty factory before calling it.
    return {};
}

} // namespace merovin
