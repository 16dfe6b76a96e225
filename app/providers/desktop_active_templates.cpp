#include "app/providers/desktop_active_templates.h"

#include "app/log/log_categories.h"
#include "app/models/active_template_rules.h"
#include "app/providers/global_template_provider.h"
#include "app/services/templates/template_notifiers.h"
#include "app/utils/exception_text.h"
#include "platform/async/completion.h"
#include "platform/async/detach.h"

#include <QDebug>
#include <deque>

namespace merovin {

struct DesktopActiveTemplates::Chain {
    std::deque<std::pair<QString, TemplateRecord>> queue;
    bool running = false;
    bool alive = true;
    std::vector<Completion<void>> idle;
};

namespace {

// Clears a flag when it goes out of scope, also when the scope is left by an exception.
struct BusyScope {
    bool& flag;
    explicit BusyScope(bool& f) : flag(f) { flag = true; }
    ~BusyScope() { flag = false; }
};

} // namespace

DesktopActiveTemplates::DesktopActiveTemplates(GlobalTemplateProvider* selection, SavedTemplateSetNotifier* saved,
                                               Operations operations, QObject* parent)
    : QObject(parent), selection_(selection), saved_(saved), operations_(std::move(operations)),
      chain_(std::make_shared<Chain>())
{
}

DesktopActiveTemplates::~DesktopActiveTemplates()
{
    chain_->alive = false;
}

void DesktopActiveTemplates::toggle(const QString& id)
{
    if (!selection_) {
        return;
    }
    const TemplateList templates = operations_.templates();
    const QStringList current = selection_->selectedTemplateIds();
    const QStringList next = toggledTemplateSet(current, id, templateTypesById(templates));
    const TemplateRecord* primary = templateWithId(templates, next.first());
    if (!primary) {
        return;
    }
    const TemplateRecord record = *primary;
    {
        BusyScope busy(busy_);
        selection_->setActiveTemplates(next, record);
        detach(operations_.save(next), this);
    }
    if (current.isEmpty() || current.first() != next.first()) {
        savePrimaryInTurn(next.first(), record);
    }
}

void DesktopActiveTemplates::savePrimaryInTurn(const QString& id, const TemplateRecord& record)
{
    pendingPrimary_ = id;
    chain_->queue.emplace_back(id, record);
    if (chain_->running) {
        return;
    }
    auto run = [](DesktopActiveTemplates* self, std::shared_ptr<Chain> chain) -> QCoro::Task<> {
        chain->running = true;
        while (chain->alive && !chain->queue.empty()) {
            auto [id, record] = chain->queue.front();
            chain->queue.pop_front();
            if (self->pendingPrimary_ != id) {
                continue; // a newer toggle overtook this save
            }
            self->savingPrimary_ = id;
            try {
                co_await self->operations_.saveDefault(record);
            } catch (...) {
                qCDebug(lcTemplates).noquote() << "DesktopActiveTemplates: could not save the default template:"
                                               << exceptionText(std::current_exception());
            }
            if (chain->alive) {
                self->savingPrimary_.reset();
            }
        }
        chain->running = false;
        for (Completion<void>& waiter : chain->idle) {
            waiter.complete();
        }
        chain->idle.clear();
    };
    detach(run(this, chain_), this);
}

QCoro::Task<> DesktopActiveTemplates::waitForSaves()
{
    if (!chain_->running) {
        co_return;
    }
    const Completion<void> idle;
    chain_->idle.push_back(idle);
    co_await idle.wait();
}

void DesktopActiveTemplates::sync()
{
    if (busy_ || !selection_) {
        return;
    }
    const TemplateList templates = operations_.templates();
    const auto selected = selection_->selectedTemplateId();
    if (const TemplateRecord* record = templateWithId(templates, selected)) {
        selection_->refreshSelectedData(*record);
    }
    selection_->setSelectedTemplateIds(
        effectiveActiveTemplateIds(selected, saved_ ? saved_->value() : QStringList(), templateTypesById(templates)));
}

void DesktopActiveTemplates::defaultTemplateChanged(const std::optional<QString>& id)
{
    if (!id || !selection_ || selection_->selectedTemplateId() == id) {
        return;
    }
    if (savingPrimary_ == id && pendingPrimary_ != id) {
        return; // the echo of a save that a newer toggle has overtaken
    }
    const TemplateList templates = operations_.templates();
    if (const TemplateRecord* record = templateWithId(templates, id)) {
        selection_->selectTemplate(*id, *record);
    }
}

} // namespace merovin
