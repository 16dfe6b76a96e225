#pragma once

#include "app/screens/templates/template_screen_services.h"
#include "platform/async/task_scope.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace merovin {

// The settings page at /settings/active-templates: every template of the account as a card; a click adds
// it to the active set or removes it (one type per set, the first is the default).
class ActiveTemplatesScreen : public QWidget {
    Q_OBJECT
public:
    explicit ActiveTemplatesScreen(TemplateScreenServices services, QWidget* parent = nullptr);

    const QString& query() const { return query_; }

private:
    void rebuild();
    QWidget* buildBody(bool& showActions);
    QWidget* buildList();
    void refreshList();
    void toggle(const QString& id);

    TemplateScreenServices services_;
    QString query_;
    QVBoxLayout* layout_;
    QPointer<QWidget> page_;
    QPointer<QWidget> listHost_;
    bool rebuilding_ = false;
    TaskScope scope_{this};
};

} // namespace merovin
