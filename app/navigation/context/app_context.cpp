/*
 * Keeps an ordered list of named slots and makes the object of a slot the first time it is asked
 * for. The typed getters all go through holder(), so calling one may create that object and
 * whatever its factory looks up. Slots with an initializer are filled from the sign-in holder,
 * once when made and again on its change signal. Widgets reach the context through a property set
 * on the root.
 */
#include "app/navigation/context/app_context.h"

#include "app/navigation/hooks/reader_hook.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/membership_plans_provider.h"
#include "app/providers/network_state_provider.h"
#include "app/providers/templates_provider.h"

#include <QVariant>
#include <QWidget>

namespace merovin {

namespace {

constexpr const char* kContextProperty = "merovinAppContext";

} // namespace

AppContext::AppContext(QObject* parent) : QObject(parent)
{
}

AppContext::~AppContext()
{
    // Holders go in the reverse of their order, so that none outlives one it reads.
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
        // Holders owned elsewhere (the root view's language holder) are left to their owner.
        if (it->instance && it->instance->parent() == nullptr) {
            // The instance is a QPointer, null once its object has been deleted elsewhere, so
            // nothing is deleted twice.
            delete it->instance.data();
        }
    }
}

void AppContext::declare(const QString& name, Factory create, Initializer initialize)
{
    // Names are not checked for duplicates: lookups stop at the first match, so a second slot of
    // the same name is not reached.
    slots_.push_back({name, std::move(create), std::move(initialize), nullptr});
}

QStringList AppContext::declaredNames() const
{
    QStringList names;
    for (const Slot& slot : slots_) {
        names.append(slot.name);
    }
    return names;
}

AppContext::Slot* AppContext::find(const QString& name)
{
    for (Slot& slot : slots_) {
        if (slot.name == name) {
            return &slot;
        }
    }
    return nullptr;
}

bool AppContext::exists(const QString& name) const
{
    for (const Slot& slot : slots_) {
        if (slot.name == name) {
            return !slot.instance.isNull();
        }
    }
    return false;
}

QObject* AppContext::holder(const QString& name)
{
    Slot* slot = find(name);
    if (slot == nullptr) {
        return nullptr;
    }
    if (slot->instance) {
        return slot->instance;
    }
    // A factory that gives null leaves the slot empty, and the next call tries again.
    QObject* made = slot->create ? slot->create(*this) : nullptr;
    // The factory may have looked up other holders: find the slot again.
    slot = find(name);
    // Stored before initialising, so that signIn() or the initializer, on asking for this name,
    // gets this object and does not make a second one.
    slot->instance = made;
    if (made != nullptr && slot->initialize) {
        SignInState* user = signIn();
        if (user != nullptr) {
            // Connected once for the whole context. One connection per holder would rerun every
            // initializer several times for each change.
            if (!userBound_) {
                userBound_ = true;
                connect(user, &SignInState::changed, this, &AppContext::reinitializeBoundHolders);
            }
            slot->initialize(made, *user);
        }
    }
    return made;
}

void AppContext::reinitializeBoundHolders()
{
    SignInState* user = signIn();
    if (user == nullptr) {
        return;
    }
    for (Slot& slot : slots_) {
        // Slots not made yet are skipped; holder() initialises them from the current user when
        // they are made.
        if (slot.instance && slot.initialize) {
            slot.initialize(slot.instance, *user);
        }
    }
}

NetworkProvider* AppContext::network()
{
    return holderAs<NetworkProvider>(QStringLiteral("NetworkProvider"));
}

ReaderHook* AppContext::reader()
{
    return holderAs<ReaderHook>(QStringLiteral("CardReaderProvider"));
}

SignInState* AppContext::signIn()
{
    return holderAs<SignInState>(QStringLiteral("UserDataProvider"));
}

TemplatesProvider* AppContext::templates()
{
    return holderAs<TemplatesProvider>(QStringLiteral("TemplatesProvider"));
}

MembershipPlansProvider* AppContext::membershipPlans()
{
    return holderAs<MembershipPlansProvider>(QStringLiteral("MembershipPlansProvider"));
}

GlobalTemplateProvider* AppContext::templateSelection()
{
    return holderAs<GlobalTemplateProvider>(QStringLiteral("GlobalTemplateProvider"));
}

void AppContext::attach(QWidget* root)
{
    // Stored as QObject*, the type that of() takes out of the variant again.
    root->setProperty(kContextProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

AppContext* AppContext::of(const QWidget* widget)
{
    // The nearest widget with the property wins. The walk follows parentWidget(), so a dialog
    // finds the context through its parent.
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant value = w->property(kContextProperty);
        if (value.isValid()) {
            return qobject_cast<AppContext*>(value.value<QObject*>());
        }
    }
    return nullptr;
}

} // namespace merovin
