#include "platform/firebase/storage/storage_error.h"

namespace merovin::storage {

StorageError::StorageError(std::string code, std::string message, int httpStatus)
    : Error({"firebase_storage", code}, "[firebase_storage/" + code + "] " + message), code_(std::move(code)),
      message_(std::move(message)), httpStatus_(httpStatus)
{
}

} // namespace merovin::storage
