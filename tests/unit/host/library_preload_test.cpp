// The host's read-ahead of a library's dependencies, and the ELF reader it walks them with.
#ifdef __linux__

#include "host/library_preload.h"
#include "platform/host/linux/elf_links.h"
#include "tests/support/test_paths.h"

#include <QFile>
#include <algorithm>
#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace merovin;
using namespace merovin::host;

namespace {

// Gives the full path of a file in the build's binary folder, whether or not it exists.
std::string built(const char* name)
{
    return (merovin::test::binDirectory() + QLatin1Char('/') + QLatin1String(name)).toStdString();
}

bool isLoaded(const char* name)
{
    // RTLD_NOLOAD gives a handle for a library that is already in the process and loads nothing
    // itself. Such a handle still raises the reference count, so it is closed again.
    void* handle = ::dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr) {
        ::dlclose(handle);
    }
    return handle != nullptr;
}

} // namespace

TEST(ElfLinks, ReadsTheNeededLibrariesAndTheRunPathOfABuiltLibrary)
{
    const auto links = elfLinksOfFile(built("libmerovin_platform_sqlite.so"));
    ASSERT_TRUE(links.has_value());
    EXPECT_NE(std::find(links->needed.begin(), links->needed.end(), "libsqlite3.so.0"), links->needed.end());
    EXPECT_NE(std::find(links->needed.begin(), links->needed.end(), "libQt6Core.so.6"), links->needed.end());

    const auto program = elfLinksOfFile(built("merovin"));
    ASSERT_TRUE(program.has_value());
    ASSERT_FALSE(program->runPath.empty());
    // The reader hands `$ORIGIN` back as it is written in the file, without replacing it by a
    // folder.
    EXPECT_EQ(program->runPath.front(), "$ORIGIN");
    // An ELF run path is one string with colons between the folders, so a colon left in an entry
    // would mean it was not split.
    for (const std::string& folder : program->runPath) {
        EXPECT_EQ(folder.find(':'), std::string::npos) << folder;
    }
}

TEST(ElfLinks, AnswersNothingForWhatIsNotAWholeElfImage)
{
    QFile file(QString::fromStdString(built("libmerovin_platform_sqlite.so")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray image = file.readAll();
    QByteArray wrongClass = image;
    wrongClass[4] = 1; // ELFCLASS32
    QByteArray farHeaders = image;
    // In a little-endian 64-bit image these eight bytes hold the offset of the program headers.
    // With 0xff lowest and 0x7f highest the offset is close to the largest signed value, so a
    // bounds check that adds to it must not wrap.
    farHeaders[0x20] = char(0xff); // program headers past the end
    farHeaders[0x27] = char(0x7f);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"text", "not an ELF file at all"},
        {"cut after the header", image.left(64)},
        {"cut inside the segments", image.left(4096)},
        {"32-bit", wrongClass},
        {"headers past the end", farHeaders},
    };
    // A 64-bit ELF header is exactly 64 bytes long, so the first cut keeps a whole header with
    // nothing behind it.
    for (const auto& c : cases) {
        // The size is passed along because the images contain zero bytes, where a plain C string
        // would end.
        EXPECT_FALSE(elfLinks(std::string_view(c.bytes.constData(), std::size_t(c.bytes.size()))).has_value())
            << c.name;
    }
    EXPECT_FALSE(elfLinksOfFile(built("no-such-library.so")).has_value());
}

TEST(LibraryPreload, LoadsTheDependenciesButNotTheLibraryItself)
{
    // Were it loaded already, finding it after the preload would prove nothing.
    ASSERT_FALSE(isLoaded("libqpdf.so.29")) << "the test needs a dependency the test program does not load";
    LibraryPreload preload = preloadLibraryDependencies("libmerovin_platform_qpdf.so");
    // The checks below hold once the preload has finished, so it is awaited first.
    preload.wait();
    EXPECT_TRUE(isLoaded("libqpdf.so.29"));
    EXPECT_FALSE(isLoaded("libmerovin_platform_qpdf.so"));
}

TEST(LibraryPreload, AMissingLibraryLoadsNothingAndEnds)
{
    LibraryPreload preload = preloadLibraryDependencies("data/no-such-library.so");
    preload.wait();
    // There is nothing more to compare: the test passes when wait() returns.
    SUCCEED();
}

#endif
