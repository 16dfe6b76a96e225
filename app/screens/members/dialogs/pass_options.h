#pragma once

#include "app/models/membership_plan.h"
#include "app/screens/members/members_screen_services.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace merovin {

// The choices of a new pass that the member dialogs share.
struct PassOptions {
    QString passType = QStringLiteral("digital"); // "digital", "physical" or "nopass"
    std::optional<QString> nfcValue;
    QString locale = QStringLiteral("hr");
    std::optional<QString> expiryPreset = QStringLiteral("oneMonth");
    QDateTime expirationDate;
    std::optional<MembershipPlan> plan;
    int initialArrivals = 0;
    bool shareViaNfc = true;
    bool shareViaMessage = false;
    // What the expiration selector last showed: its plans still loading, a plan picked there that it has not
    // reported yet, and the chosen plan's expiry reported.
    bool plansLoading = true;
    bool planPending = false;
    bool planExpiryReported = false;
};

// Whether the choices make a pass: a physical pass needs its tag; a pass with an expiry waits for the plans,
// and for a plan picked, until it and its expiry are reported. No plan keeps the preset's expiry.
bool passOptionsComplete(const PassOptions& options);

enum class PassOptionsChange { layout, sharing, value };

// How the section shows: its key prefix ("add-member", "create-pass"), whether "No Pass" is offered,
// whether it takes input, whether the reader can hand a pass over, and the template of the plans.
struct PassOptionsView {
    QString keyPrefix;
    bool offerNoPass = false;
    bool enabled = true;
    bool readerCanEmulate = false;
    std::optional<QString> templateId;
};

// Makes the row `key` showing `view`: the one shown before while its view is the same, else a new one from
// `build` (a keyed-rows screen's row()).
using PassOptionsRowMaker =
    std::function<QWidget*(const QString& key, const QStringList& view, const std::function<QWidget*()>& build)>;

// The "Pass" section, kept under the key "pass" by `row`: the pass type, for a digital pass the share pills (with an emulating
// reader) and the message language, for a physical one the card scanner, and the expiration selector, each
// each row kept while what it shows stays. Every choice is written into `options` and reported: `layout` wants the
// rows asked for again, `sharing` also the preferences stored, `value` (also every report of the
// expiration selector) only the save button checked.
QWidget* passOptionsSection(PassOptions* options, const PassOptionsView& view, const MembersScreenServices& services,
                            std::function<void(PassOptionsChange)> changed, const PassOptionsRowMaker& row);

// The expiry a preset gives from now: a week, one, three or six calendar months or a year on at 00:00;
// none for a plan key or the custom date (the selector reports those).
std::optional<QDateTime> passPresetExpiry(const std::optional<QString>& preset, const MembersScreenServices& services);

// Whether the reader hands passes over by tag emulation: connected through the reader tool, with
// emulation reported.
bool readerCanEmulate(const MembersScreenServices& services);

// The stored share choices (absent: NFC on, message off); the defaults when the store fails.
QCoro::Task<std::pair<bool, bool>> loadShareChoices(std::shared_ptr<Preferences> preferences);
// Stores both choices, NFC first; failures are ignored.
QCoro::Task<> saveShareChoices(std::shared_ptr<Preferences> preferences, bool viaNfc, bool viaMessage);

} // namespace merovin
