/*
 * Turns scenario text into a Scenario and rejects what it does not know. parseScenario() walks the
 * top-level keys and hands step lists to parseSteps(), which calls parseStep() for each element.
 * The innermost function that fails writes the message, and its callers only pass the failure up,
 * so `error` must point to a string. The Scenario is built locally and returned only when the
 * whole text was accepted.
 */
#include "scenario.h"

namespace kestrune {

namespace {

bool parseStep(const Json& value, std::vector<ScenarioStep>& out, std::string* error)
{
    if (!value.is_object()) {
        *error = "a step must be an object";
        return false;
    }
    ScenarioStep step;
    // Kept aside because "repeat" may come before other fields of the step; it is applied once
    // they have all been read.
    long long repeat = 1;
    for (const auto& [key, field] : value.items()) {
        // Each branch tests name and type together, so a known name with a wrong value, such as
        // delayMs "5" or lineBytes -1, falls through to the error at the end. "comment" takes any
        // value.
        if (key == "delayMs" && field.is_number_integer()) {
            step.delayMs = field.get<long long>();
        } else if (key == "reply" && field.is_object()) {
            step.reply = field;
        } else if (key == "stderr" && field.is_array()) {
            for (const auto& line : field) {
                if (!line.is_string()) {
                    *error = "stderr lines must be texts";
                    return false;
                }
                step.stderrLines.push_back(line.get<std::string>());
            }
        } else if (key == "stderr" && field.is_string()) {
            // A single text is short for a list with one line.
            step.stderrLines.push_back(field.get<std::string>());
        } else if (key == "extraReply" && field.is_object()) {
            step.extraReply = field;
        } else if (key == "extraDelayMs" && field.is_number_integer()) {
            step.extraDelayMs = field.get<long long>();
        } else if (key == "hang" && field.is_boolean()) {
            step.hang = field.get<bool>();
        } else if (key == "ignoreAbort" && field.is_boolean()) {
            step.ignoreAbort = field.get<bool>();
        } else if (key == "exit" && field.is_number_integer()) {
            step.exitCode = field.get<int>();
        } else if (key == "lineBytes" && field.is_number_integer() && field.get<long long>() >= 0) {
            step.lineBytes = field.get<long long>();
        } else if (key == "repeat" && field.is_number_integer() && field.get<long long>() >= 1) {
            repeat = field.get<long long>();
        } else if (key != "comment") {
            *error = "unknown or mistyped step field: " + key;
            return false;
        }
    }
    // A repeat of 3 appends three equal steps, and takeStep() uses up one per command. A step that
    // failed above appends nothing.
    for (long long i = 0; i < repeat; ++i) {
        out.push_back(step);
    }
    return true;
}

bool parseSteps(const Json& value, std::vector<ScenarioStep>& out, std::string* error)
{
    if (!value.is_array()) {
        *error = "steps must be a list";
        return false;
    }
    // Stops at the first bad step. Earlier ones stay in `out`, which the callers then discard.
    for (const auto& step : value) {
        if (!parseStep(step, out, error)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<Scenario> parseScenario(const std::string& text, std::string* error)
{
    // Bad JSON yields a discarded value here, not an exception, and gets the same message as a
    // root that is not an object.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        *error = "the scenario is not a JSON object";
        return std::nullopt;
    }
    Scenario scenario;
    for (const auto& [key, field] : root.items()) {
        bool ok = true;
        if (key == "ready" && field.is_object()) {
            scenario.ready = field;
            // The delay is a setting, not part of the ready line, so it is taken out of the copy:
            // {delayMs:200, version:"1"} gives a delay of 200 and leaves only version. A delayMs
            // that is not an integer stays in as an ordinary field.
            if (auto delay = field.find("delayMs"); delay != field.end() && delay->is_number_integer()) {
                scenario.readyDelayMs = delay->get<long long>();
                scenario.ready.erase("delayMs");
            }
        } else if (key == "firstLine" && field.is_object()) {
            scenario.firstLine = field;
        } else if (key == "silentStart" && field.is_boolean()) {
            scenario.silentStart = field.get<bool>();
        } else if (key == "readers" && field.is_array()) {
            std::vector<std::string> names;
            for (const auto& name : field) {
                if (!name.is_string()) {
                    *error = "reader names must be texts";
                    return std::nullopt;
                }
                names.push_back(name.get<std::string>());
            }
            // An empty list is stored too and differs from a missing one, which leaves the virtual
            // reader in place.
            scenario.readers = names;
        } else if (key == "readerInfo" && field.is_object()) {
            scenario.readerInfo = field;
        } else if (key == "status" && field.is_object()) {
            scenario.status = field;
        } else if (key == "idleReadMs" && field.is_number_integer()) {
            scenario.idleReadMs = field.get<long long>();
        } else if (key == "ignoreTerm" && field.is_boolean()) {
            scenario.ignoreTerm = field.get<bool>();
        } else if (key == "ignoreQuit" && field.is_boolean()) {
            scenario.ignoreQuit = field.get<bool>();
        } else if (key == "child" && field.is_boolean()) {
            scenario.child = field.get<bool>();
        } else if (key == "reads") {
            ok = parseSteps(field, scenario.reads, error);
        } else if (key == "commands" && field.is_object()) {
            for (const auto& [cmd, steps] : field.items()) {
                std::vector<ScenarioStep> parsed;
                if (!parseSteps(steps, parsed, error)) {
                    return std::nullopt;
                }
                // An empty step list is accepted; the command then behaves as usual.
                scenario.commands.emplace_back(cmd, std::move(parsed));
            }
        } else if (key != "comment") {
            *error = "unknown or mistyped scenario field: " + key;
            return std::nullopt;
        }
        // Only "reads" can clear `ok`; the other branches return directly when they fail.
        if (!ok) {
            return std::nullopt;
        }
    }
    return scenario;
}

} // namespace kestrune
