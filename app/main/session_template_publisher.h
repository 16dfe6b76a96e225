#pragma once

#include <QString>
#include <memory>

namespace merovin {

class AppContext;
class TemplatePublisher;

// The template publisher of the signed-in session: it publishes with the session's access and right to create
// templates, into the account's locations, selection and templates; `logPrefix` names the editor in the log.
std::shared_ptr<TemplatePublisher> sessionTemplatePublisher(AppContext& context, QString logPrefix);

} // namespace merovin
