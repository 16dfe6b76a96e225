/*
 * Looks up libmpv's functions by name in a loaded library and gathers them in one table. resolve()
 * has resolveAll() fill the table through take(), one symbol at a time, and keeps the outcome for
 * later calls with the same library object. The result is a complete table or null.
 */
#include "platform/media/mpv_library.h"

#include <QHash>
#include <QLibrary>
#include <memory>

namespace merovin {

namespace {

// F is deduced from the field being filled, so the untyped address is cast to that field's own
// signature.
template <typename F>
bool take(QLibrary& library, const char* name, F& function)
{
    function = reinterpret_cast<F>(library.resolve(name));
    return function != nullptr;
}

std::unique_ptr<MpvLibrary> resolveAll(QLibrary& library)
{
    auto api = std::make_unique<MpvLibrary>();
    // The chain stops at the first missing symbol: without mpv_free, mpv_command and those after
    // it are not looked up, and the half-filled table is dropped.
    const bool all = take(library, "mpv_create", api->create) && take(library, "mpv_initialize", api->initialize) &&
                     take(library, "mpv_terminate_destroy", api->terminateDestroy) &&
                     take(library, "mpv_set_option_string", api->setOptionString) &&
                     take(library, "mpv_set_property_string", api->setPropertyString) &&
                     take(library, "mpv_get_property_string", api->getPropertyString) &&
                     take(library, "mpv_get_property", api->getProperty) && take(library, "mpv_free", api->free) &&
                     take(library, "mpv_command", api->command) &&
                     take(library, "mpv_observe_property", api->observeProperty) &&
                     take(library, "mpv_wait_event", api->waitEvent) &&
                     take(library, "mpv_set_wakeup_callback", api->setWakeupCallback) &&
                     take(library, "mpv_error_string", api->errorString) &&
                     take(library, "mpv_stream_cb_add_ro", api->streamCbAddRo) &&
                     take(library, "mpv_render_context_create", api->renderCreate) &&
                     take(library, "mpv_render_context_free", api->renderFree) &&
                     take(library, "mpv_render_context_render", api->render) &&
                     take(library, "mpv_render_context_update", api->renderUpdate) &&
                     take(library, "mpv_render_context_set_update_callback", api->renderSetUpdateCallback);
    return all ? std::move(api) : nullptr;
}

} // namespace

const MpvLibrary* MpvLibrary::resolve(QLibrary* library)
{
    // QLibrary::resolve would try to load the library itself, so an unloaded one is turned away
    // first.
    if (library == nullptr || !library->isLoaded()) {
        return nullptr;
    }
    // Failures are kept too: a null entry is found again and not retried. Entries are held by
    // pointer, so a table keeps its address when the hash grows.
    static QHash<QLibrary*, std::shared_ptr<MpvLibrary>> resolved;
    auto found = resolved.find(library);
    if (found == resolved.end()) {
        found = resolved.insert(library, std::shared_ptr<MpvLibrary>(resolveAll(*library)));
    }
    return found->get();
}

} // namespace merovin
