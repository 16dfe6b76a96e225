/*
 * Finds the running executable's folder on a worker thread and loads the dependencies of a file
 * named relative to that folder, so the caller does not wait for the loading.
 */
#include "host/library_preload.h"
#include "platform/host/library_dependencies.h"

#include <string>
#include <thread>
#include <unistd.h>

namespace merovin::host {

namespace {

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace

LibraryPreload preloadLibraryDependencies(const char* programRelativeFile)
{
    // The name is copied into the worker, so the caller's pointer need not outlive this call.
    return LibraryPreload(std::thread([relative = std::string(programRelativeFile)] {
        char program[4096];
        // readlink writes no terminator; the returned length marks the end.
        const ssize_t length = ::readlink("/proc/self/exe", program, sizeof(program) - 1);
        if (length <= 0) {
            return;
        }
        loadLibraryDependencies(folderOf(std::string(program, std::size_t(length))) + '/' + relative);
    }));
}

} // namespace merovin::host
