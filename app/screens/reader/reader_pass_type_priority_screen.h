#pragma once

#include "app/models/template_record.h"
#include "app/screens/reader/reader_screen_services.h"
#include "app/screens/screen_base.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QStringList>

namespace merovin {

// The reader pass order page (/settings/reader-pass-type-priority): the account's templates in the order
// that, after the active ones, decides which two hold the reader's Apple Wallet slots. Rows are dragged by
// their handle (not for an employee, nor for a role that may not change the settings); Save stores the order
// and sets the reader up again, with a toast either way. The working order is read once, when the page opens; unsaved moves go with the page.
class ReaderPassTypePriorityScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit ReaderPassTypePriorityScreen(ReaderScreenServices services, QWidget* parent = nullptr);

    const TemplateList& workingOrder() const { return working_; }
    bool changed() const { return changed_; }
    bool saving() const { return saving_; }
    bool mayEdit() const { return !services_.employee() && services_.settingsEditable(); }
    // Moves the row at `from` to index `to` of the result; nothing unless mayEdit().
    void reorder(int from, int to);
    QCoro::Task<> save();

private:
    void ensureInitialized();
    void refresh() override;
    QWidget* buildPage();
    QWidget* buildList();

    ReaderScreenServices services_;
    TemplateList working_;
    bool initialized_ = false;
    bool saving_ = false;
    bool changed_ = false;
    TaskScope scope_{this};
};

} // namespace merovin
