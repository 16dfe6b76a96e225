// What loading the application library costs, beside the toolkit's widgets library as the yardstick: each round
// starts two fresh processes, one that opens libQt6Widgets and one that opens it and then data/libapp.so as the
// host does, and each says how long its last open took and how many pages it faulted in meanwhile. Prints the
// medians and the pair-by-pair ratio. The application library's own tables (texts, metaobjects) should cost page
// faults only when they are read.
// Usage: startup_library_bench [rounds] [library]   (library: default MEROVIN_BIN_DIR/data/libapp.so)
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kWidgets = "libQt6Widgets.so.6";

struct Load {
    double ms = 0;
    long faults = 0;
};

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// In the child: opens `first`, then times opening `second` (or `first` alone when `second` is empty).
int openAndReport(const char* first, const char* second, int out)
{
    const char* timed = first;
    if (*second) {
        if (!dlopen(first, RTLD_LAZY | RTLD_GLOBAL))
            return 3;
        timed = second;
    }
    const long faults = minorFaults();
    const auto start = std::chrono::steady_clock::now();
    if (!dlopen(timed, RTLD_LAZY)) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 4;
    }
    const Load load{std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
                    minorFaults() - faults};
    return write(out, &load, sizeof load) == sizeof load ? 0 : 5;
}

bool run(const char* self, const char* first, const char* second, Load& load)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const std::string fd = std::to_string(pipeEnds[1]);
        execl(self, self, "--child", first, second, fd.c_str(), static_cast<char*>(nullptr));
        _exit(6);
    }
    close(pipeEnds[1]);
    const bool read_ = read(pipeEnds[0], &load, sizeof load) == sizeof load;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return read_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "--child")
        return openAndReport(argv[2], argv[3], std::atoi(argv[4]));
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const std::string library = argc > 2 ? argv[2] : std::string(MEROVIN_BIN_DIR) + "/data/libapp.so";
    std::vector<double> widgetsMs, appMs, widgetsFaults, appFaults, ratios;
    for (int i = 0; i <= rounds; ++i) {
        Load widgets, app;
        if (!run(argv[0], kWidgets, "", widgets) || !run(argv[0], kWidgets, library.c_str(), app)) {
            std::fprintf(stderr, "a load failed (%s)\n", library.c_str());
            return 1;
        }
        if (i == 0)
            continue; // warm-up
        widgetsMs.push_back(widgets.ms);
        appMs.push_back(app.ms);
        widgetsFaults.push_back(static_cast<double>(widgets.faults));
        appFaults.push_back(static_cast<double>(app.faults));
        ratios.push_back(app.ms / widgets.ms);
    }
    std::printf("rounds: %d after one warm-up\n", rounds);
    std::printf("%-44s median %7.2f ms  %6.0f page faults\n", "open libQt6Widgets (the yardstick)", median(widgetsMs),
                median(widgetsFaults));
    std::printf("%-44s median %7.2f ms  %6.0f page faults  %.2fx the yardstick\n",
                "open the application library after it", median(appMs), median(appFaults), median(ratios));
    return 0;
}
