#pragma once

#include "app/models/template_record.h"
#include "app/screens/screen_base.h"
#include "app/screens/templates/template_screen_services.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QStringList>
#include <optional>

namespace merovin {

class MerovinButton;

// The page at /template-picker, outside the shell: the user picks the desk's default template and its
// active set as cards; Continue stores them, selects the template and goes to /members.
class TemplatePickerScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit TemplatePickerScreen(TemplateScreenServices services, QWidget* parent = nullptr);

    const QStringList& selection() const { return selection_; }
    bool saving() const { return saving_; }

protected:
    void refresh() override;

private:
    QWidget* body();
    QWidget* templateArea();
    QWidget* grid();
    QWidget* loadingView(const QString& text);
    void tap(const QString& id);
    QCoro::Task<> saveTemplateAndContinue();
    QCoro::Task<> openDesktopDesigner();

    TemplateScreenServices services_;
    std::optional<TemplateRecord> chosen_;
    QStringList selection_;
    bool saving_ = false;
    bool permissionRetried_ = false;
    TaskScope scope_{this};
};

} // namespace merovin
