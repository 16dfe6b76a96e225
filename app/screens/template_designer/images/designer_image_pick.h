#pragma once

#include "app/screens/template_designer/images/designer_image_services.h"

#include <memory>

class QWidget;

namespace merovin {

class FilePicker;

// The open-file dialog for one image (bmp, gif, jpeg, jpg, png); a file over the upload limit is not read.
// None when cancelled, unreadable or empty.
QCoro::Task<std::optional<DesignerPickedImage>> pickDesignerImage(std::shared_ptr<FilePicker> picker, QWidget* parent,
                                                                  QString title);

} // namespace merovin
