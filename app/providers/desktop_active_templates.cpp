/*
 * Keeps the selection, the saved active set and the stored default template in step. toggle()
 * changes the selection at once and saves the set; a changed first id also joins queue_, which
 * savePrimaries() works off one save at a time. pendingPrimary_ names the newest wish and
 * savingPrimary_ the save in progress, and comparing them lets outdated saves and their echoes be
 * dropped. busy_ keeps sync() out while toggle() is applying its own change.
 */
#include "app/providers/desktop_active_templates.h"

#include "app/log/log_categories.h"
#include "app/models/active_template_rules.h"
#include "app/providers/global_template_provider.h"
#include "app/services/templates/template_notifiers.h"
#include "app/utils/exception_text.h"

#include <QDebug>

namespace merovin {

namespace {

// Clears a flag when it goes out of scope, also when the scope is left by an exception.
struct BusyScope {
    bool& flag;
    // Scopes on the same flag must not be nested: the inner one would clear it while the outer is
    // still running.
    explicit BusyScope(bool& f) : flag(f) { flag = true; }
    ~BusyScope() { flag = false; }
};

} // namespace

DesktopActiveTemplates::DesktopActiveTemplates(GlobalTemplateProvider* selection, SavedTemplateSetNotifier* saved,
                                               Operations operations, QObject* parent)
    : QObject(parent), selection_(selection), saved_(saved), operations_(std::move(operations))
{
}

DesktopActiveTemplates::~DesktopActiveTemplates()
{
    // Whoever waits for the saves is told now: the rest of the queue goes with the keeper.
    for (Completion<void>& waiter : std::exchange(idle_, {})) {
        waiter.complete();
    }
}

void DesktopActiveTemplates::toggle(const QString& id)
{
    if (!selection_) {
        return;
    }
    const TemplateList templates = operations_.templates();
    const QStringList current = selection_->selectedTemplateIds();
    // The first id of the result is the primary, so toggledTemplateSet must not return an empty
    // list.
    const QStringList next = toggledTemplateSet(current, id, templateTypesById(templates));
    const TemplateRecord* primary = templateWithId(templates, next.first());
    if (!primary) {
        return;
    }
    const TemplateRecord record = *primary;
    {
        // Setting the selection or starting the save may lead back into sync(), which would
        // recompute the set halfway through this change.
        BusyScope busy(busy_);
        selection_->setActiveTemplates(next, record);
        TaskScope::application().start([save = operations_.save, next] { return save(next); });
    }
    if (current.isEmpty() || current.first() != next.first()) {
        savePrimaryInTurn(next.first(), record);
    }
}

void DesktopActiveTemplates::savePrimaryInTurn(const QString& id, const TemplateRecord& record)
{
    pendingPrimary_ = id;
    queue_.emplace_back(id, record);
    // A run in progress finds the new entry in the queue by itself; a second run would let two
    // saves overlap.
    if (!running_) {
        scope_.start([this] { return savePrimaries(); });
    }
}

QCoro::Task<> DesktopActiveTemplates::savePrimaries()
{
    running_ = true;
    while (!queue_.empty()) {
        const QString id = queue_.front().first;
        const TemplateRecord record = queue_.front().second;
        queue_.pop_front();
        // If B and then C are toggled while A is being saved, the queue holds B and C and the
        // newest wish is C, so B is skipped and C is saved.
        if (pendingPrimary_ != id) {
            continue; // a newer toggle overtook this save
        }
        savingPrimary_ = id;
        try {
            // The lambda captures copies and not this, so the save handed to the application's
            // scope needs nothing from this object.
            auto save = [saveDefault = operations_.saveDefault, record] { return saveDefault(record); };
            QCoro::Task<> saving = TaskScope::application().run(std::move(save));
            co_await std::move(saving);
        } catch (const std::exception&) {
            qCDebug(lcTemplates).noquote() << "DesktopActiveTemplates: could not save the default template:"
                                           << exceptionText(std::current_exception());
        }
        savingPrimary_.reset();
    }
    running_ = false;
    // running_ is already false and the list already emptied, so a waiter that resumes here and
    // waits again neither blocks on this run nor changes the list being walked.
    for (Completion<void>& waiter : std::exchange(idle_, {})) {
        waiter.complete();
    }
}

QCoro::Task<> DesktopActiveTemplates::waitForSaves()
{
    if (!running_) {
        co_return;
    }
    // The copy in idle_ and this one share their state, so completing the copy wakes this wait.
    const Completion<void> idle;
    idle_.push_back(idle);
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
    // While A is being saved and B has been toggled, a notice for A would switch the selection
    // back from B.
    if (savingPrimary_ == id && pendingPrimary_ != id) {
        return; // the echo of a save that a newer toggle has overtaken
    }
    const TemplateList templates = operations_.templates();
    if (const TemplateRecord* record = templateWithId(templates, id)) {
        selection_->selectTemplate(*id, *record);
    }
}

} // namespace merovin
