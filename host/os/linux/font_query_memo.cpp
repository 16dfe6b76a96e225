#include "host/os/linux/font_query_memo.h"

#include <atomic>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <vector>

namespace merovin::host::font_query_memo {

namespace {

using SubstituteFunction = FcBool (*)(FcConfig*, FcPattern*, FcMatchKind);
using MatchFunction = FcPattern* (*)(FcConfig*, FcPattern*, FcResult*);

// Beyond this many answers of a kind nothing more is kept.
constexpr std::size_t kKeptLimit = 256;

// An answer kept for a question, under the configuration it was asked in (held, so that its address stays its).
struct Kept {
    FcConfig* config = nullptr;
    FcChar32 hash = 0;
    FcPattern* question = nullptr;
    FcPattern* answer = nullptr;
    FcResult result = FcResultMatch;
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

// Makes `target` hold what `source` holds, values and bindings in their order.
void replaceContents(FcPattern* target, const FcPattern* source)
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
    FcPatternIterStart(source, &it);
    if (!FcPatternIterIsValid(source, &it)) {
        return;
    }
    do {
        const char* object = FcPatternIterGetObject(source, &it);
        for (int i = 0, n = FcPatternIterValueCount(source, &it); i < n; ++i) {
            FcValue value;
            FcValueBinding binding = FcValueBindingStrong;
            FcPatternIterGetValue(source, &it, i, &value, &binding);
            if (binding == FcValueBindingWeak) {
                FcPatternAddWeak(target, object, value, FcTrue);
            } else {
                FcPatternAdd(target, object, value, FcTrue);
            }
        }
    } while (FcPatternIterNext(source, &it));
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
void keep(std::vector<Kept>& kept, FcConfig* config, FcPattern* question, FcPattern* answer, FcResult result)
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
            kept.push_back({FcConfigReference(config), hash, question, answer, result});
            memo.anyKept.store(true, std::memory_order_release);
            return;
        }
    }
    FcPatternDestroy(question);
    FcPatternDestroy(answer);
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
        keep(table().substitutions, config, question, FcPatternDuplicate(pattern), FcResultMatch);
    }
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* answer = match(config, pattern, &result);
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
    const auto fill = [pattern](const Kept& entry) { replaceContents(pattern, entry.answer); };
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
