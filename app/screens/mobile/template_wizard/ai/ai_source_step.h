#pragma once

#include "app/design/widgets/kept_rows.h"
#include "app/models/meta_connection.h"
#include "app/screens/mobile/template_wizard/ai/compact_connect_controls.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace merovin {

class MerovinText;
class MerovinTextController;
class MerovinTextField;

// The wizard's AI source page: a website address or a social source. It keeps the address, its error, the
// source being connected and whether the field took the focus; the connections come from its owner.
class AiSourceStep : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        MetaConnectionMap connections;
        bool connectionsLoading = false;
    };
    struct Actions {
        std::function<void(QString address, AiDraftSource source)> generate;
        std::function<void()> designManually;
        std::function<void()> back;
        std::function<void(AiDraftSource source)> useSource;
        // Ends when the connection attempt has; it may throw.
        std::function<QCoro::Task<>(AiDraftSource source)> connect;
        std::function<void()> choosePage;
    };

    AiSourceStep(QString initialUrl, Inputs inputs, Actions actions, QWidget* accountButton, AvatarFetch fetch,
                 QWidget* parent = nullptr);

    void update(Inputs inputs);
    std::optional<AiDraftSource> connecting() const { return connecting_; }
    MerovinTextField* field() const { return field_; }
    QString errorText() const;

private:
    void submit();
    void connectSource(AiDraftSource source);
    void buildConnections();
    void maybeFocusField();
    bool socialAvailable() const;
    QWidget* controlOf(AiDraftSource source, const MetaConnection& connection);

    Inputs inputs_;
    Actions actions_;
    AvatarFetch fetch_;
    MerovinTextController* url_;
    MerovinTextField* field_ = nullptr;
    MerovinText* error_ = nullptr;
    QVBoxLayout* connections_ = nullptr;
    KeptRows kept_;
    std::optional<AiDraftSource> connecting_;
    bool focusedOnce_ = false;
    TaskScope scope_{this};
};

} // namespace merovin
