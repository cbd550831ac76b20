// The figures marked as saved as FIG-files: a process-wide set that the saving
// code marks and tests, and from which a figure leaves when it is destroyed.
#pragma once

struct GObject;

bool isFigureSavedAsFigFile(const GObject* figure);
// on: add the figure (the set is made on first use); off: remove it.
void setFigureSavedAsFigFile(const GObject* figure, bool on);
