#include "platform/firebase/storage/storage_error.h"

namespace merovin::storage {

StorageError::StorageError(std::string code, std::string message, int httpStatus)
    : std::runtime_error("[firebase_storage/" + code + "] " + message), code_(std::move(code)),
      message_(std::move(message)), httpStatus_(httpStatus)
{
}

} // namespace merovin::storage
