/*
 * Holds typed pointers to the libmpv functions, so that the player calls the library through one
 * table. A non-null result of resolve() has each pointer set, so callers need no null checks of
 * their own.
 */
#pragma once

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/stream_cb.h>

class QLibrary;

namespace merovin {

// The libmpv functions the player uses, resolved from the loaded library (never linked).
struct MpvLibrary {
    // decltype only reads the signature from libmpv's header and makes no reference to the symbol
    // itself, so the linker has nothing to find.
    decltype(&mpv_create) create = nullptr;
    decltype(&mpv_initialize) initialize = nullptr;
    decltype(&mpv_terminate_destroy) terminateDestroy = nullptr;
    decltype(&mpv_set_option_string) setOptionString = nullptr;
    decltype(&mpv_set_property_string) setPropertyString = nullptr;
    decltype(&mpv_get_property_string) getPropertyString = nullptr;
    decltype(&mpv_get_property) getProperty = nullptr;
    // Releases the strings that getPropertyString returns; those of errorString are static and
    // must not be passed here.
    decltype(&mpv_free) free = nullptr;
    decltype(&mpv_command) command = nullptr;
    decltype(&mpv_observe_property) observeProperty = nullptr;
    decltype(&mpv_wait_event) waitEvent = nullptr;
    decltype(&mpv_set_wakeup_callback) setWakeupCallback = nullptr;
    decltype(&mpv_error_string) errorString = nullptr;
    decltype(&mpv_stream_cb_add_ro) streamCbAddRo = nullptr;
    decltype(&mpv_render_context_create) renderCreate = nullptr;
    decltype(&mpv_render_context_free) renderFree = nullptr;
    decltype(&mpv_render_context_render) render = nullptr;
    decltype(&mpv_render_context_update) renderUpdate = nullptr;
    decltype(&mpv_render_context_set_update_callback) renderSetUpdateCallback = nullptr;

    // Every function of `library` (loaded), or null when one is missing.
    static const MpvLibrary* resolve(QLibrary* library);
};

} // namespace merovin
