#pragma once

#include "app/models/pass_holder.h"
#include "app/models/scan_event.h"
#include "app/providers/entry_log_holder.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class AccountSource;
class GlobalTemplateProvider;
class LocationsProvider;
class TemplatesProvider;

// A location of the account as the entry log needs it.
struct EntryLogLocation {
    QString id;
    QString name;
    bool hasEntryDoorCamera = false;
    bool operator==(const EntryLogLocation&) const = default;
};

// What the entry log uses of the rest of the program; the root view hands in the real ones.
struct EntryLogsScreenServices {
    AccountSource* account = nullptr;
    TemplatesProvider* templates = nullptr;
    GlobalTemplateProvider* selection = nullptr;
    // The live log the screen follows; the screen takes it over. None: nothing is followed.
    std::unique_ptr<EntryLogHolder> entries;
    // The account's locations; none (All Locations only) without a locations holder.
    std::function<QList<EntryLogLocation>()> locations;
    // Whose changes ask for a refresh of the location filter; may be null.
    LocationsProvider* locationsHolder = nullptr;
    std::function<QCoro::Task<PassHolder>(QString passId, QString templateId)> memberForPass;
    std::function<void(const QString& location)> navigate;
    // The footage cell of an entry, or null for none (no entry-door camera there, or too old).
    std::function<QWidget*(const ScanEvent& event)> footageCell;
};

} // namespace merovin
