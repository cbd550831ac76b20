// The figures marked as saved as FIG-files: a process-wide set, made when it
// is first used. A figure leaves it when it is destroyed, so a later object at
// the same address is never taken for it.
#include <memory>
#include <unordered_set>

#include "include/tqpx_savecode.h"

namespace {

std::unique_ptr<std::unordered_set<const GObject*>>& figFileSet()
{
    static std::unique_ptr<std::unordered_set<const GObject*>> set;
    return set;
}

} // namespace

bool isFigureSavedAsFigFile(const GObject* figure)
{
    auto& set = figFileSet();
    if (!set)
        set = std::make_unique<std::unordered_set<const GObject*>>();
    return set->count(figure) != 0;
}

void setFigureSavedAsFigFile(const GObject* figure, bool saved)
{
    auto& set = figFileSet();
    if (!set)
        set = std::make_unique<std::unordered_set<const GObject*>>();
    if (saved)
        set->insert(figure);
    else
        set->erase(figure);
}
