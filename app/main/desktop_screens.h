#pragma once

#include "app/screens/templates/template_screen_services.h"

namespace merovin {

class AppContext;
class MainShell;

// What the template screens use, from the holders of `context`, its router and the signed-in user; the
// shell's active templates when `shell` has made them.
TemplateScreenServices templateScreenServices(AppContext& context, MainShell* shell);

// Puts the screens of the program in place of their route stand-ins (again on every call).
void registerDesktopScreens();

} // namespace merovin
