/*
 * Builds a page with two tabs over a stacked widget: a scrolling column that holds the QR panel,
 * and a form editor. Both start from the same live record, but only the panel follows later
 * changes. A change signal from the templates provider leads to a comparison of the stored form
 * with the one last shown, and a difference replaces the panel. The editor is created once and
 * keeps its edits.
 */
#include "app/screens/enroll/enroll_hub_screen.h"

#include "app/design/theme/enroll_metrics.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_tab_bar.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/enroll_texts.h"
#include "app/models/enroll_form_codec.h"
#include "app/providers/templates_provider.h"
#include "app/screens/enroll/enroll_form_editor.h"
#include "app/screens/enroll/enroll_qr_panel.h"

#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace merovin {

namespace {

// The stored form as the poster reads it: the raw value, so that any new value counts as a change.
Json formValueOf(const TemplateRecord& record)
{
    const firestore::Value* value = record.find("enrollForm");
    if (value == nullptr) {
        // A missing field gives a null Json, so adding or removing the form also counts as a
        // change.
        return nullptr;
    }
    // Text is returned undecoded, so two strings that would decode to the same form still compare
    // as different.
    if (value->isString()) {
        return value->asString();
    }
    return templateEnrollForm(record);
}

} // namespace

EnrollHubScreen::EnrollHubScreen(TemplateRecord record, EnrollHubServices services, QWidget* parent)
    : QWidget(parent), record_(std::move(record)), services_(std::move(services))
{
    setObjectName(QStringLiteral("enroll-hub"));
    const ScreenTexts t(nullptr);
    QPointer<EnrollHubScreen> self(this);
    tabs_ = new MerovinTabBar({texts::enrollTabQr(*t), texts::enrollTabForm(*t)}, {}, 0, [self](int index) {
        if (self) {
            self->showTab(index);
        }
    });
    tabs_->setObjectName(QStringLiteral("enroll-tabs"));
    if (tabs_->tabs().size() == 2) {
        tabs_->tabs()[0]->setObjectName(QStringLiteral("enroll-tab-qr"));
        tabs_->tabs()[1]->setObjectName(QStringLiteral("enroll-tab-form"));
    }
    // The tab strip scrolls inside the hosted column's style sheet, which would paint it light.
    for (QScrollArea* strip : tabs_->findChildren<QScrollArea*>()) {
        strip->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        strip->viewport()->setStyleSheet(QStringLiteral("background: transparent;"));
    }
    stack_ = new QStackedWidget();
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    qrPage_ = new QWidget();
    auto* qrColumn = new QVBoxLayout(qrPage_);
    const int margin = kEnrollMetrics.editorMargin;
    qrColumn->setContentsMargins(margin, margin, margin, margin);
    scroll->setWidget(qrPage_);
    qrPage_->setAutoFillBackground(false);
    stack_->addWidget(scroll);
    const TemplateRecord current = live();
    // Needs qrPage_ and its column layout in place, because the panel is added to that layout.
    restartPanel(current);
    editor_ = new EnrollFormEditor(current, services_);
    stack_->addWidget(editor_);

    auto* body = new QWidget();
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(QMargins());
    bodyColumn->setSpacing(0);
    bodyColumn->addWidget(tabs_);
    bodyColumn->addWidget(stack_, 1);
    MerovinPageData page;
    page.title = texts::enrollHubTitle(*t);
    page.body = body;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->addWidget(new MerovinPage(page));
    if (services_.templates != nullptr) {
        connect(services_.templates, &TemplatesProvider::changed, this, [self] {
            if (self) {
                self->followTemplates();
            }
        });
    }
}

void EnrollHubScreen::showTab(int index)
{
    // The tab strip and the stack share one index: 0 is the QR page and 1 the form, in the order
    // the pages were added.
    tabs_->setSelectedIndex(index);
    stack_->setCurrentIndex(index);
}

TemplateRecord EnrollHubScreen::live() const
{
    if (services_.templates != nullptr) {
        if (const TemplateRecord* found = templateWithId(services_.templates->templates(), templateIdOf(record_))) {
            return *found;
        }
    }
    // Without a provider, or once the id is no longer listed, the record given at construction
    // stands in.
    return record_;
}

void EnrollHubScreen::followTemplates()
{
    const TemplateRecord current = live();
    // Changes that leave the form alone keep the panel, and with it the location picked there,
    // which is held only in memory.
    if (formValueOf(current) != shownForm_) {
        restartPanel(current);
    }
}

void EnrollHubScreen::restartPanel(const TemplateRecord& record)
{
    shownForm_ = formValueOf(record);
    if (panel_ != nullptr) {
        // Deletion waits for the event loop, so a handler of the old panel that is still running
        // can finish.
        panel_->deleteLater();
    }
    panel_ = new EnrollQrPanel(record, services_);
    static_cast<QVBoxLayout*>(qrPage_->layout())->addWidget(panel_);
}

} // namespace merovin
