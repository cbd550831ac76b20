// Utilities: enumeration tables (EnumStrs) — matching a text against the names
// of a table and naming a value.
//
// Matching rules, in order: a name equal to the text (ignoring case) wins at
// once, so "f1" is not ambiguous beside "f10"; otherwise every name the text
// abbreviates is a candidate, and the candidates must all carry one value
// (aliases of one value never make a text ambiguous). Of several candidates the
// first that is not deprecated is the one reported, so that an abbreviation
// shared by a deprecated alias and a current name gives no warning.
#include <mutex>
#include <set>
#include <string>

#include "platform/ut.h"

namespace {

std::mutex warnedMutex;
// Deprecated entries already reported, by name and warning text (tables may be
// built and freed at run time, so addresses are not a stable key).
std::set<std::string> warnedEntries;

// True when text (case-insensitive) is a prefix of name.
bool abbreviates(const char* text, const char* name)
{
    size_t n = 0;
    while (text[n])
        ++n;
    return utStrncmpi(text, name, n) == 0;
}

const char* warningOf(const EnumStrsEntry& e, bool warnOnce)
{
    if (!(e.flags & utENUM_DEPRECATED) || !e.warning)
        return nullptr;
    if (!warnOnce)
        return e.warning;
    std::lock_guard<std::mutex> lock(warnedMutex);
    std::string key = std::string(e.name ? e.name : "") + '\x1f' + e.warning;
    return warnedEntries.insert(std::move(key)).second ? e.warning : nullptr;
}

} // namespace

int utEnumStrs_string_to_EnumValue(const EnumStrs* table, const char* text, int* value,
                                   bool warnOnce, const char** warning)
{
    if (warning)
        *warning = nullptr;
    if (value)
        *value = -1;
    if (!table || !table->entries || table->count <= 0 || !text)
        return 1;

    const EnumStrsEntry* chosen = nullptr;
    for (int i = 0; i < table->count; ++i) {
        const EnumStrsEntry& e = table->entries[i];
        if (e.name && utStrcmpi(e.name, text) == 0) {
            chosen = &e;
            break;
        }
    }

    if (!chosen && text[0] != '\0') {
        for (int i = 0; i < table->count; ++i) {
            const EnumStrsEntry& e = table->entries[i];
            if (!e.name || !abbreviates(text, e.name))
                continue;
            if (!chosen) {
                chosen = &e;
            } else if (e.value != chosen->value) {
                if (value)
                    *value = -2;
                return 2;
            } else if ((chosen->flags & utENUM_DEPRECATED) && !(e.flags & utENUM_DEPRECATED)) {
                chosen = &e;
            }
        }
    }

    if (!chosen)
        return 1;
    if (value)
        *value = chosen->value;
    if (warning)
        *warning = warningOf(*chosen, warnOnce);
    return 0;
}

const char* utEnumStrs_EnumValue_to_string(const EnumStrs* table, int value)
{
    if (!table || !table->entries)
        return nullptr;
    for (int i = 0; i < table->count; ++i) {
        if (table->entries[i].value == value)
            return table->entries[i].name;
    }
    return nullptr;
}

void utEnumStrs_ResetWarnedForTest()
{
    std::lock_guard<std::mutex> lock(warnedMutex);
    warnedEntries.clear();
}
