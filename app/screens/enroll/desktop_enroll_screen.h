#pragma once

#include "app/screens/enroll/enroll_hub_services.h"
#include "app/screens/screen_base.h"

namespace merovin {

class EnrollHubScreen;

// The page of /enroll: the sign-up hub of the active template (a fresh one per template id), else an
// empty state asking to select a template.
class DesktopEnrollScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit DesktopEnrollScreen(EnrollHubServices services, QWidget* parent = nullptr);

    EnrollHubScreen* hub() const;

protected:
    void refresh() override;

private:
    std::optional<TemplateRecord> activeTemplate() const;

    EnrollHubServices services_;
    QWidget* shown_ = nullptr;
};

} // namespace merovin
