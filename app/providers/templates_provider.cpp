/*
 * Keeps the live template list: query() picks whose templates are listened to, read() turns a
 * document into a record, and deliverItems() takes each new list or takeListenError() its failure.
 * A delivered list with exactly one active template also starts a check that may store it as the
 * default. That check runs in the application's scope, apart from this object.
 */
#include "app/providers/templates_provider.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/auth_texts.h"
#include "app/l10n/texts/error_texts.h"
#include "app/l10n/texts/template_texts.h"
#include "app/log/log_categories.h"
#include "app/providers/account_source.h"
#include "app/services/templates/default_template_service.h"
#include "app/utils/friendly_error.h"
#include "platform/async/task_scope.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/firestore_error.h"

namespace merovin {

namespace {

QString loadErrorText(const std::exception& error)
{
    return texts::errorLoadingTemplatesWithError(*ScreenTexts(nullptr), friendlyErrorMessage(error));
}

// Stores `only` as the default template unless a valid default is stored for `owner`.
QCoro::Task<> selectOnlyActiveTemplate(TemplateRecord only, std::optional<QString> owner)
{
    // The stored choice is asked for first, so a valid default is never replaced; the write
    // happens only when the answer is no.
    QCoro::Task<bool> checking = DefaultTemplateService::hasSelectedDefaultTemplate(owner);
    const bool hasDefault = co_await std::move(checking);
    if (!hasDefault) {
        co_await DefaultTemplateService::setDefaultTemplate(only);
        qCDebug(lcTemplates).noquote() << "TemplatesProvider: made the only active template the default:"
                                       << templateText(only, "name").value_or(templateIdOf(only).value_or(QString()));
    }
}

} // namespace

TemplatesProvider::TemplatesProvider(firestore::Firestore* db, QObject* parent)
    : AccountLiveListOf<TemplateRecord>({"TemplatesProvider", true}, db, parent)
{
}

TemplateList TemplatesProvider::activeTemplates() const
{
    TemplateList active;
    for (const TemplateRecord& record : items_) {
        // A record without a status text compares unequal to "active" and is left out.
        if (templateText(record, "status") == QStringLiteral("active")) {
            active.push_back(record);
        }
    }
    return active;
}

QString TemplatesProvider::accountUnavailableText(const QString& holderError) const
{
    return holderError.isEmpty() ? texts::errorAccountNotLoaded(*ScreenTexts(nullptr))
                                 : texts::errorLoadingUserData(*ScreenTexts(nullptr), holderError);
}

firestore::Query TemplatesProvider::query(const QString& accountId)
{
    // The account source's templates scope wins over the id handed in, which is used only when
    // there is no scope.
    const QString account = this->account()->templatesScopeId().value_or(accountId);
    qCDebug(lcTemplates).noquote() << "TemplatesProvider: loading templates of" << account;
    return db().collection("templates").where("userId", "==", account.toStdString()).orderBy("created", true);
}

QString TemplatesProvider::setupErrorText(const std::exception& error) const
{
    return loadErrorText(error);
}

std::optional<TemplateRecord> TemplatesProvider::read(const firestore::DocumentSnapshot& document)
{
    TemplateRecord record = document.data();
    // The id belongs to the document's name and not to its data, so it is put into the record
    // here, after the copy.
    record.set("id", document.id());
    qCDebug(lcTemplates).noquote() << "TemplatesProvider: template" << QString::fromStdString(document.id())
                                   << templateText(record, "title").value_or(QStringLiteral("N/A"));
    return record;
}

void TemplatesProvider::deliverItems(TemplateList records, bool fromCache)
{
    // The order matters: activeTemplates() reads items_, so the new records must be in place
    // before the default is looked for, and delivered() comes last, when fromCache_ already
    // matches the list.
    items_ = std::move(records);
    autoSelectDefaultIfNeeded();
    fromCache_ = fromCache;
    delivered();
}

void TemplatesProvider::takeListenError(const firestore::FirestoreError& error)
{
    const FailureKind kind = failureKind(error);
    // A refused read is set with the permission flag, which the other two kinds of failure leave
    // at its default.
    if (kind == FailureKind::permissionDenied) {
        setError(texts::templatesPermissionDenied(*ScreenTexts(nullptr)), true);
    } else if (kind == FailureKind::unreachable) {
        setError(texts::authNetworkError(*ScreenTexts(nullptr)));
    } else {
        setError(loadErrorText(error));
    }
}

void TemplatesProvider::autoSelectDefaultIfNeeded()
{
    TemplateList active = activeTemplates();
    // None or several active templates leave the choice open: one active among five records is
    // taken, two active ones are not.
    if (active.size() != 1) {
        return;
    }
    const std::optional<QString> scope = account() ? account()->templatesScopeId() : std::nullopt;
    // The templates scope is the owner when there is one, else the signed-in user; without an
    // account source the owner stays empty.
    const std::optional<QString> owner = scope || !account() ? scope : account()->signedInUserId();
    // A stored setting: it finishes also when the list goes.
    TaskScope::application().start(
        [only = std::move(active.front()), owner] { return selectOnlyActiveTemplate(only, owner); });
}

} // namespace merovin
