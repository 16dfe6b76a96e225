#pragma once

#include <QString>
#include <optional>

struct _GSettings;

namespace merovin {

// The desktop's enable-animations setting (org.gnome.desktop.interface), read in-process through GSettings:
// the same store and answer as `gsettings get`, without a process.
class DesktopAnimationSetting {
public:
    // The installed schemas and the desktop's own settings store.
    DesktopAnimationSetting();
    // The schemas compiled in `schemaDirectory`, with the values kept in the key file `keyFile`.
    DesktopAnimationSetting(const QString& schemaDirectory, const QString& keyFile);
    ~DesktopAnimationSetting();
    DesktopAnimationSetting(const DesktopAnimationSetting&) = delete;
    DesktopAnimationSetting& operator=(const DesktopAnimationSetting&) = delete;

    // Whether the desktop asks for no animations; none when the schema or its boolean key is not installed.
    std::optional<bool> animationsDisabled() const;

private:
    _GSettings* settings_ = nullptr;
};

} // namespace merovin
