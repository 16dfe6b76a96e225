/*
 * Judges image files for the template screens by byte count and by shape.
 */
#include "app/models/upload_rules.h"

namespace merovin {

bool uploadTooLarge(qint64 bytes)
{
    return bytes > kMaxTemplateUploadBytes;
}

bool logoIsWideFor(const std::optional<QSize>& decoded)
{
    if (!decoded) {
        return true;
    }
    if (decoded->height() < 1) {
        return false;
    }
    // 120 by 100 is not wide, 121 by 100 is.
    return static_cast<double>(decoded->width()) / decoded->height() > 1.2;
}

} // namespace merovin
