#pragma once

#include <memory>

#include "app/l10n/app_localizations_fwd.h"

class QWidget;

namespace merovin {

// The catalogue of the widget's localisation scope, else of the current application locale. Declares the
// catalogue only: read it through the area accessors, `texts::membersTitle(*texts)`.
class ScreenTexts {
public:
    explicit ScreenTexts(const QWidget* widget);
    ~ScreenTexts();
    ScreenTexts(const ScreenTexts&) = delete;
    ScreenTexts& operator=(const ScreenTexts&) = delete;

    const AppLocalizations* operator->() const { return scoped_ ? scoped_ : owned_.get(); }
    const AppLocalizations& operator*() const { return *operator->(); }

private:
    const AppLocalizations* scoped_;
    std::unique_ptr<const AppLocalizations> owned_;
};

} // namespace merovin
