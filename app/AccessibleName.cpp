#include "app/AccessibleName.h"

#include <wx/combobox.h>
#include <wx/window.h>

#include "app/RuntimeCall.h"

namespace quillmere {

void SetAccessibleName(wxWindow* control, const wxString& name) {
    control->SetName(name);
#if defined(__WXGTK__)
    // The toolkit tells assistive technologies about its widgets through
    // their accessible objects; the window name is not among what it tells.
    using GetAccessible = void* (*)(void*);
    using SetName = void (*)(void*, const char*);
    using GetChild = void* (*)(void*);
    static const auto accessible = RuntimeCall<GetAccessible>("gtk_widget_get_accessible");
    static const auto setName = RuntimeCall<SetName>("atk_object_set_name");
    static const auto child = RuntimeCall<GetChild>("gtk_bin_get_child");
    if (!accessible || !setName) return;
    const wxScopedCharBuffer text = name.utf8_str();
    const auto nameWidget = [&](void* widget) {
        if (void* object = widget ? accessible(widget) : nullptr) setName(object, text.data());
    };
    void* widget = control->GetHandle();
    nameWidget(widget);
    // In a field with a drop-down list, the part that takes the focus is
    // the text entry inside it.
    if (dynamic_cast<wxComboBox*>(control) && widget && child) nameWidget(child(widget));
#endif
}

}  // namespace quillmere
