/*
 * Checks which shared libraries come in with the app library, by parsing ELF files rather than
 * loading them. neededLibraries lists the direct needs of one file, loadedWith follows them
 * through the program's own libraries, and the test looks for unwanted Qt modules in the result. A
 * library that cannot be read fails the test and counts as needing nothing.
 */
#include "tests/support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstddef>
#include <cstring>
#include <elf.h>
#include <gtest/gtest.h>

namespace {

// The libraries an ELF shared object names as needed (its DT_NEEDED entries), read from its dynamic section.
QStringList neededLibraries(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    const QByteArray image = file.readAll();
    Elf64_Ehdr header{};
    // The size is checked first, so that the magic and class bytes are there to read. The Elf64
    // structures below fit 64-bit files only.
    if (image.size() < qsizetype(sizeof header) || std::memcmp(image.constData(), ELFMAG, SELFMAG) != 0 ||
        image[EI_CLASS] != ELFCLASS64) {
        ADD_FAILURE() << path.toStdString() << " is no 64-bit ELF file";
        return {};
    }
    std::memcpy(&header, image.constData(), sizeof header);
    // Copies section header `index`: with e_shoff 1000 and 64-byte entries, number 3 starts at
    // 1192. One out of range comes back zeroed, so its type is SHT_NULL and the loop skips it.
    const auto section = [&](std::size_t index) {
        Elf64_Shdr entry{};
        const std::size_t at = header.e_shoff + index * header.e_shentsize;
        if (index < header.e_shnum && at + sizeof entry <= std::size_t(image.size())) {
            std::memcpy(&entry, image.constData() + at, sizeof entry);
        }
        return entry;
    };
    QStringList needed;
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr dynamic = section(i);
        if (dynamic.sh_type != SHT_DYNAMIC) {
            continue;
        }
        const Elf64_Shdr strings = section(dynamic.sh_link);
        if (strings.sh_offset + strings.sh_size > std::size_t(image.size()) ||
            dynamic.sh_offset + dynamic.sh_size > std::size_t(image.size())) {
            ADD_FAILURE() << path.toStdString() << " has a truncated dynamic section";
            return {};
        }
        for (std::size_t at = dynamic.sh_offset; at + sizeof(Elf64_Dyn) <= dynamic.sh_offset + dynamic.sh_size;
             at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry{};
            std::memcpy(&entry, image.constData() + at, sizeof entry);
            // For DT_NEEDED, d_val is an offset into the string table that sh_link named, where
            // the library's name runs to its NUL.
            if (entry.d_tag == DT_NEEDED && entry.d_un.d_val < strings.sh_size) {
                needed.append(QString::fromLatin1(image.constData() + strings.sh_offset + entry.d_un.d_val));
            }
        }
    }
    return needed;
}

// What loading `library` loads: the libraries it needs, and those the program's own libraries among them (beside the
// executable in `bin`) need in turn.
QStringList loadedWith(const QString& library, const QDir& bin)
{
    QStringList loaded;
    QStringList pending = neededLibraries(library);
    while (!pending.isEmpty()) {
        const QString name = pending.takeFirst();
        // Libraries can share a need; skipping names already seen also keeps the loop finite.
        if (loaded.contains(name)) {
            continue;
        }
        loaded.append(name);
        // Qt and system libraries are listed but not opened, so what they need in turn does not
        // show up.
        if (name.startsWith(QLatin1String("libmerovin_"))) {
            pending += neededLibraries(bin.filePath(name));
        }
    }
    return loaded;
}

// Printing and the OpenGL video come from libraries loaded on first use, so start-up does not load their Qt modules.
TEST(AppLibrary, StartsWithoutQtsPrintPdfAndOpenGlModules)
{
    const QDir bin(merovin::test::binDirectory());
    const QStringList loaded = loadedWith(bin.filePath(QStringLiteral("data/libapp.so")), bin);
    // These two must be there, else an empty or partial list would pass the checks below.
    ASSERT_TRUE(loaded.contains(QStringLiteral("libQt6Widgets.so.6"))) << loaded.join(' ').toStdString();
    ASSERT_TRUE(loaded.contains(QStringLiteral("libmerovin_platform_media.so"))) << loaded.join(' ').toStdString();
    for (const char* module : {"libQt6PrintSupport.so", "libQt6Pdf.so", "libQt6OpenGL.so", "libQt6OpenGLWidgets.so"}) {
        for (const QString& name : loaded) {
            // The prefix leaves the version open: libQt6OpenGL.so matches libQt6OpenGL.so.6 but
            // not libQt6OpenGLWidgets.so.6, hence the separate entries.
            EXPECT_FALSE(name.startsWith(QLatin1String(module))) << name.toStdString() << " is loaded with it";
        }
    }
}

} // namespace
