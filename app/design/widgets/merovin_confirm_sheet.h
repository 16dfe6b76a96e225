#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

#include "app/design/widgets/merovin_icon.h"

namespace merovin {

struct MerovinConfirmOptions {
    std::optional<QColor> confirmColor; // none: the filled accent
    QString confirmKey;
    QWidget* details = nullptr;
};

using MerovinConfirmAction = std::function<QCoro::Task<bool>()>;

// Asks before a consequential action. Confirming runs the action with the buttons disabled: true closes
// the sheet and answers true; false or a failure keeps it open and reports the generic failure.
// Cancelling or dismissing answers false. The action runs in the task scope of the caller (an action that
// must outlive it runs its work in the application's scope).
QCoro::Task<bool> showConfirmSheet(QWidget* context, QString confirmLabel, MerovinIcon icon, QString message,
                                   MerovinConfirmAction onConfirm, QString title, MerovinConfirmOptions options = {});

} // namespace merovin
