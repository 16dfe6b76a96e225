/*
 * Leaves one timestamped line in the main log when a signal ends the process. Ordinary code
 * prepares everything beforehand: setLogFile opens the descriptor and stores the UTC offset, and
 * install looks up the tag and registers the handlers. The handler then only reads these globals,
 * formats into a buffer on its stack and writes. Afterwards it puts the earlier handling back, so
 * the signal continues on its former course. The two setup calls may come in either order, but
 * without an open log file no line is written.
 */
#include "app/services/crash_signal_line.h"

#include "app/log/log_categories.h"

#include <QDateTime>
#include <QFile>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace merovin {

namespace {

// -1 stands for no open file. The handler reads it while setLogFile may be replacing it, hence the
// atomic.
std::atomic<int> logFd{-1};
// Taken in setLogFile, because a time zone lookup is not async-signal-safe; the value holds until
// the next call with a path.
std::atomic<long> utcOffsetSeconds{0};
// Never cleared: a second signal, such as an abort raised by the earlier handler, adds no second
// line.
std::atomic_flag lineWritten = ATOMIC_FLAG_INIT;
// lcCrash's tag, looked up when the handlers are installed (static storage; nothing to look up in the handler).
const char* crashTag = "";

struct HandledSignal {
    int number;
    const char* name;
};

constexpr HandledSignal kSignals[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"},
#ifndef _WIN32
    {SIGBUS, "SIGBUS"},
#endif
};

// Appends text and digits to a fixed buffer; nothing here allocates or locks.
struct LineBuffer {
    // Whatever exceeds the buffer is cut off, the closing newline included, so the fixed texts and
    // the tag have to fit.
    char data[160];
    std::size_t size = 0;

    void text(const char* s)
    {
        while (*s != '\0' && size < sizeof(data)) {
            data[size++] = *s++;
        }
    }
    // Collects digits from the lowest up, pads with zeros, then copies them backwards: number(7,
    // 3) stores 7, 0, 0 and appends "007". The value must not be negative, since the remainder
    // would then fall below '0'.
    void number(long value, int width)
    {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0 && count < 20);
        while (count < width && count < 20) {
            digits[count++] = '0';
        }
        while (count > 0 && size < sizeof(data)) {
            data[size++] = digits[--count];
        }
    }
};

