#pragma once

#include "app/design/theme/merovin_fonts.h"
#include "app/screens/screen_base.h"
#include "app/screens/templates/template_screen_services.h"
#include "platform/async/task_scope.h"

namespace merovin {

// The settings page at /settings/active-templates: every template of the account as a card; a click adds
// it to the active set or removes it (one type per set, the first is the default).
class ActiveTemplatesScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit ActiveTemplatesScreen(TemplateScreenServices services, QWidget* parent = nullptr);

    const QString& query() const { return query_; }

protected:
    void refresh() override;

private:
    // The page's body for the templates as they are; `showActions` false when the page shows no actions.
    QWidget* body(bool& showActions);
    QWidget* listRow();
    QWidget* textRow(const QString& key, const QString& text, MerovinFontRole role, QRgb colour);
    bool mayCreate() const;
    void createTemplate();
    void toggle(const QString& id);

    TemplateScreenServices services_;
    QString query_;
    TaskScope scope_{this};
};

} // namespace merovin
