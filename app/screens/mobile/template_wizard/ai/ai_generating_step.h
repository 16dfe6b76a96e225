#pragma once

#include "app/models/meta_connection.h"
#include "app/screens/mobile/template_wizard/ai/compact_connect_controls.h"
#include "app/services/ai/ai_draft_events.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QVariantAnimation;

namespace merovin {

class MerovinText;

// The page while a draft is made: the turning mark, the heading, the account read from (a social source
// with an identity), the status line cross-fading on each change, and Cancel.
class AiGeneratingStep : public QWidget {
    Q_OBJECT
public:
    AiGeneratingStep(QStringList stages, std::optional<AiDraftProgress> progress, AiDraftSource source,
                     std::optional<MetaConnection> connection, std::function<void()> onCancel,
                     std::function<void()> onBack, QWidget* accountButton, AvatarFetch fetch,
                     QWidget* parent = nullptr);

    void update(QStringList stages, std::optional<AiDraftProgress> progress);
    QString statusText() const;
    QVariantAnimation* cycle() const { return cycle_; }

private:
    void showStatus(const QString& text);

    AiDraftSource source_;
    QVariantAnimation* cycle_;
    MerovinText* status_ = nullptr;
    MerovinText* fading_ = nullptr;
};

} // namespace merovin
