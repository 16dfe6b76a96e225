/*
 * Holds the fixed table of entry platforms and finds a platform by visit event type, which is how
 * the entry log tells platform visits from reader scans.
 */
#include "app/models/entry_platform.h"

namespace merovin {

const std::vector<EntryPlatform>& EntryPlatform::all()
{
    // Built on the first call and constant afterwards, so the pointers ofEventType returns into it
    // stay valid after the call.
    static const std::vector<EntryPlatform> platforms = {
        {QStringLiteral("multisport"), QStringLiteral("multisport_visit"), QStringLiteral("MultiSport"),
         QStringLiteral(":/platforms/multisport.svg")},
        {QStringLiteral("passsport"), QStringLiteral("passsport_visit"), QStringLiteral("PassSport"),
         QStringLiteral(":/platforms/passsport.svg")},
    };
    return platforms;
}

const EntryPlatform* EntryPlatform::ofEventType(const QString& eventType)
{
    for (const EntryPlatform& platform : all()) {
        if (platform.visitEventType == eventType) {
            return &platform;
        }
    }
    return nullptr;
}

const EntryPlatform* EntryPlatform::of(const ScanEvent& event)
{
    return ofEventType(event.eventType);
}

QStringList EntryPlatform::eventTypes()
{
    QStringList types;
    for (const EntryPlatform& platform : all()) {
        types << platform.visitEventType;
    }
    return types;
}

} // namespace merovin
