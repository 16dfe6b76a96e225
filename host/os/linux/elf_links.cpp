/*
 * Reads from a 64-bit little-endian ELF image the names of the libraries it needs and its own
 * library search path, without loading it. elfLinksOfFile maps a file and hands the bytes to
 * elfLinks, which goes from the header to the program headers, then to the dynamic entries and
 * their string table. Every read is checked against the image size, and a failed one makes the
 * whole result nullopt. An image without dynamic entries gives empty links instead.
 */
#include "host/os/linux/elf_links.h"

#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace merovin::host {

namespace {

// Subtracting after the first test avoids an overflowing sum: in a 100-byte image an 8-byte value
// fits at offset 92, but not at 93. The copy allows offsets that are not aligned for T.
template <typename T>
std::optional<T> readAt(std::string_view image, std::uint64_t offset)
{
    if (offset > image.size() || image.size() - offset < sizeof(T)) {
        return std::nullopt;
    }
    T value;
    std::memcpy(&value, image.data() + offset, sizeof(T));
    return value;
}

// The file offset of a virtual address, through the loadable segment that holds it.
std::optional<std::uint64_t> fileOffset(const std::vector<Elf64_Phdr>& segments, std::uint64_t address)
{
    for (const Elf64_Phdr& segment : segments) {
        // Bounded by p_filesz, as memory beyond it has no bytes in the file. With p_vaddr 0x2000,
        // p_offset 0x1000 and p_filesz 0x500, address 0x2100 gives 0x1100 and 0x2500 gives
        // nothing.
        if (segment.p_type == PT_LOAD && address >= segment.p_vaddr && address - segment.p_vaddr < segment.p_filesz) {
            return segment.p_offset + (address - segment.p_vaddr);
        }
    }
    return std::nullopt;
}

std::optional<std::string> stringAt(std::string_view image, std::uint64_t table, std::uint64_t tableSize,
                                    std::uint64_t index)
{
    if (index >= tableSize || table > image.size() || image.size() - table < tableSize) {
        return std::nullopt;
    }
    const std::string_view strings = image.substr(table, tableSize);
    // The terminator must lie inside the table, so a string cut off by the table's end is refused.
    const std::size_t end = strings.find('\0', index);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(strings.substr(index, end - index));
}

// Empty parts are dropped: "a::b:" gives "a" and "b". The parts stay as written, with no variables
// expanded.
std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        if (end > start) {
            parts.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

} // namespace

std::optional<ElfLinks> elfLinks(std::string_view image)
{
    const auto header = readAt<Elf64_Ehdr>(image, 0);
    // The program header size must equal the struct's, because the loop below steps by that size.
    if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64 ||
        header->e_ident[EI_DATA] != ELFDATA2LSB || header->e_phentsize != sizeof(Elf64_Phdr)) {
        return std::nullopt;
    }
    std::vector<Elf64_Phdr> segments;
    for (std::uint16_t i = 0; i < header->e_phnum; ++i) {
        const auto segment = readAt<Elf64_Phdr>(image, header->e_phoff + std::uint64_t(i) * sizeof(Elf64_Phdr));
        if (!segment) {
            return std::nullopt;
        }
        segments.push_back(*segment);
    }
    std::vector<Elf64_Dyn> entries;
    for (const Elf64_Phdr& segment : segments) {
        if (segment.p_type != PT_DYNAMIC) {
            continue;
        }
        for (std::uint64_t at = 0; at + sizeof(Elf64_Dyn) <= segment.p_filesz; at += sizeof(Elf64_Dyn)) {
            const auto entry = readAt<Elf64_Dyn>(image, segment.p_offset + at);
            if (!entry) {
                return std::nullopt;
            }
            // DT_NULL ends the dynamic array; what follows in the segment is padding.
            if (entry->d_tag == DT_NULL) {
                break;
            }
            entries.push_back(*entry);
        }
    }
    std::optional<std::uint64_t> table;
    std::uint64_t tableSize = 0;
    // The string table is found in a pass of its own, since entries that index into it may come
    // before DT_STRTAB. Its location is a virtual address and has to be turned into a file offset.
    for (const Elf64_Dyn& entry : entries) {
        if (entry.d_tag == DT_STRTAB) {
            table = fileOffset(segments, entry.d_un.d_ptr);
        } else if (entry.d_tag == DT_STRSZ) {
            tableSize = entry.d_un.d_val;
        }
    }
    if (!table) {
        return entries.empty() ? std::optional<ElfLinks>(ElfLinks{}) : std::nullopt;
    }
    ElfLinks links;
    std::optional<std::string> runPath;
    std::optional<std::string> rPath;
    for (const Elf64_Dyn& entry : entries) {
        if (entry.d_tag != DT_NEEDED && entry.d_tag != DT_RUNPATH && entry.d_tag != DT_RPATH) {
            continue;
        }
        auto text = stringAt(image, *table, tableSize, entry.d_un.d_val);
        if (!text) {
            return std::nullopt;
        }
        if (entry.d_tag == DT_NEEDED) {
            links.needed.push_back(std::move(*text));
        } else if (entry.d_tag == DT_RUNPATH) {
            runPath = std::move(*text);
        } else {
            rPath = std::move(*text);
        }
    }
    // DT_RUNPATH wins when both are present, as the dynamic loader then ignores DT_RPATH.
    if (runPath || rPath) {
        links.runPath = splitPath(runPath ? *runPath : *rPath);
    }
    return links;
}

std::optional<ElfLinks> elfLinksOfFile(const std::string& path)
{
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return std::nullopt;
    }
    struct stat info {};
    std::optional<ElfLinks> links;
    // An empty file is skipped, as mmap refuses a length of zero.
    if (::fstat(file, &info) == 0 && info.st_size > 0) {
        const auto size = static_cast<std::size_t>(info.st_size);
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file, 0);
        if (mapped != MAP_FAILED) {
            // The links own copies of their strings, so they stay valid after the unmapping.
            links = elfLinks(std::string_view(static_cast<const char*>(mapped), size));
            ::munmap(mapped, size);
        }
    }
    ::close(file);
    return links;
}

} // namespace merovin::host
