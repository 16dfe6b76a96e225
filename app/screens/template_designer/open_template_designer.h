#pragma once

#include "app/screens/template_designer/template_designer_screen.h"

#include <QCoroTask>
#include <optional>

namespace merovin {

// Opens the designer over the context's window; answers the created template's id when it closes, or none.
QCoro::Task<std::optional<QString>> openTemplateDesignerPage(QWidget* context, DesignerScreenInputs inputs);

} // namespace merovin
