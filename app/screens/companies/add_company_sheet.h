#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

class QWidget;

namespace merovin {

// Asks for a new company's name; the trimmed name, or none when cancelled. "Add" stays disabled while the
// trimmed name is empty; a tap outside does not close it.
QCoro::Task<std::optional<QString>> askCompanyName(QWidget* context);

} // namespace merovin
