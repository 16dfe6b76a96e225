#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace kestrune {

using Json = nlohmann::ordered_json;

// One timed outcome of a command: lines on standard error, then after a delay a reply, a hang or an exit.
struct ScenarioStep {
    long long delayMs = 0;
    std::optional<Json> reply;      // none: the command's usual answer
    std::optional<Json> extraReply; // a second reply, `extraDelayMs` after the first (a tool out of step)
    long long extraDelayMs = 0;
    std::vector<std::string> stderrLines; // written when the step starts
    bool hang = false;                    // never answers (an abort is acknowledged, nothing more)
    bool ignoreAbort = false;             // answers after its delay even when aborted
    std::optional<int> exitCode;          // the tool exits with this code when the step starts
    long long lineBytes = 0;              // a line of this many bytes on standard output before the reply
};

// What the tool does, read from the scenario file; every part is optional.
struct Scenario {
    Json ready = Json::object();   // fields of the ready line over the defaults
    std::optional<Json> firstLine; // written in place of the ready line
    bool silentStart = false;      // writes no first line at all
    long long readyDelayMs = 0;
    std::optional<std::vector<std::string>> readers; // none: the virtual reader
    Json readerInfo = Json::object();
    Json status = Json::object();        // fields of the get_status reply over the defaults
    std::optional<long long> idleReadMs; // how long a read waits when nothing is presented
    bool ignoreTerm = false;             // SIGTERM is ignored, by the tool and what it starts
    bool ignoreQuit = false;             // quit is logged and nothing more
    bool child = false;                  // starts a child process that lives until it is killed
    std::vector<ScenarioStep> reads;     // consumed by read_pass in order
    std::vector<std::pair<std::string, std::vector<ScenarioStep>>> commands; // per command, in order
};

// Parses scenario JSON; nullopt with `error` set when it is malformed. Steps with "repeat": n are expanded.
std::optional<Scenario> parseScenario(const std::string& text, std::string* error);

} // namespace kestrune
