// Start-up, shut-down and the root object: what the host and the other
// libraries of the environment call.
//
// pxInitialize is called once after the library is loaded; pxCloseAllWindows
// and pxTerminate before it is unloaded. The root exists from pxInitialize until
// pxTerminate and is made at most once per process.
#pragma once

struct GObject;
struct UpdateListener;

void pxInitialize();
// Sends each figure its close request; true as soon as a visible figure survives.
bool pxCloseAllWindows();
void pxTerminate();
bool pxIsTerminating();

GObject* get_root_object();            // null before start-up and after shut-down
void markDatabaseUpdated();
void commitAllDatabaseUpdates();
void addDatabaseUpdateListener(UpdateListener* listener);

// Root queries.
const char* get_root_Language(GObject* root);
void set_root_Language(GObject* root, const char* text);
GObject* get_root_CurrentFigure(GObject* root);              // creates one when there is none
GObject* get_root_CurrentFigureDontCreate(GObject* root);    // null when none
void set_root_CurrentFigure(GObject* root, GObject* figure);
void set_root_CurrentFigureNoRaise(GObject* root, GObject* figure);
