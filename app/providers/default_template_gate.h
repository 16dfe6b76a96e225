#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>

namespace merovin {

class GlobalTemplateProvider;

enum class DefaultTemplateOutcome { alreadySelected, selected, noDefault, vanished };

// Whether the account still holds the template `id`.
using TemplateExists = std::function<QCoro::Task<bool>(QString id)>;

// Makes sure the desk works on a template: a selection already made stays (with `keepSelection`); else the
// stored default is selected when `stillExists` finds it. A default the account no longer holds is removed
// from the preferences (the caller decides where to go). Failures pass to the caller.
QCoro::Task<DefaultTemplateOutcome> selectDefaultTemplate(QPointer<GlobalTemplateProvider> selection,
                                                          TemplateExists stillExists, bool keepSelection);

} // namespace merovin
