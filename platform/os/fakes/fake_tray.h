#pragma once

#include "platform/os/tray_facility.h"

namespace merovin {

// Keeps the menu so that tests can read its labels and trigger its entries.
class FakeTray final : public TrayFacility {
public:
    std::vector<TrayMenuEntry> entries;
    QString iconPath;
    bool initialized = false;
    bool destroyed = false;
    int popUps = 0;

    void initialize(const QString&, const QString& icon) override
    {
        initialized = true;
        iconPath = icon;
    }
    bool isAvailable() const override { return initialized && !destroyed; }
    void setContextMenu(std::vector<TrayMenuEntry> next) override { entries = std::move(next); }
    QStringList menuLabels() const override
    {
        QStringList labels;
        for (const TrayMenuEntry& entry : entries) {
            labels.append(entry.label);
        }
        return labels;
    }
    void popUpContextMenu() override { ++popUps; }
    void destroy() override { destroyed = true; }
    void trigger(int index) { entries.at(static_cast<size_t>(index)).onTriggered(); }
    void sendEvent(const QString& name) { emit trayEvent(name); }
};

} // namespace merovin
