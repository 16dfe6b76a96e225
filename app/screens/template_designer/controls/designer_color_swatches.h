#pragma once

#include "app/screens/template_designer/controls/designer_wrap_row.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <functional>

namespace merovin {

// The 14 palette swatches and the custom one; a palette tap reports its colour, the custom swatch opens the
// colour dialog and reports what it closes with.
class DesignerColorSwatches : public DesignerWrapRow {
public:
    DesignerColorSwatches(const QString& current, std::function<void(QString)> onColor, QWidget* parent = nullptr);
    // Marks the swatch of the colour now chosen.
    void setCurrent(const QString& current);

private:
    QCoro::Task<> pickCustom();

    QString current_;
    std::function<void(QString)> onColor_;
    TaskScope scope_{this};
};

} // namespace merovin
