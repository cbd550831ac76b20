// The set of figures saved as FIG-files. Figures are kept by address while
// they live: figure_Destroy removes its figure before the record is freed, so
// an address in the set always names a live figure.
#include "figure/saved_figures.h"

#include <set>

namespace {

std::set<const GObject*>* gSaved = nullptr;   // made on first use, kept for the process

} // namespace

bool isFigureSavedAsFigFile(const GObject* figure) { return gSaved && figure && gSaved->count(figure) != 0; }

void setFigureSavedAsFigFile(const GObject* figure, bool on)
{
    if (!figure)
        return;
    if (on) {
        if (!gSaved)
            gSaved = new std::set<const GObject*>;
        gSaved->insert(figure);
    } else if (gSaved) {
        gSaved->erase(figure);
    }
}
