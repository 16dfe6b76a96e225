#pragma once

#include "app/widgets/loyalty/stamp_image_fetch.h"

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <QCoroTask>
#include <QWidget>
#include <memory>
#include <optional>

namespace merovin {

class LoyaltyPassChanges;

// Opens the compact stamp sheet for the changes' pass and sends its changes through them; answers the updated
// pass when a stamp or claim request succeeded while it was open, else none.
QCoro::Task<std::optional<firestore::Map>>
showCompactStampSheet(QWidget* context, std::shared_ptr<LoyaltyPassChanges> changes, StampImageFetch fetchImage = {});

// Opens the compact points sheet for the changes' pass; answers the pass with its new balance after a change,
// else none.
QCoro::Task<std::optional<firestore::Map>> showCompactPointsSheet(QWidget* context,
                                                                  std::shared_ptr<LoyaltyPassChanges> changes);

} // namespace merovin
