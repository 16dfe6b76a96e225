#pragma once

namespace merovin {

class GlobalTemplateProvider;
struct PublishSinks;
class LocationsProvider;
class TemplatesProvider;

// The publish flow's account writes through the landed holders: the account locations (none: adding one
// fails, which publishing only logs), the desk's default template, the selection and the template list.
// The holders must outlive the flow.
PublishSinks templatePublishSinks(LocationsProvider* locations, GlobalTemplateProvider* selection,
                                  TemplatesProvider* templates);

} // namespace merovin
