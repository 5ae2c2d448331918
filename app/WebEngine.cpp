/*
 * Calls into the web engine, GLib and GDK through functions that RuntimeCall looks up by name, and
 * checks each one before use; a missing call or a null handle makes the function return false, 0
 * or nothing. For signals, the caller's function pointer and context are packed into a heap
 * Receiver and handed to g_signal_connect_data with ForgetReceiver as its destroy notify, so GLib
 * owns the Receiver until the handler goes. OnMessage, OnFound and OnFailed unpack it and forward
 * the report. engineVariableSet is written by PrepareProcess and read by OpenInBrowser, so only
 * variables set before a launch are removed from the browser's environment.
 */
#include "app/WebEngine.h"

#include <cstdlib>
#include <iterator>

#include "app/RuntimeCall.h"

namespace quillmere::engine {

namespace {

// A callback of the window's and its context, handed to a toolkit signal and
// deleted when the signal is disconnected.
template <typename Callback>
struct Receiver {
    // A plain function pointer, so every signal handler of one kind can share one trampoline; the
    // context goes back to it as its first argument.
    Callback receive;
    void* context;
};

// GLib calls this when the handler is disconnected or the object is finalized, so each Receiver is
// deleted exactly once, by GLib and never by the caller.
template <typename Callback>
void ForgetReceiver(void* data, void* /*closure*/) {
    delete static_cast<Receiver<Callback>*>(data);
}

// The handler of the content manager's "script-message-received" signal.
void OnMessage(void* /*manager*/, void* result, void* data) {
    using GetValue = void* (*)(void*);
    using ToString = char* (*)(void*);
    using Free = void (*)(void*);
    // Static, so each name is looked up once per process, not once per message.
    static const auto getValue = RuntimeCall<GetValue>("webkit_javascript_result_get_js_value");
    static const auto toString = RuntimeCall<ToString>("jsc_value_to_string");
    static const auto release = RuntimeCall<Free>("g_free");
    // A missing call or an empty result drops the message without telling the receiver.
    if (!getValue || !toString || !release || !result) return;
    void* value = getValue(result);
    if (!value) return;
    char* text = toString(value);
    if (!text) return;
    const auto* receiver = static_cast<const Receiver<MessageReceiver>*>(data);
    // The text is freed right after this call, so the receiver must copy anything it keeps.
    receiver->receive(receiver->context, text);
    // jsc_value_to_string hands over a new string, which the caller frees with g_free.
    release(text);
}

// The variables PrepareProcess set (those the user had not set), kept out of
// the programs the window starts for the user.
enum EngineVariable : std::size_t { CompositingOff, SystemAllocator, AllocatorTunables, ToolkitGl };
// Indexed by EngineVariable, so this order must match the enum's.
constexpr const char* EngineVariables[] = {"WEBKIT_DISABLE_COMPOSITING_MODE", "Malloc", "GLIBC_TUNABLES", "GDK_GL"};
bool engineVariableSet[std::size(EngineVariables)] = {};

// True when the variable now holds this process's value, false when the user had set it. The flag
// is checked first because a second call would otherwise find our own value through getenv and
// wrongly answer false.
bool SetForEngine(EngineVariable which, const char* value) {
    if (engineVariableSet[which]) return true;
    if (std::getenv(EngineVariables[which])) return false;
    // Overwrite 0 keeps a value that appeared between the getenv check and this call.
    setenv(EngineVariables[which], value, 0);
    engineVariableSet[which] = true;
    return true;
}

}  // namespace

void PrepareProcess() {
    // Read by the engine's processes when they start; a value the user set
    // is kept. (Setting the view's acceleration policy instead, after the
    // view exists, stalls the first page load until the next one.)
    const bool drawnWithoutGpu = SetForEngine(CompositingOff, "1");
    // The engine's page process allocates with the C library's allocator,
    // in huge pages where the system offers them, instead of its own
    // allocator, which hands memory back and takes it again page by page:
    // a page of thousands of verses was laid out in two fifths less time.
    // Pages here never run script of their own, so the own allocator's
    // guard against script exploits buys nothing.
    SetForEngine(SystemAllocator, "1");
    SetForEngine(AllocatorTunables, "glibc.malloc.hugetlb=1");
    // Pages drawn without the GPU need no OpenGL in the toolkit either; it
    // would load the system's GL drivers while the toolkit starts.
    if (drawnWithoutGpu) SetForEngine(ToolkitGl, "disable");
}

bool OpenInBrowser(const std::string& url) {
    using GetDisplay = void* (*)();
    using GetContext = void* (*)(void*);
    using Unset = void (*)(void*, const char*);
    using Launch = int (*)(const char*, void*, void**);
    using Unref = void (*)(void*);
    // Not static, so these are looked up again on every launch.
    const auto getDisplay = RuntimeCall<GetDisplay>("gdk_display_get_default");
    const auto getContext = RuntimeCall<GetContext>("gdk_display_get_app_launch_context");
    const auto unset = RuntimeCall<Unset>("g_app_launch_context_unsetenv");
    const auto launch = RuntimeCall<Launch>("g_app_info_launch_default_for_uri");
    const auto unref = RuntimeCall<Unref>("g_object_unref");
    const auto freeError = RuntimeCall<Unref>("g_error_free");
    if (!getDisplay || !getContext || !unset || !launch || !unref || !freeError) return false;
    void* display = getDisplay();
    // A display is needed to get a launch context; without one nothing is launched.
    void* context = display ? getContext(display) : nullptr;
    if (!context) return false;
    // Only the variables this process set are unset for the browser, so values the user exported
    // still reach it.
    for (std::size_t i = 0; i < std::size(EngineVariables); ++i) {
        if (engineVariableSet[i]) unset(context, EngineVariables[i]);
    }
    void* error = nullptr;
    // A nonzero gboolean means some program accepted the address.
    const bool launched = launch(url.c_str(), context, &error) != 0;
    // The GError is only freed; failure reaches the caller just as false.
    if (error) freeError(error);
    // The launch context from GDK is a new reference, dropped here after the launch.
    unref(context);
    return launched;
}

void ConfigureView(void* nativeView) {
    using GetSettings = void* (*)(void*);
    using SetFlag = void (*)(void*, int);
    const auto getSettings = RuntimeCall<GetSettings>("webkit_web_view_get_settings");
    if (!nativeView || !getSettings) return;
    void* settings = getSettings(nativeView);
    if (!settings) return;
    // Each setting is applied on its own, so an engine lacking one call still gets the other.
    if (const auto set = RuntimeCall<SetFlag>("webkit_settings_set_enable_javascript_markup")) set(settings, 0);
    if (const auto set = RuntimeCall<SetFlag>("webkit_settings_set_enable_developer_extras")) set(settings, 0);
}

void GrabFocus(void* nativeView) {
    using Grab = void (*)(void*);
    if (const auto grab = RuntimeCall<Grab>("gtk_widget_grab_focus"); grab && nativeView) grab(nativeView);
}

void SetCaretBrowsing(void* nativeView, bool on) {
    using GetSettings = void* (*)(void*);
    using SetFlag = void (*)(void*, int);
    const auto getSettings = RuntimeCall<GetSettings>("webkit_web_view_get_settings");
    const auto set = RuntimeCall<SetFlag>("webkit_settings_set_enable_caret_browsing");
    if (!nativeView || !getSettings || !set) return;
    // Converted to 1 or 0 for the engine's gboolean argument.
    if (void* settings = getSettings(nativeView)) set(settings, on ? 1 : 0);
}

unsigned long ConnectMessageHandler(void* nativeView, const char* name, MessageReceiver receive, void* context) {
    using GetManager = void* (*)(void*);
    using Register = int (*)(void*, const char*);
    using Handler = void (*)(void*, void*, void*);
    using Notify = void (*)(void*, void*);
    using Connect = unsigned long (*)(void*, const char*, Handler, void*, Notify, int);
    const auto getManager = RuntimeCall<GetManager>("webkit_web_view_get_user_content_manager");
    const auto registerHandler = RuntimeCall<Register>("webkit_user_content_manager_register_script_message_handler");
    const auto connect = RuntimeCall<Connect>("g_signal_connect_data");
    // A 0 return tells the caller to fall back to the toolkit's own registration.
    if (!nativeView || !receive || !getManager || !registerHandler || !connect) return 0;
    void* manager = getManager(nativeView);
    if (!manager) return 0;
    // The detail after "::" limits the handler to messages posted to this one name; "page" would
    // give "script-message-received::page".
    const std::string signal = std::string("script-message-received::") + name;
    const unsigned long connection =
        connect(manager, signal.c_str(), &OnMessage, new Receiver<MessageReceiver>{receive, context},
                &ForgetReceiver<MessageReceiver>, 0);
    if (connection == 0) return 0;
    // On failure the new handler is disconnected again, which also frees its Receiver through
    // ForgetReceiver.
    if (!registerHandler(manager, name)) {
        DisconnectMessageHandler(nativeView, connection);
        return 0;
    }
    return connection;
}

void DisconnectMessageHandler(void* nativeView, unsigned long connection) {
    using GetManager = void* (*)(void*);
    using Disconnect = void (*)(void*, unsigned long);
    const auto getManager = RuntimeCall<GetManager>("webkit_web_view_get_user_content_manager");
    const auto disconnect = RuntimeCall<Disconnect>("g_signal_handler_disconnect");
    if (!nativeView || connection == 0 || !getManager || !disconnect) return;
    if (void* manager = getManager(nativeView)) disconnect(manager, connection);
}

bool RunScriptIgnoringResult(void* nativeView, const std::string& script) {
    using RunJavascript = void (*)(void*, const char*, void*, void*, void*);
    // Null cancellable, callback and user data: the engine is asked for no result, so nothing
    // calls back into a view that may be gone.
    static const auto run = RuntimeCall<RunJavascript>("webkit_web_view_run_javascript");
    if (!run || !nativeView) return false;
    run(nativeView, script.c_str(), nullptr, nullptr, nullptr);
    return true;
}

namespace {

void OnFound(void* /*controller*/, unsigned count, void* data) {
    const auto* receiver = static_cast<const Receiver<FindReceiver>*>(data);
    receiver->receive(receiver->context, count);
}

// A failed search reaches the receiver as a count of 0, so one callback covers both outcomes.
void OnFailed(void* /*controller*/, void* data) {
    const auto* receiver = static_cast<const Receiver<FindReceiver>*>(data);
    receiver->receive(receiver->context, 0);
}

// Every find call goes through this, so a null view or a missing lookup means no controller and a
// false return.
void* FindController(void* nativeView) {
    using GetController = void* (*)(void*);
    static const auto get = RuntimeCall<GetController>("webkit_web_view_get_find_controller");
    return get && nativeView ? get(nativeView) : nullptr;
}

// The engine's find options: case ignored, wrapping around, backwards.
constexpr unsigned CaseInsensitive = 1u << 0;
// Passed to the engine as raw bits, so these values must match the engine's own find options.
constexpr unsigned Backwards = 1u << 3;
constexpr unsigned WrapAround = 1u << 4;

}  // namespace

FindConnection ConnectFindReports(void* nativeView, FindReceiver receive, void* context) {
    using Notify = void (*)(void*, void*);
    using Connect = unsigned long (*)(void*, const char*, void*, void*, Notify, int);
    static const auto connect = RuntimeCall<Connect>("g_signal_connect_data");
    void* controller = FindController(nativeView);
    FindConnection connection;
    if (!controller || !connect || !receive) return connection;
    // Each signal gets its own Receiver, since each is freed separately when its own handler is
    // disconnected.
    connection.found = connect(controller, "found-text", reinterpret_cast<void*>(&OnFound),
                               new Receiver<FindReceiver>{receive, context}, &ForgetReceiver<FindReceiver>, 0);
    connection.failed = connect(controller, "failed-to-find-text", reinterpret_cast<void*>(&OnFailed),
                                new Receiver<FindReceiver>{receive, context}, &ForgetReceiver<FindReceiver>, 0);
    return connection;
}

// Requires the same view that was given to ConnectFindReports, since the handler ids belong to its
// controller.
void DisconnectFindReports(void* nativeView, FindConnection& connection) {
    using Disconnect = void (*)(void*, unsigned long);
    static const auto disconnect = RuntimeCall<Disconnect>("g_signal_handler_disconnect");
    void* controller = FindController(nativeView);
    if (controller && disconnect) {
        if (connection.found) disconnect(controller, connection.found);
        if (connection.failed) disconnect(controller, connection.failed);
    }
    // Reset even when no controller was found, so the ids are never used twice.
    connection = {};
}

bool FindText(void* nativeView, const std::string& text, bool backwards) {
    using Search = void (*)(void*, const char*, unsigned, unsigned);
    static const auto search = RuntimeCall<Search>("webkit_find_controller_search");
    void* controller = FindController(nativeView);
    if (!controller || !search) return false;
    // Ends the previous search first, so its highlights do not stay under the new ones.
    EndFind(nativeView);
    // The largest unsigned value is the match limit, so the reported count is not cut off below
    // it.
    search(controller, text.c_str(), CaseInsensitive | WrapAround | (backwards ? Backwards : 0u), ~0u);
    return true;
}

bool FindNextMatch(void* nativeView, bool backwards) {
    using Step = void (*)(void*);
    static const auto next = RuntimeCall<Step>("webkit_find_controller_search_next");
    static const auto previous = RuntimeCall<Step>("webkit_find_controller_search_previous");
    void* controller = FindController(nativeView);
    // Only the direction asked for must exist; a view lacking just that call returns false.
    const Step step = backwards ? previous : next;
    if (!controller || !step) return false;
    step(controller);
    return true;
}

bool EndFind(void* nativeView) {
    using Finish = void (*)(void*);
    static const auto finish = RuntimeCall<Finish>("webkit_find_controller_search_finish");
    void* controller = FindController(nativeView);
    if (!controller || !finish) return false;
    finish(controller);
    return true;
}

}  // namespace quillmere::engine
