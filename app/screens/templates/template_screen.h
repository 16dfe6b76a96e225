#pragma once

#include "app/models/template_record.h"
#include "app/screens/screen_base.h"
#include "app/screens/templates/template_hub_rules.h"
#include "app/screens/templates/template_screen_services.h"
#include "platform/async/task_scope.h"

#include <QList>
#include <QPointer>

class QHBoxLayout;
class QLabel;

namespace merovin {

// The hub of one template at /templates/:templateId: a back arrow, its icon and name over four large cards (members,
// settings, analytics, campaigns) laid out by the window width; a card goes to its location carrying both
// records unchanged, except settings, which offers the template on the web platform.
class TemplateScreen : public ScreenBase {
    Q_OBJECT
public:
    TemplateScreen(TemplateRecord record, firestore::Map passTemplate, TemplateScreenServices services,
                   QWidget* parent = nullptr);

    // The layout in use; `windowWidth` overrides the window's for tests and embedding.
    TemplateHubLayout hubLayout() const { return layout_; }
    void setWindowWidthForLayout(std::optional<int> width);

protected:
    void refresh() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildBody(bool compact);
    void placeCards();
    void loadHeaderImage(const QString& url);
    // The back arrow at the header's start while the shell has a page to go back to.
    void refreshBack();

    TemplateRecord record_;
    firestore::Map passTemplate_;
    TemplateScreenServices services_;
    std::optional<int> windowWidth_;
    TemplateHubLayout layout_;
    QPointer<QWidget> grid_;
    QPointer<QLabel> headerImage_;
    QPointer<QHBoxLayout> header_;
    QPointer<QWidget> back_;
    QList<QPointer<QWidget>> cards_;
    TaskScope scope_{this};
};

} // namespace merovin
