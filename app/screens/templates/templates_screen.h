#pragma once

#include "app/models/template_record.h"
#include "app/screens/screen_base.h"
#include "app/screens/templates/template_screen_services.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"

namespace merovin {

class MerovinImageTile;

// The page at /templates: every template of the acting account as a card that adds it to this desk's active
// set or takes it out, the default one badged; each card's edit button opens the template's hub, and the
// header creates a template in the designer. A permission refusal is retried once, 500 ms later.
class TemplatesScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit TemplatesScreen(TemplateScreenServices services, Clock& clock = Clock::instance(),
                             QWidget* parent = nullptr);

    bool retryPending() const { return retryPending_; }

protected:
    void refresh() override;

private:
    struct CardView {
        QString id;
        TemplateRecord record;
        QString title;
        QString subtitle;
        std::optional<QString> badge;
        QString imageUrl;
        bool selected = false;
        bool dimmed = false;

        bool operator==(const CardView&) const = default;
    };

    QWidget* templateArea();
    QWidget* buildGrid(const std::vector<CardView>& cards);
    QWidget* buildCard(const CardView& card);
    QWidget* loadingView(const QString& key, const QString& text);
    void scheduleRetry();
    QCoro::Task<> retryAfterRefusal();
    void createTemplate();
    void openHub(const TemplateRecord& record);

    TemplateScreenServices services_;
    Clock& clock_;
    bool retryPending_ = false;
    TaskScope scope_{this};
};

} // namespace merovin
