// Generates the text catalogue sources from the catalogue data; fails the build on any error in the data.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/l10n_gen/catalogue_loader.h"
#include "tools/l10n_gen/code_emitter.h"
#include "tools/l10n_gen/completeness_table.h"

namespace fs = std::filesystem;
using namespace merovin::l10n_gen;

namespace {

// Every failure leaves as a std::runtime_error that names the file, because a parser message alone
// would not tell which input is broken.
nlohmann::ordered_json readJson(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    try {
        return nlohmann::ordered_json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

// Writes only when the contents change, so that unchanged sources are not rebuilt.
void writeIfChanged(const fs::path& path, const std::string& contents)
{
    {
        // The reading stream has its own block, so the old file is closed before the same path is
        // opened for writing.
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::stringstream old;
            old << in.rdbuf();
            if (old.str() == contents)
                return;
        }
    }
    // Reached when the file is missing or differs. Truncating keeps a shorter text from leaving
    // the tail of the old one behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// The result 2 stands for a wrong command line; main returns 1 for inputs that cannot be read or
// hold errors.
int usage()
{
    std::cerr << "usage: l10n_gen --keys FILE --locales FILE --stand-ins FILE [--areas FILE] --locale-dir DIR"
                 " --out DIR [--setting NAME=VALUE]...\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    fs::path keys, locales, standIns, areas, localeDir, out;
    Sources sources;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value, so an option in last place is a usage error and the ++i
        // below stays inside argv.
        if (i + 1 >= argc)
            return usage();
        const std::string value = argv[++i];
        if (arg == "--keys")
            keys = value;
        else if (arg == "--locales")
            locales = value;
        else if (arg == "--stand-ins")
            standIns = value;
        else if (arg == "--areas")
            areas = value;
        else if (arg == "--locale-dir")
            localeDir = value;
        else if (arg == "--out")
            out = value;
        else if (arg == "--setting") {
            // Only the first equals sign splits, so a value may contain more of them: site=a=b
            // sets site to a=b. When a name is given twice, the last value wins.
            const auto eq = value.find('=');
            if (eq == std::string::npos)
                return usage();
            sources.settings[value.substr(0, eq)] = value.substr(eq + 1);
        } else {
            return usage();
        }
    }
    if (keys.empty() || locales.empty() || standIns.empty() || out.empty())
        return usage();
    try {
        sources.keys = readJson(keys);
        sources.locales = readJson(locales);
        sources.standIns = readJson(standIns);
        // Without an areas file, sources.areas stays a null JSON value.
        if (!areas.empty())
            sources.areas = readJson(areas);
        if (!localeDir.empty() && fs::is_directory(localeDir)) {
            for (const auto& file : fs::directory_iterator(localeDir)) {
                // The file name without its extension becomes the locale name, so pt_PT.json is
                // stored under pt_PT. The directory is walked in no fixed order, but the map sorts
                // the locales by name.
                if (file.path().extension() == ".json")
                    sources.localeFiles[file.path().stem().string()] = readJson(file.path());
            }
        }
        const LoadResult loaded = loadProject(sources);
        // All errors in the data are printed before the run stops. Nothing has been written at
        // this point, so a failed check leaves the earlier generated sources as they were.
        if (!loaded.ok()) {
            for (const auto& error : loaded.errors)
                std::cerr << "l10n_gen: " << error << "\n";
            std::cerr << "l10n_gen: " << loaded.errors.size() << " error(s) in the catalogue data\n";
            return 1;
        }
        fs::create_directories(out);
        for (const auto& [name, contents] : emitSources(loaded.project)) {
            // A generated name may contain folders, and opening a file for writing does not create
            // them.
            fs::create_directories((out / name).parent_path());
            writeIfChanged(out / name, contents);
        }
        writeIfChanged(out / "catalogue_completeness.txt", completenessTable(loaded.project));
    } catch (const std::exception& e) {
        std::cerr << "l10n_gen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
