#include "platform/os/linux/desktop_animation_setting.h"

#include <QFile>

// GIO names a member `signals`, a keyword of Qt's.
#undef signals
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

namespace merovin {

namespace {

constexpr const char* kSchema = "org.gnome.desktop.interface";
constexpr const char* kKey = "enable-animations";

// Opening settings of a schema that is not installed, or reading a key of another type, aborts the process:
// both are checked first.
GSettings* openSettings(GSettingsSchemaSource* source, GSettingsBackend* backend)
{
    if (source == nullptr) {
        return nullptr;
    }
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, kSchema, TRUE);
    if (schema == nullptr) {
        return nullptr;
    }
    GSettings* settings = nullptr;
    if (g_settings_schema_has_key(schema, kKey)) {
        GSettingsSchemaKey* key = g_settings_schema_get_key(schema, kKey);
        if (g_variant_type_equal(g_settings_schema_key_get_value_type(key), G_VARIANT_TYPE_BOOLEAN)) {
            settings = g_settings_new_full(schema, backend, nullptr);
        }
        g_settings_schema_key_unref(key);
    }
    g_settings_schema_unref(schema);
    return settings;
}

} // namespace

DesktopAnimationSetting::DesktopAnimationSetting()
    : settings_(openSettings(g_settings_schema_source_get_default(), nullptr))
{
}

DesktopAnimationSetting::DesktopAnimationSetting(const QString& schemaDirectory, const QString& keyFile)
{
    GSettingsSchemaSource* source = g_settings_schema_source_new_from_directory(
        QFile::encodeName(schemaDirectory).constData(), nullptr, FALSE, nullptr);
    if (source == nullptr) {
        return;
    }
    GSettingsBackend* backend = g_keyfile_settings_backend_new(QFile::encodeName(keyFile).constData(), "/", nullptr);
    settings_ = openSettings(source, backend);
    g_object_unref(backend);
    g_settings_schema_source_unref(source);
}

DesktopAnimationSetting::~DesktopAnimationSetting()
{
    if (settings_ != nullptr) {
        g_object_unref(settings_);
    }
}

std::optional<bool> DesktopAnimationSetting::animationsDisabled() const
{
    if (settings_ == nullptr) {
        return std::nullopt;
    }
    return g_settings_get_boolean(settings_, kKey) == FALSE;
}

} // namespace merovin
