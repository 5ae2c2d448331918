// The names that assistive technologies (screen readers) read out for the
// window's controls.
#pragma once

#include <wx/string.h>

class wxWindow;

namespace quillmere {

// Gives the control the name a screen reader reads for it. A button that
// shows only an image, and a field, have none of their own. Also the
// control's window name, by which the tests find it.
void SetAccessibleName(wxWindow* control, const wxString& name);

}  // namespace quillmere
