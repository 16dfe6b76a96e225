#pragma once

#include "app/design/widgets/sheet_base.h"
#include "app/models/template_record.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class CardReaderProvider;
class Clock;
class KestruneCliBridge;
class MerovinButton;
class MerovinText;
class Preferences;

// What the tag emulation works with; absent ones take the application's.
struct TagEmulationServices {
    QPointer<CardReaderProvider> reader;
    KestruneCliBridge* bridge = nullptr; // none: the reader's bridge
    Clock* clock = nullptr;              // none: the process-wide clock
    std::function<std::optional<TemplateRecord>()> selectedTemplate;
    std::function<std::optional<QString>()> accountDomain;
    QString defaultHost;                      // empty: defaultPassHost()
    std::shared_ptr<Preferences> preferences; // none: the process-wide store
};

struct TagEmulationSession;

// The sheet that hands one pass's link to a phone: stops the read loop, puts the reader into tag emulation
// with the link, polls until a phone read it (or Finish), then brings the reader back and resumes reading.
// Errors stay on the sheet until Finish. The reader is restored also when the sheet goes some other way.
class TagEmulationDialog : public SheetBase {
    Q_OBJECT
public:
    TagEmulationDialog(QString passId, TagEmulationServices services, QWidget* parent = nullptr);
    ~TagEmulationDialog() override;

    // Opens the sheet over `context`: true when a phone read the link, false otherwise.
    static QCoro::Task<bool> show(QWidget* context, QString passId, TagEmulationServices services = {});

    // The link written to the tag.
    QString passUrl() const;
    bool initializing() const;
    bool emulating() const;
    bool done() const;
    bool finishing() const;
    std::optional<QString> errorText() const;
    void finish();

    // Shows the session's state (called by the session).
    void refreshView();

private:
    void refresh() override;

    std::shared_ptr<TagEmulationSession> session_;
};

} // namespace merovin
