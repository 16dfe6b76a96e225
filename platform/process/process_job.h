#pragma once

#include <cstdint>

namespace merovin {

// What a started child and the processes it starts form, so that they end together: on Unix the process
// group the child leads, on Windows a job object the child is put in (closing the job ends what is left in it).
class ProcessJob {
public:
    ProcessJob();
    ~ProcessJob();
    ProcessJob(const ProcessJob&) = delete;
    ProcessJob& operator=(const ProcessJob&) = delete;

    // Runs in the forked child before it executes the program (Unix): it leads a group of its own and is
    // killed when the thread that started it ends. Only async-signal-safe calls.
    static void prepareChild();

    // Takes in the child `pid` once it runs; false when it could not be (the child then runs on its own).
    bool adopt(std::int64_t pid);
    // Asks every member to end: SIGTERM to the group on Unix; nothing on Windows, where there is no such request.
    void terminate();
    // Ends every member at once, also those left after the child itself has exited.
    void kill();

private:
#ifdef _WIN32
    void* job_ = nullptr; // the job object's handle
#else
    std::int64_t group_ = 0; // the group id, the child's pid
#endif
};

} // namespace merovin
