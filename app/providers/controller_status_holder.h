#pragma once

#include "app/models/controller_status.h"
#include "app/providers/one_shot_holder.h"
#include "app/providers/terminal_service_source.h"

namespace merovin {

// The live statuses of the account's door controllers, loaded on each reload() through the terminal
// service its source makes at that moment; a failed load keeps the last statuses. UI thread.
class ControllerStatusHolder : public OneShotHolderOf<ControllerStatuses> {
    Q_OBJECT
protected:
    // Made as a FinalHolder.
    explicit ControllerStatusHolder(TerminalServiceSource services, QObject* parent = nullptr);
};

} // namespace merovin
