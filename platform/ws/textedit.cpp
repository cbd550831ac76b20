// The in-place text edit of a window. The editor itself comes with text
// objects; until then no window has a running edit (wm_GetCurrentEdit answers
// none) and these calls have nothing to act on.
#include "platform/ws.h"

void ws_FinishTextEdit(void*) {}
void ws_UpdateTextEditProperties(void*, int) {}
