#pragma once

#include "app/models/controller_status.h"
#include "app/models/terminal_draft.h"
#include "app/providers/one_shot_holder.h"
#include "app/providers/terminal_service_source.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <vector>

namespace merovin {

// The controllers the back end has seen that no terminal claims, loaded on each reload(), and the changes
// of the registry: each runs through the terminal service its source makes at that moment and ends with
// none, or with the text of its failure (the API's own refusal text, else the failure's friendly text).
// UI thread.
class TerminalRegistryHolder : public OneShotHolderOf<std::vector<DiscoveredDevice>> {
    Q_OBJECT
public:
    QCoro::Task<std::optional<QString>> create(TerminalDraft draft);
    QCoro::Task<std::optional<QString>> update(QString terminalId, QString label, QString locationId);
    QCoro::Task<std::optional<QString>> remove(QString terminalId);

protected:
    // Made as a FinalHolder.
    explicit TerminalRegistryHolder(TerminalServiceSource services, QObject* parent = nullptr);

private:
    TerminalServiceSource services_;
};

} // namespace merovin
