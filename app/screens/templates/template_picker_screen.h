#pragma once

#include "app/models/template_record.h"
#include "app/screens/templates/template_screen_services.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace merovin {

class MerovinButton;

// The page at /template-picker, outside the shell: the user picks the desk's default template and its
// active set as cards; Continue stores them, selects the template and goes to /members.
class TemplatePickerScreen : public QWidget {
    Q_OBJECT
public:
    explicit TemplatePickerScreen(TemplateScreenServices services, QWidget* parent = nullptr);

    const QStringList& selection() const { return selection_; }
    bool saving() const { return saving_; }

private:
    void rebuild();
    QWidget* buildBody();
    QWidget* buildTemplateArea();
    QWidget* buildCard(const TemplateRecord& record, const TemplateTypes& types);
    void tap(const QString& id);
    QCoro::Task<> saveTemplateAndContinue();
    QCoro::Task<> openDesktopDesigner();

    TemplateScreenServices services_;
    std::optional<TemplateRecord> chosen_;
    QStringList selection_;
    bool saving_ = false;
    bool permissionRetried_ = false;
    bool rebuilding_ = false;
    QVBoxLayout* layout_;
    QPointer<QWidget> page_;
    TaskScope scope_{this};
};

} // namespace merovin
