#include "platform/os/linux/desktop_animation_setting.h"

#include <QFile>
#include <QLibrary>

// GIO names a member `signals`, a keyword of Qt's.
#undef signals
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include <type_traits>

namespace merovin {

namespace {

constexpr const char* kSchema = "org.gnome.desktop.interface";
constexpr const char* kKey = "enable-animations";

// What is used of GIO. GIO loads with the first setting read, so that it and what it pulls in stay out of the
// program's start; the headers keep every call's type.
struct Gio {
    decltype(&g_settings_schema_source_get_default) sourceGetDefault = nullptr;
    decltype(&g_settings_schema_source_new_from_directory) sourceNewFromDirectory = nullptr;
    decltype(&g_settings_schema_source_lookup) sourceLookup = nullptr;
    decltype(&g_settings_schema_source_unref) sourceUnref = nullptr;
    decltype(&g_settings_schema_has_key) schemaHasKey = nullptr;
    decltype(&g_settings_schema_get_key) schemaGetKey = nullptr;
    decltype(&g_settings_schema_unref) schemaUnref = nullptr;
    decltype(&g_settings_schema_key_get_value_type) keyValueType = nullptr;
    decltype(&g_settings_schema_key_unref) keyUnref = nullptr;
    decltype(&g_variant_type_equal) typeEqual = nullptr;
    decltype(&g_keyfile_settings_backend_new) keyfileBackendNew = nullptr;
    decltype(&g_settings_new_full) settingsNewFull = nullptr;
    decltype(&g_settings_get_boolean) getBoolean = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
};

// None when GIO is not installed.
const Gio* gio()
{
    static const std::optional<Gio> loaded = []() -> std::optional<Gio> {
        static QLibrary library(QStringLiteral("gio-2.0"), 0);
        if (!library.load()) {
            return std::nullopt;
        }
        Gio functions;
        bool complete = true;
        const auto bind = [&complete](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(library.resolve(name));
            complete = complete && slot != nullptr;
        };
        bind(functions.sourceGetDefault, "g_settings_schema_source_get_default");
        bind(functions.sourceNewFromDirectory, "g_settings_schema_source_new_from_directory");
        bind(functions.sourceLookup, "g_settings_schema_source_lookup");
        bind(functions.sourceUnref, "g_settings_schema_source_unref");
        bind(functions.schemaHasKey, "g_settings_schema_has_key");
        bind(functions.schemaGetKey, "g_settings_schema_get_key");
        bind(functions.schemaUnref, "g_settings_schema_unref");
        bind(functions.keyValueType, "g_settings_schema_key_get_value_type");
        bind(functions.keyUnref, "g_settings_schema_key_unref");
        bind(functions.typeEqual, "g_variant_type_equal");
        bind(functions.keyfileBackendNew, "g_keyfile_settings_backend_new");
        bind(functions.settingsNewFull, "g_settings_new_full");
        bind(functions.getBoolean, "g_settings_get_boolean");
        bind(functions.objectUnref, "g_object_unref");
        return complete ? std::optional<Gio>(functions) : std::nullopt;
    }();
    return loaded ? &*loaded : nullptr;
}

// Opening settings of a schema that is not installed, or reading a key of another type, aborts the process:
// both are checked first.
GSettings* openSettings(const Gio& g, GSettingsSchemaSource* source, GSettingsBackend* backend)
{
    if (source == nullptr) {
        return nullptr;
    }
    GSettingsSchema* schema = g.sourceLookup(source, kSchema, TRUE);
    if (schema == nullptr) {
        return nullptr;
    }
    GSettings* settings = nullptr;
    if (g.schemaHasKey(schema, kKey)) {
        GSettingsSchemaKey* key = g.schemaGetKey(schema, kKey);
        if (g.typeEqual(g.keyValueType(key), G_VARIANT_TYPE_BOOLEAN)) {
            settings = g.settingsNewFull(schema, backend, nullptr);
        }
        g.keyUnref(key);
    }
    g.schemaUnref(schema);
    return settings;
}

} // namespace

DesktopAnimationSetting::DesktopAnimationSetting()
{
    if (const Gio* g = gio()) {
        settings_ = openSettings(*g, g->sourceGetDefault(), nullptr);
    }
}

DesktopAnimationSetting::DesktopAnimationSetting(const QString& schemaDirectory, const QString& keyFile)
{
    const Gio* g = gio();
    if (g == nullptr) {
        return;
    }
    GSettingsSchemaSource* source =
        g->sourceNewFromDirectory(QFile::encodeName(schemaDirectory).constData(), nullptr, FALSE, nullptr);
    if (source == nullptr) {
        return;
    }
    GSettingsBackend* backend = g->keyfileBackendNew(QFile::encodeName(keyFile).constData(), "/", nullptr);
    settings_ = openSettings(*g, source, backend);
    g->objectUnref(backend);
    g->sourceUnref(source);
}

DesktopAnimationSetting::~DesktopAnimationSetting()
{
    if (settings_ != nullptr) {
        gio()->objectUnref(settings_);
    }
}

std::optional<bool> DesktopAnimationSetting::animationsDisabled() const
{
    if (settings_ == nullptr) {
        return std::nullopt;
    }
    return gio()->getBoolean(settings_, kKey) == FALSE;
}

} // namespace merovin
