#include "host/os/linux/font_query_memo.h"

#include <atomic>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace merovin::host::font_query_memo {

namespace {

using SubstituteFunction = FcBool (*)(FcConfig*, FcPattern*, FcMatchKind);
using MatchFunction = FcPattern* (*)(FcConfig*, FcPattern*, FcResult*);

// Beyond this many answers of a kind nothing more is kept.
constexpr std::size_t kKeptLimit = 256;

// One object of a pattern with its values in their order; the values point into the pattern they were read from.
struct ObjectValues {
    const char* object = nullptr;
    std::vector<std::pair<FcValue, FcValueBinding>> values;
};

// An answer kept for a question, under the configuration it was asked in (held, so that its address stays its).
struct Kept {
    FcConfig* config = nullptr;
    FcChar32 hash = 0;
    FcPattern* question = nullptr;
    FcPattern* answer = nullptr;
    FcResult result = FcResultMatch;
    std::vector<ObjectValues> contents; // a substitution's answer, read once, for copying into the asker's pattern
};

struct Table {
    std::mutex lock;
    std::vector<Kept> substitutions;
    std::vector<Kept> matches;
    std::atomic<bool> anyKept{false};
    std::atomic<int> answered{0};
};

// Never freed: the executable's functions may be called until the process ends.
Table& table()
{
    static Table* kept = new Table;
    return *kept;
}

bool hasSameBinding(const FcPattern* pattern)
{
    FcPatternIter it;
    FcPatternIterStart(pattern, &it);
    if (!FcPatternIterIsValid(pattern, &it)) {
        return false;
    }
    do {
        for (int i = 0, n = FcPatternIterValueCount(pattern, &it); i < n; ++i) {
            FcValue value;
            FcValueBinding binding = FcValueBindingStrong;
            FcPatternIterGetValue(pattern, &it, i, &value, &binding);
            if (binding == FcValueBindingSame) {
                return true;
            }
        }
    } while (FcPatternIterNext(pattern, &it));
    return false;
}

// What `pattern` holds, object by object; fontconfig hands a value by its place only, walking its list to it.
std::vector<ObjectValues> contentsOf(const FcPattern* pattern)
{
    std::vector<ObjectValues> contents;
    FcPatternIter it;
    FcPatternIterStart(pattern, &it);
    if (!FcPatternIterIsValid(pattern, &it)) {
        return contents;
    }
    do {
        ObjectValues& entry = contents.emplace_back();
        entry.object = FcPatternIterGetObject(pattern, &it);
        for (int i = 0, n = FcPatternIterValueCount(pattern, &it); i < n; ++i) {
            FcValue value;
            FcValueBinding binding = FcValueBindingStrong;
            FcPatternIterGetValue(pattern, &it, i, &value, &binding);
            entry.values.emplace_back(value, binding);
        }
    } while (FcPatternIterNext(pattern, &it));
    return contents;
}

// Makes `target` hold `contents`, values and bindings in their order. Each object's values go in last to first,
// each at the front of its list, as appending walks the list every time.
void replaceContents(FcPattern* target, const std::vector<ObjectValues>& contents)
{
    std::vector<std::string> objects;
    FcPatternIter it;
    FcPatternIterStart(target, &it);
    if (FcPatternIterIsValid(target, &it)) {
        do {
            objects.emplace_back(FcPatternIterGetObject(target, &it));
        } while (FcPatternIterNext(target, &it));
    }
    for (const std::string& object : objects) {
        FcPatternDel(target, object.c_str());
    }
    for (const ObjectValues& entry : contents) {
        for (auto value = entry.values.rbegin(); value != entry.values.rend(); ++value) {
            if (value->second == FcValueBindingWeak) {
                FcPatternAddWeak(target, entry.object, value->first, FcFalse);
            } else {
                FcPatternAdd(target, entry.object, value->first, FcFalse);
            }
        }
    }
}

// Hands `use` the answer kept for `question` under `config`, under the table's lock; false when none is kept.
template <typename Use>
bool recall(std::vector<Kept>& kept, FcConfig* config, const FcPattern* question, Use use)
{
    Table& memo = table();
    if (!memo.anyKept.load(std::memory_order_acquire)) {
        return false;
    }
    const FcChar32 hash = FcPatternHash(question);
    const std::lock_guard<std::mutex> hold(memo.lock);
    for (const Kept& entry : kept) {
        if (entry.config == config && entry.hash == hash && FcPatternEqual(entry.question, question)) {
            use(entry);
            memo.answered.fetch_add(1, std::memory_order_relaxed);
            return true;
        }
    }
    return false;
}

// Keeps the answer (taking both patterns) unless one is kept for that question already or the table is full.
void keep(std::vector<Kept>& kept, FcConfig* config, FcPattern* question, FcPattern* answer, FcResult result,
          std::vector<ObjectValues> contents = {})
{
    Table& memo = table();
    const FcChar32 hash = FcPatternHash(question);
    {
        const std::lock_guard<std::mutex> hold(memo.lock);
        bool known = kept.size() >= kKeptLimit;
        for (const Kept& entry : kept) {
            known = known || (entry.config == config && entry.hash == hash && FcPatternEqual(entry.question, question));
        }
        if (!known) {
            kept.push_back({FcConfigReference(config), hash, question, answer, result, std::move(contents)});
            memo.anyKept.store(true, std::memory_order_release);
            return;
        }
    }
    FcPatternDestroy(question);
    FcPatternDestroy(answer);
}

bool holdsFile(const FcFontSet* fonts, const FcChar8* file)
{
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcChar8* held = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &held) == FcResultMatch && FcStrCmp(held, file) == 0) {
            return true;
        }
    }
    return false;
}

