#pragma once

#include "app/main/route_pages.h"
#include "app/screens/templates/template_screen_services.h"

namespace merovin {

class AppContext;
class MainShell;

// What the template screens use, from the holders of `context`, its router and the signed-in user; the
// shell's active templates when `shell` has made them.
TemplateScreenServices templateScreenServices(AppContext& context, MainShell* shell);

// The pages of the sign-in screen, the template picker, the active templates, the language choice and the plans.
QWidget* loginPage(const RoutePageRequest& request);
QWidget* templatePickerPage(const RoutePageRequest& request);
QWidget* activeTemplatesPage(const RoutePageRequest& request);
QWidget* languagePage(const RoutePageRequest& request);
QWidget* membershipPlansPage(const RoutePageRequest& request);
// The template list, a template's hub (from the "template" and "passTemplate" extras) and its sections.
QWidget* templatesPage(const RoutePageRequest& request);
QWidget* templatePage(const RoutePageRequest& request);
QWidget* templateSectionPage(const RoutePageRequest& request);

} // namespace merovin
