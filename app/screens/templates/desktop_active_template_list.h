#pragma once

#include "app/models/template_record.h"
#include "app/screens/templates/template_screen_services.h"

#include <QStringList>
#include <QWidget>
#include <functional>

namespace merovin {

// The URL of a template's icon image (icon.preview, else logo.preview of its pass design); "" when there is
// none or the design cannot be read.
QString desktopTemplateIconUrl(const TemplateRecord* record);

// A click on a template: through the shell's keeper when there is one, else directly on the selection,
// the stored set and (when the default changes) the stored default.
void toggleDesktopActiveTemplate(const TemplateScreenServices& services, const QString& id);

// Opens the designer when the person may create templates, else explains that they may not; answers the
// id of a created template, or none.
QCoro::Task<std::optional<QString>> openDesktopTemplateDesigner(QWidget* context, TemplateScreenServices services);

// The grid of template cards: selected when in the set, dimmed when of another type than the set, the
// DEFAULT badge on the first of a set of two or more. Cards are keyed "active-template-" and the id.
class DesktopActiveTemplateList : public QWidget {
    Q_OBJECT
public:
    DesktopActiveTemplateList(const TemplateList& shown, const QStringList& activeIds,
                              std::function<void(const QString&)> action, const TemplateList& all,
                              QWidget* parent = nullptr);
};

} // namespace merovin
