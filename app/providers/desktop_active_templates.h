#pragma once

#include "app/models/template_record.h"
#include "platform/async/completion.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace merovin {

class GlobalTemplateProvider;
class SavedTemplateSetNotifier;

// The main shell's keeper of the active set: turns a click into a new set, selection, stored set and (in
// turn, one save at a time, only the newest) a stored default; keeps the selection in step with the list. The
// saves run in the application's scope: one under way finishes after the keeper goes, the queue goes with it.
class DesktopActiveTemplates : public QObject {
    Q_OBJECT
public:
    struct Operations {
        std::function<TemplateList()> templates;
        std::function<QCoro::Task<>(QStringList)> save;
        std::function<QCoro::Task<>(TemplateRecord)> saveDefault;
    };

    DesktopActiveTemplates(GlobalTemplateProvider* selection, SavedTemplateSetNotifier* saved, Operations operations,
                           QObject* parent = nullptr);
    ~DesktopActiveTemplates() override;

    // The user clicked template `id`.
    void toggle(const QString& id);
    // The template list, the selection or the saved set changed.
    void sync();
    // The stored default template id changed.
    void defaultTemplateChanged(const std::optional<QString>& id);

    bool busy() const { return busy_; }
    // Completes when the default saves queued so far have run.
    QCoro::Task<> waitForSaves();

private:
    void savePrimaryInTurn(const QString& id, const TemplateRecord& record);
    QCoro::Task<> savePrimaries();

    QPointer<GlobalTemplateProvider> selection_;
    SavedTemplateSetNotifier* saved_;
    Operations operations_;
    bool busy_ = false;
    std::optional<QString> pendingPrimary_;
    std::optional<QString> savingPrimary_;
    std::deque<std::pair<QString, TemplateRecord>> queue_;
    bool running_ = false;
    std::vector<Completion<void>> idle_;
    TaskScope scope_{this};
};

} // namespace merovin
