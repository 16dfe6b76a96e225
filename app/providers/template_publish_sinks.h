#pragma once

#include "app/services/templates/template_publish_flow.h"

namespace merovin {

class GlobalTemplateProvider;
class LocationsProvider;
class TemplatesProvider;

// The publish flow's account writes through the landed holders: the account locations (none: adding one
// fails, which publishing only logs), the desk's default template, the selection and the template list.
// The holders must outlive the flow.
PublishSinks templatePublishSinks(LocationsProvider* locations, GlobalTemplateProvider* selection,
                                  TemplatesProvider* templates);

} // namespace merovin