// The application's fonts when they alone hold `file`. A match ranks the file first, so a question naming it is
// answered by that file's own fonts: they answer it as all installed fonts would, without scoring every one.
// The installed fonts are looked through once per file.
FcFontSet* onlyHolderOf(FcConfig* config, const FcChar8* file)
{
    FcFontSet* application = FcConfigGetFonts(config, FcSetApplication);
    if (!holdsFile(application, file)) {
        return nullptr;
    }
    static std::mutex lock;
    static std::map<std::pair<FcConfig*, std::string>, bool> installed;
    const std::lock_guard<std::mutex> hold(lock);
    const auto key = std::make_pair(config, std::string(reinterpret_cast<const char*>(file)));
    auto known = installed.find(key);
    if (known == installed.end()) {
        known = installed.emplace(key, holdsFile(FcConfigGetFonts(config, FcSetSystem), file)).first;
    }
    return known->second ? nullptr : application;
}

FcConfig* configOf(FcConfig* config)
{
    return config != nullptr ? config : FcConfigGetCurrent();
}

} // namespace

FcBool substitute(FcConfig* config, FcPattern* pattern, FcMatchKind kind)
{
    static const auto real = reinterpret_cast<SubstituteFunction>(::dlsym(RTLD_NEXT, "FcConfigSubstitute"));
    return real != nullptr ? real(config, pattern, kind) : FcFalse;
}

FcPattern* match(FcConfig* config, FcPattern* pattern, FcResult* result)
{
    static const auto real = reinterpret_cast<MatchFunction>(::dlsym(RTLD_NEXT, "FcFontMatch"));
    if (real == nullptr) {
        *result = FcResultNoMatch;
        return nullptr;
    }
    return real(config, pattern, result);
}

void prepare(const FcChar8* family, const FcChar8* file, int index, double pixelSize)
{
    FcConfig* config = FcConfigGetCurrent();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, family);
    FcPatternAddString(pattern, FC_FILE, file);
    FcPatternAddInteger(pattern, FC_INDEX, index);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    FcPattern* question = FcPatternDuplicate(pattern);
    if (!substitute(config, pattern, FcMatchPattern)) {
        FcPatternDestroy(question);
        FcPatternDestroy(pattern);
        return;
    }
    if (hasSameBinding(pattern)) {
        FcPatternDestroy(question);
    } else {
        FcPattern* substituted = FcPatternDuplicate(pattern);
        keep(table().substitutions, config, question, substituted, FcResultMatch, contentsOf(substituted));
    }
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* holder = onlyHolderOf(config, file);
    FcPattern* answer =
        holder != nullptr ? FcFontSetMatch(config, &holder, 1, pattern, &result) : match(config, pattern, &result);
    if (answer == nullptr) {
        FcPatternDestroy(pattern);
        return;
    }
    keep(table().matches, config, pattern, answer, result);
}

int answered()
{
    return table().answered.load(std::memory_order_relaxed);
}

FcBool substituteOrRecall(FcConfig* config, FcPattern* pattern, FcMatchKind kind)
{
    const auto fill = [pattern](const Kept& entry) { replaceContents(pattern, entry.contents); };
    if (kind == FcMatchPattern && recall(table().substitutions, configOf(config), pattern, fill)) {
        return FcTrue;
    }
    return substitute(config, pattern, kind);
}

FcPattern* matchOrRecall(FcConfig* config, FcPattern* pattern, FcResult* result)
{
    FcPattern* answer = nullptr;
    const auto copy = [&answer, result](const Kept& entry) {
        answer = FcPatternDuplicate(entry.answer);
        *result = entry.result;
    };
    if (recall(table().matches, configOf(config), pattern, copy)) {
        return answer;
    }
    return match(config, pattern, result);
}

} // namespace merovin::host::font_query_memo

// The executable's own entries, found before fontconfig's by every library in the process.
extern "C" FcBool FcConfigSubstitute(FcConfig* config, FcPattern* pattern, FcMatchKind kind)
{
    return merovin::host::font_query_memo::substituteOrRecall(config, pattern, kind);
}

extern "C" FcPattern* FcFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result)
{
    return merovin::host::font_query_memo::matchOrRecall(config, pattern, result);
}
