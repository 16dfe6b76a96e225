#include "platform/host/library_dependencies.h"
#include "platform/host/linux/elf_links.h"

#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace merovin {

namespace {

// The loader's lock is not fair: a short pause after each load lets the toolkit's own loads in.
constexpr std::chrono::microseconds kPauseAfterLoad{100};

bool isFile(const std::string& path)
{
    return ::access(path.c_str(), R_OK) == 0;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The folders of LD_LIBRARY_PATH, which the loader searches before a library's run path.
std::vector<std::string> libraryPathFolders()
{
    const char* path = std::getenv("LD_LIBRARY_PATH");
    return splitSearchPath(path != nullptr ? path : "");
}

// The folders the loader searches for the program's own needs: the library path, the program's run path and
// the system's folders.
std::vector<std::string> programSearchFolders()
{
    std::vector<std::string> folders;
    void* program = ::dlopen(nullptr, RTLD_LAZY);
    if (program == nullptr) {
        return folders;
    }
    Dl_serinfo size{};
    if (::dlinfo(program, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
        std::vector<char> buffer(size.dls_size);
        auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
        *info = size;
        if (::dlinfo(program, RTLD_DI_SERINFO, info) == 0) {
            for (unsigned i = 0; i < info->dls_cnt; ++i) {
                folders.emplace_back(info->dls_serpath[i].dls_name);
            }
        }
    }
    ::dlclose(program);
    return folders;
}

// The file names of the objects loaded when asked. Read without the loader's lock, which a load under way
// holds throughout.
std::set<std::string> loadedFileNames()
{
    std::set<std::string> names;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            const std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (!path.empty()) {
                static_cast<std::set<std::string>*>(data)->insert(path.substr(path.rfind('/') + 1));
            }
            return 0;
        },
        &names);
    return names;
}

class DependencyLoader {
public:
    void loadNeedsOf(const std::string& file)
    {
        const auto links = elfLinksOfFile(file);
        if (!links) {
            return;
        }
        for (const std::string& name : links->needed) {
            load(name, file, links->runPath);
        }
    }

private:
    // Loads `name`, needed by `requirer`, after what it needs itself.
    void load(const std::string& name, const std::string& requirer, const std::vector<std::string>& runPath)
    {
        if (!seen_.insert(name).second || loaded_.contains(name)) {
            return;
        }
        const std::string file = locate(name, requirer, runPath);
        if (file.empty()) {
            // Left to the loader's own search, with whatever it needs in the same load.
            loadAndPause(name);
            return;
        }
        loadNeedsOf(file);
        loadAndPause(file);
    }

    // Kept loaded for the run, as the library's own load would keep them.
    static void loadAndPause(const std::string& file)
    {
        if (::dlopen(file.c_str(), RTLD_LAZY) != nullptr) {
            std::this_thread::sleep_for(kPauseAfterLoad);
        }
    }

    std::string locate(const std::string& name, const std::string& requirer, const std::vector<std::string>& runPath)
    {
        if (name.find('/') != std::string::npos) {
            return isFile(name) ? name : std::string();
        }
        // In the loader's order: the library path, the requirer's run path, then the program's folders.
        if (!libraryPath_) {
            libraryPath_ = libraryPathFolders();
        }
        for (const std::string& folder : *libraryPath_) {
            if (isFile(folder + '/' + name)) {
                return folder + '/' + name;
            }
        }
        for (std::string folder : runPath) {
            for (const char* origin : {"$ORIGIN", "${ORIGIN}"}) {
                const std::size_t at = folder.find(origin);
                if (at != std::string::npos) {
                    folder.replace(at, std::char_traits<char>::length(origin), folderOf(requirer));
                }
            }
            if (isFile(folder + '/' + name)) {
                return folder + '/' + name;
            }
        }
        if (!systemFolders_) {
            systemFolders_ = programSearchFolders();
        }
        for (const std::string& folder : *systemFolders_) {
            if (isFile(folder + '/' + name)) {
                return folder + '/' + name;
            }
        }
        return {};
    }

    // An object loaded meanwhile by another thread is loaded again here, which only finds it in place.
    const std::set<std::string> loaded_ = loadedFileNames();
    std::set<std::string> seen_;
    std::optional<std::vector<std::string>> libraryPath_;
    std::optional<std::vector<std::string>> systemFolders_;
};

} // namespace

void loadLibraryDependencies(const std::string& file)
{
    DependencyLoader().loadNeedsOf(file);
}

} // namespace merovin
