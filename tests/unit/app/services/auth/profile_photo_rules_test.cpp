/*
 * The subtype follows the last extension of the file name in either letter case; HEIF counts as
 * heic, and a missing or other extension, such as gif, gives jpeg.
 */
#include "app/services/auth/profile_photo_service.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

TEST(ProfilePhotoRules, SubtypeFromTheFileName)
{
    struct Case {
        const char* file;
        const char* subtype;
    };
    for (const Case& c :
         {Case{"me.png", "png"}, Case{"ME.HEIF", "heic"}, Case{"x.heic", "heic"}, Case{"a.b.WebP", "webp"},
          Case{"photo", "jpeg"}, Case{"photo.jpg", "jpeg"}, Case{"photo.gif", "jpeg"}}) {
        EXPECT_EQ(ProfilePhotoService::imageSubtype(c.file), QString::fromLatin1(c.subtype)) << c.file;
    }
}

} // namespace
} // namespace merovin
