#pragma once

#include "app/models/apple_slot_plan.h"
#include "app/providers/card_reader/card_reader_link.h"
#include "app/providers/card_reader/terminal_config_rules.h"
#include "app/providers/card_reader_context.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"
#include "platform/json/json_fwd.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

namespace merovin {

// The terminal configuration of the reader: the Apple slots and Google Smart Tap keys handed to the reader
// tool on connect from the context's account and templates, and reconfiguration once those inputs move
// (debounced; held for the read loop while it polls). Emits changed() when the detection state, the slot
// plan or the configuration issue changes while reading. UI thread only.
class CardReaderConfiguration : public QObject {
    Q_OBJECT
public:
    // What this part asks of the others.
    struct Links {
        std::function<bool()> isPolling;
        std::function<bool()> isRestarting;
        std::function<bool()> isProcessingScan;
        // Reads the reader's info from the running tool (and its emulation support).
        std::function<QCoro::Task<std::optional<Json>>()> readReaderInfo;
    };

    CardReaderConfiguration(Clock& clock, const CardReaderLink& link, Links links);

    void setContext(std::optional<CardReaderContext> context) { context_ = std::move(context); }
    const std::optional<CardReaderContext>& context() const { return context_; }

    // Configures the terminal now, in the caller's scope; true when both wallets were fully configured.
    QCoro::Task<bool> configure();
    // The same in this part's scope, awaited from the caller's.
    QCoro::Task<bool> reconfigureTerminal();
    // Configures again only when the inputs moved since the last configuration.
    QCoro::Task<bool> reconfigureInPlace();

    bool isConfiguring() const { return configuring_; }
    bool isFullyConfigured() const { return vasFullyConfigured_; }
    // After a restart of the tool: the keys must be handed again.
    void markStale() { vasFullyConfigured_ = false; }
    // A reconfiguration the read loop runs at its next turn.
    bool reconfigurePending() const { return reconfigurePending_; }
    void clearReconfigurePending() { reconfigurePending_ = false; }
    int detectionDepth() const { return detectionDepth_; }
    const AppleSlotPlan& appleSlotPlan() const { return appleSlotPlan_; }
    const std::optional<ReaderConfigIssue>& configIssue() const { return configIssue_; }

    // Stops the debounce and the watching, then ends this part's tasks.
    void dispose();

signals:
    void changed();

private slots:
    void onConfigSourceChangedSlot();

private:
    void notifyUnlessStopped();
    void beginDetection();
    void endDetection();
    AppleSlotPlan planAppleSlotsNow() const;
    void setAppleSlotPlan(const AppleSlotPlan& plan);
    void logAppleSlotPlan(const AppleSlotPlan& plan, const TemplateList& templates) const;
    void updateConfigIssue(const ReaderAccountInputs& inputs);
    void watchConfigSources();
    void unwatchConfigSources();
    void onConfigSourceChanged();
    void onConfigDebounceEnded();
    bool configSourcesMoved() const;

    Clock& clock_;
    const CardReaderLink& link_;
    Links links_;
    std::optional<CardReaderContext> context_;
    bool vasFullyConfigured_ = false;
    bool configuring_ = false;
    int detectionDepth_ = 0;
    std::optional<QString> appliedConfigFingerprint_;
    TimerHandle configDebounceTimer_;
    QPointer<QObject> watchedUser_;
    QPointer<QObject> watchedTemplates_;
    QPointer<QObject> watchedSelection_;
    bool watchingActiveSet_ = false;
    QMetaObject::Connection activeSetConnection_;
    bool reconfigurePending_ = false;
    AppleSlotPlan appleSlotPlan_;
    std::optional<ReaderConfigIssue> configIssue_;
    TaskScope scope_{this};
};

} // namespace merovin
