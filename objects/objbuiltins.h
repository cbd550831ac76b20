// The built-in commands that work on existing objects: set, get, findobj,
// copyobj, delete, reset, ishandle, waitfor, setappdata and rmappdata, and the
// services they export: deleting the objects a host value names, the test of
// a handle argument, and copying object trees.
//
// Gateways (declared with the table in objects/builtins.h; delete's here):
//   objbuiltins_setget.cpp   pxSet, pxGet
//   objbuiltins_find.cpp     pxFindobj, pxIshandle, goIsHandleArgument
//   objbuiltins_copy.cpp     pxCopyobj, goCopyObjectTree, goCopyProperties
//   objbuiltins_misc.cpp     pxDeleteBuiltin, pxDelete, pxReset, pxSetappdata, pxRmappdata
//   objbuiltins_waitfor.cpp  pxWaitfor
//
// Every gateway checks its argument counts first. set, get, copyobj, reset,
// setappdata and rmappdata run with host interrupts off; the saved state is
// restored on every exit, errors included, and a pending interrupt is raised
// only after the restore on a normal exit (delete does the same while it
// deletes). findobj, ishandle and waitfor leave interrupts alone; waitfor
// raises a pending interrupt after each event it processes.
#pragma once

#include "platform/nx.h"

struct GObject;

// delete (h, ...): pxDelete on each argument in turn.
void pxDeleteBuiltin(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);
// Deletes the objects named by one host value (double handles or framework
// handle objects) through the framework; handles that name nothing are
// skipped; the root stops the loop with "Root object may not be deleted".
void pxDelete(const nxArray* value);

// True for a double array, a Java object or a framework handle object.
bool goIsHandleArgument(const nxArray* value);

// A copy of the source's tree under the parent: a new object of the source's
// class with the source's own defaults and copied properties, made live under
// the parent, then the source's children (last to first, leaving out those
// whose Serializable is off) copied under it. On an error the partial copy is
// deleted and the error raised again.
GObject* goCopyObjectTree(GObject* source, GObject* parent);
// Copies the properties marked copied (flag bit 5) that have a setter from the
// source into the destination (same class): Units, FontUnits and, for an axes,
// View first (when also settable), then the rest in class-table order.
// Property errors are silent meanwhile.
void goCopyProperties(GObject* destination, GObject* source);
