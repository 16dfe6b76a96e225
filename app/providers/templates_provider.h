#pragma once

#include "app/models/template_record.h"
#include "app/providers/account_live_list.h"

#include <QCoroTask>
#include <optional>

namespace merovin {

// The live list of the acting account's templates (newest created first), following the signed-in session:
// a change of account empties it and subscribes anew. Makes the single active template the default when
// none is stored. Lives on the UI thread for the whole run; every change emits changed().
class TemplatesProvider : public AccountLiveListOf<TemplateRecord> {
    Q_OBJECT
public:
    // `db`: the document store client (the loads fail without one).
    explicit TemplatesProvider(firestore::Firestore* db = nullptr, QObject* parent = nullptr);

    const TemplateList& templates() const { return items(); }
    bool permissionDenied() const { return errorIsPermission(); }
    bool fromCache() const { return fromCache_; }
    // The records whose status is "active", in list order.
    TemplateList activeTemplates() const;

    // Starts or joins the subscription; completes with the first list, fails with the load's error.
    QCoro::Task<> loadTemplates() { return load(); }
    // Forgets a finished load and subscribes again.
    QCoro::Task<> refreshTemplates() { return reload(); }
    // Takes a delivered list of the live query (also one a test hands in): replaces the templates, clears
    // the loading and error state and completes a pending load.
    void deliver(TemplateList records, bool fromCache) { deliverItems(std::move(records), fromCache); }

private:
    firestore::Query query(const QString& accountId) override;
    firestore::ListenOptions listenOptions() const override { return {true}; }
    std::optional<TemplateRecord> read(const firestore::DocumentSnapshot& document) override;
    void deliverItems(TemplateList records, bool fromCache) override;
    void loadStarting() override { fromCache_ = true; }
    QString accountUnavailableText(const QString& holderError) const override;
    QString setupErrorText(const std::exception& error) const override;
    void takeListenError(const firestore::FirestoreError& error) override;
    void autoSelectDefaultIfNeeded();

    bool fromCache_ = true;
};

} // namespace merovin
