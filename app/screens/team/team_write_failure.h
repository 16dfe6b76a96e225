#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

namespace merovin {

// None when the team write went through, else its failure's text for the sheet's banner.
QCoro::Task<std::optional<QString>> teamWriteFailure(QCoro::Task<> write);

} // namespace merovin
