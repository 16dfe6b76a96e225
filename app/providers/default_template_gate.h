#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

namespace merovin {

namespace firestore {
class Firestore;
}

class GlobalTemplateProvider;

enum class DefaultTemplateOutcome { alreadySelected, selected, noDefault, vanished };

// Whether the account still holds the template `id`.
using TemplateExists = std::function<QCoro::Task<bool>(QString id)>;

// Whether the templates of `scope` hold `id`, found by its document id; an older document found only
// by its `id` field counts too. With no scope or no store every id counts as held.
TemplateExists templateInAccount(firestore::Firestore* db, std::optional<QString> scope);

// Makes sure the desk works on a template: a selection already made stays (with `keepSelection`); else the
// stored default is selected when `stillExists` finds it. A default the account no longer holds is removed
// from the preferences (the caller decides where to go). Failures pass to the caller.
QCoro::Task<DefaultTemplateOutcome> selectDefaultTemplate(QPointer<GlobalTemplateProvider> selection,
                                                          TemplateExists stillExists, bool keepSelection);

} // namespace merovin
