#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace merovin {

// What a shared object names for the loader: the libraries it needs, in order, and its run path.
struct ElfLinks {
    std::vector<std::string> needed;
    std::vector<std::string> runPath; // DT_RUNPATH, else DT_RPATH, split at ':'; $ORIGIN not expanded
};

// The folders of a search path ("a:b"), empty ones left out.
std::vector<std::string> splitSearchPath(const std::string& path);

// The links of a 64-bit little-endian ELF image; none when the bytes are not one or are cut short.
std::optional<ElfLinks> elfLinks(std::string_view image);

// The links of the ELF file at `path`; none when it cannot be read or is not one.
std::optional<ElfLinks> elfLinksOfFile(const std::string& path);

} // namespace merovin
