#pragma once

#include "platform/prefs/preferences.h"

#include <QCoroTask>
#include <memory>

namespace merovin {

// The process-wide preferences store: the user's file in the application's config folder, opened on
// first use, or the store a test installed.
class PreferencesStore {
public:
    // The store, opening it on the first call; fails with PreferencesError when it cannot be opened.
    static QCoro::Task<std::shared_ptr<Preferences>> open();
    static std::shared_ptr<Preferences> openNow();

    // Installs `store` as the process-wide store; nullptr goes back to the file.
    static void setInstance(std::shared_ptr<Preferences> store);

    // "<config folder>/preferences.json".
    static QString defaultFilePath();
};

} // namespace merovin
