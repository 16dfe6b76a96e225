#pragma once

#include "app/services/loyalty/stamp_service.h"
#include "app/widgets/loyalty/stamp_image_fetch.h"

#include <QCoroTask>
#include <QWidget>
#include <optional>

namespace merovin {

// Opens the compact stamp sheet for the pass and sends its changes as the account; answers the updated pass
// when a stamp or claim request succeeded while it was open, else none.
QCoro::Task<std::optional<firestore::Map>> showCompactStampSheet(QWidget* context, StampAccount account,
                                                                 std::optional<QString> locationId, firestore::Map pass,
                                                                 firestore::Map design, firestore::Map templateRecord,
                                                                 StampImageFetch fetchImage = {});

// Opens the compact points sheet for the pass; answers the pass with its new balance after a change, else none.
QCoro::Task<std::optional<firestore::Map>> showCompactPointsSheet(QWidget* context, StampAccount account,
                                                                  firestore::Map pass, firestore::Map templateRecord);

} // namespace merovin
