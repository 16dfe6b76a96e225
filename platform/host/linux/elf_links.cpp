#include "platform/host/linux/elf_links.h"

#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

namespace merovin {

namespace {

// Reads `size` bytes at `offset` into `out`; false when they are not all there.
using ByteReader = std::function<bool(std::uint64_t offset, void* out, std::size_t size)>;

template <typename T>
std::optional<T> readAt(const ByteReader& read, std::uint64_t offset)
{
    T value;
    if (!read(offset, &value, sizeof(T))) {
        return std::nullopt;
    }
    return value;
}

// The file offset of a virtual address, through the loadable segment that holds it.
std::optional<std::uint64_t> fileOffset(const std::vector<Elf64_Phdr>& segments, std::uint64_t address)
{
    for (const Elf64_Phdr& segment : segments) {
        if (segment.p_type == PT_LOAD && address >= segment.p_vaddr && address - segment.p_vaddr < segment.p_filesz) {
            return segment.p_offset + (address - segment.p_vaddr);
        }
    }
    return std::nullopt;
}

// The string at `index` of the table at `table` (`tableSize` bytes), read a chunk at a time.
std::optional<std::string> stringAt(const ByteReader& read, std::uint64_t table, std::uint64_t tableSize,
                                    std::uint64_t index)
{
    constexpr std::size_t kChunk = 256;
    std::string text;
    for (std::uint64_t at = index; at < tableSize; at += kChunk) {
        char chunk[kChunk];
        const std::size_t size = std::size_t(std::min<std::uint64_t>(kChunk, tableSize - at));
        if (!read(table + at, chunk, size)) {
            return std::nullopt;
        }
        const void* end = std::memchr(chunk, '\0', size);
        if (end != nullptr) {
            text.append(chunk, static_cast<const char*>(end) - chunk);
            return text;
        }
        text.append(chunk, size);
    }
    return std::nullopt; // not ended inside the table
}

std::optional<ElfLinks> readElfLinks(const ByteReader& read)
{
    const auto header = readAt<Elf64_Ehdr>(read, 0);
    if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64 ||
        header->e_ident[EI_DATA] != ELFDATA2LSB || header->e_phentsize != sizeof(Elf64_Phdr)) {
        return std::nullopt;
    }
    std::vector<Elf64_Phdr> segments(header->e_phnum);
    if (!segments.empty() && !read(header->e_phoff, segments.data(), segments.size() * sizeof(Elf64_Phdr))) {
        return std::nullopt;
    }
    std::vector<Elf64_Dyn> entries;
    for (const Elf64_Phdr& segment : segments) {
        if (segment.p_type != PT_DYNAMIC) {
            continue;
        }
        constexpr std::uint64_t kMostDynamicBytes = 1 << 20;
        if (segment.p_filesz > kMostDynamicBytes) {
            return std::nullopt;
        }
        std::vector<Elf64_Dyn> dynamic(segment.p_filesz / sizeof(Elf64_Dyn));
        if (!dynamic.empty() && !read(segment.p_offset, dynamic.data(), dynamic.size() * sizeof(Elf64_Dyn))) {
            return std::nullopt;
        }
        for (const Elf64_Dyn& entry : dynamic) {
            if (entry.d_tag == DT_NULL) {
                break;
            }
            entries.push_back(entry);
        }
    }
    std::optional<std::uint64_t> table;
    std::uint64_t tableSize = 0;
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
        auto text = stringAt(read, *table, tableSize, entry.d_un.d_val);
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
    if (runPath || rPath) {
        links.runPath = splitSearchPath(runPath ? *runPath : *rPath);
    }
    return links;
}

} // namespace

std::vector<std::string> splitSearchPath(const std::string& path)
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

std::optional<ElfLinks> elfLinks(std::string_view image)
{
    return readElfLinks([image](std::uint64_t offset, void* out, std::size_t size) {
        if (offset > image.size() || image.size() - offset < size) {
            return false;
        }
        std::memcpy(out, image.data() + offset, size);
        return true;
    });
}

std::optional<ElfLinks> elfLinksOfFile(const std::string& path)
{
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return std::nullopt;
    }
    // Read in chunks: mapping the file and unmapping it would stall the program's other threads.
    auto links = readElfLinks([file](std::uint64_t offset, void* out, std::size_t size) {
        return ::pread(file, out, size, off_t(offset)) == ssize_t(size);
    });
    ::close(file);
    return links;
}

} // namespace merovin