// Days since 1970-01-01 to a civil date (proleptic Gregorian), by arithmetic only.
void civilFromDays(long days, long& year, long& month, long& day)
{
    // Counts from 0000-03-01, so that a leap day is the last day of its year. Day 0 becomes
    // 719468: era 4, day of era 135080, year of era 369, day of year 306, month index 10, hence
    // 1970-01-01.
    days += 719468;
    // An era is 400 years or 146097 days; the subtraction makes the division round down for
    // negative days.
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    // Month index 0 is March, so 10 and 11 are January and February, which belong to the next
    // calendar year.
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

void appendTimestamp(LineBuffer& line)
{
    long seconds = 0;
    long millis = 0;
#ifdef _WIN32
    // Whole seconds only, so the milliseconds read "000" here.
    seconds = static_cast<long>(std::time(nullptr));
#else
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    seconds = static_cast<long>(now.tv_sec);
    millis = now.tv_nsec / 1'000'000;
#endif
    const long offset = utcOffsetSeconds.load();
    const long local = seconds + offset;
    // Rounds down before 1970 too: a local time of -3600 gives day -1 and second 82800, which is
    // 23:00 on 1969-12-31.
    const long days = (local >= 0 ? local : local - 86399) / 86400;
    const long secondOfDay = local - days * 86400;
    long year = 0;
    long month = 0;
    long day = 0;
    civilFromDays(days, year, month, day);
    line.number(year, 4);
    line.text("-");
    line.number(month, 2);
    line.text("-");
    line.number(day, 2);
    line.text("T");
    line.number(secondOfDay / 3600, 2);
    line.text(":");
    line.number(secondOfDay / 60 % 60, 2);
    line.text(":");
    line.number(secondOfDay % 60, 2);
    line.text(".");
    line.number(millis, 3);
    // The sign is written apart because number takes no negative values: an offset of -12600 gives
    // "-03:30".
    const long absolute = offset < 0 ? -offset : offset;
    line.text(offset < 0 ? "-" : "+");
    line.number(absolute / 3600, 2);
    line.text(":");
    line.number(absolute / 60 % 60, 2);
}

void writeLine(int signal)
{
    const int fd = logFd.load();
    // The descriptor is tested first, so a signal that arrives without a log file does not use up
    // the one line.
    if (fd < 0 || lineWritten.test_and_set()) {
        return;
    }
    const char* name = "signal";
    for (const HandledSignal& handled : kSignals) {
        if (handled.number == signal) {
            name = handled.name;
        }
    }
    LineBuffer line;
    line.text("[");
    appendTimestamp(line);
    line.text("] [");
    line.text(crashTag);
    line.text("] Signal: ");
    line.text(name);
    line.text(" (");
    line.number(signal, 1);
    line.text("), the process ends\n");
#ifdef _WIN32
    (void)::_write(fd, line.data, static_cast<unsigned>(line.size));
#else
    // write may take only part of the line, so the loop goes on from where it stopped.
    std::size_t written = 0;
    while (written < line.size) {
        const ssize_t n = ::write(fd, line.data + written, line.size - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
#endif
}

#ifdef _WIN32

using SignalHandler = void (*)(int);
SignalHandler previousHandlers[NSIG] = {};

void onSignal(int signal)
{
    writeLine(signal);
    // The earlier handler has to be back before raise, or the signal would land in this function
    // again.
    std::signal(signal, previousHandlers[signal] != nullptr ? previousHandlers[signal] : SIG_DFL);
    std::raise(signal);
}

void installHandlers()
{
    for (const HandledSignal& handled : kSignals) {
        previousHandlers[handled.number] = std::signal(handled.number, onSignal);
    }
}

#else

struct sigaction previousActions[NSIG] = {};

void onSignal(int signal, siginfo_t* info, void*)
{
    writeLine(signal);
    // The course the signal had before: the earlier handler, or the default end of the process.
    ::sigaction(signal, &previousActions[signal], nullptr);
    // On Linux a code of zero or below marks a signal sent by a process; faults found by the
    // kernel carry a positive one.
    if (info == nullptr || info->si_code <= 0) {
        ::raise(signal); // sent (abort, kill): raised again, delivered once this handler returns
    }
    // A fault: the instruction runs again on return and faults into the earlier course.
}

void installHandlers()
{
    // Static, because the handler's stack must outlive this call.
    static char alternateStack[64 * 1024];
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof(alternateStack);
    ::sigaltstack(&stack, nullptr);
    for (const HandledSignal& handled : kSignals) {
        struct sigaction action {};
        action.sa_sigaction = onSignal;
        // SA_ONSTACK moves the handler to the alternate stack, without which it could not run
        // after a stack overflow.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ::sigaction(handled.number, &action, &previousActions[handled.number]);
    }
}

#endif

} // namespace

void CrashSignalLine::install()
{
    // A second registration would save onSignal itself as the earlier handler, and the signal
    // would then never reach its real one.
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    if (const char* tag = mainLogTagText(lcCrash().categoryName())) {
        crashTag = tag;
    }
    // Comes after the tag lookup, so that the first signal handled already finds the tag.
    installHandlers();
}

void CrashSignalLine::setLogFile(const QString& path)
{
    // An empty path and a failed open both leave -1, which turns the line off and still closes the
    // earlier file.
    int fd = -1;
    if (!path.isEmpty()) {
        const QByteArray native = QFile::encodeName(path);
#ifdef _WIN32
        fd = ::_open(native.constData(), _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT, 0600);
#else
        fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
#endif
        utcOffsetSeconds.store(QDateTime::currentDateTime().offsetFromUtc());
    }
    // Swapped before closing, so that logFd never holds a descriptor this function has already
    // closed.
    const int previous = logFd.exchange(fd);
    if (previous >= 0) {
#ifdef _WIN32
        ::_close(previous);
#else
        ::close(previous);
#endif
    }
}

} // namespace merovin
