#pragma once

#include "app/design/widgets/kept_rows.h"
#include "app/models/meta_connection.h"

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace merovin {

class MerovinText;
class MerovinTextController;

// Where the AI reads the business from: a website address (normalised before it is used) or a connected
// social source. Keeps only the typed address, its error and the source being connected; the rest arrives
// through update(). Its connection rows are kept by key, so an update keeps the keyboard focus.
class DesignerAiSourcePanel : public QWidget {
public:
    struct Inputs {
        MetaConnectionMap connections;
        bool connectionsLoading = false;
        std::optional<AiDraftSource> awaitingSource;
    };
    struct Actions {
        std::function<void(QString address, AiDraftSource source)> generate;
        std::function<void()> designManually;
        std::function<void()> back;
        std::function<QCoro::Task<>(AiDraftSource source)> connect;
        std::function<void(AiDraftSource source)> useSource;
        std::function<void()> choosePage;
        std::function<void()> checkAgain;
    };

    DesignerAiSourcePanel(QString initialUrl, Inputs inputs, Actions actions, QWidget* parent = nullptr);

    void update(Inputs inputs);
    std::optional<AiDraftSource> connecting() const { return connecting_; }

private:
    void submit();
    void connectSource(AiDraftSource source);
    void buildConnections();
    QWidget* controlOf(AiDraftSource source, const MetaConnection& connection);

    Inputs inputs_;
    Actions actions_;
    MerovinTextController* url_;
    MerovinText* error_;
    QVBoxLayout* connections_;
    KeptRows kept_;
    std::optional<AiDraftSource> connecting_;
    QWidget* field_ = nullptr;
};

} // namespace merovin
