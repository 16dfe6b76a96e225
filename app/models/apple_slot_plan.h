#pragma once

#include "app/models/template_record.h"

#include <QStringList>

namespace merovin {

// Which two templates hold the reader's Apple VAS slots (slot 1 first) and which did not fit.
struct AppleSlotPlan {
    static constexpr int kSlotCount = 2;

    QStringList slotIds; // "slots" is taken by Qt
    QStringList skipped;

    bool operator==(const AppleSlotPlan& other) const { return slotIds == other.slotIds && skipped == other.skipped; }
    bool operator!=(const AppleSlotPlan& other) const { return !(*this == other); }
};

size_t qHash(const AppleSlotPlan& plan, size_t seed = 0);

// The templates sorted by the priority ids followed by the reader order; the first two ids take the slots.
AppleSlotPlan planAppleSlots(const QStringList& priorityIds, const QStringList& readerOrder,
                             const TemplateList& templates);

} // namespace merovin
