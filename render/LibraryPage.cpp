/*
 * Renders the library page from a LibraryPageData gathered beforehand. It shows an optional
 * message, then either the reason modules cannot be read or three tables of installed modules by
 * kind, the folders read and one section per repository. The last cell of each row holds
 * "library:" links whose text after the prefix names an action and its arguments, such as "install
 * REPO MODULE". The page only builds these links and changes nothing itself.
 */
#include "render/LibraryPage.h"

#include <algorithm>

#include "render/HtmlText.h"

namespace quillmere {

namespace {

std::string Escaped(std::string_view text) { return EscapeHtmlText(text); }

// The action is escaped for the attribute, but the link text is inserted as given, so callers pass
// it as HTML.
std::string ActionLink(std::string_view action, std::string_view text) {
    return "<a href=\"library:" + Escaped(action) + "\">" + std::string(text) + "</a>";
}

// The fallback is escaped too: a missing language shows as "?" and a missing licence as "not
// stated".
std::string Or(std::string_view value, std::string_view otherwise) {
    return Escaped(value.empty() ? otherwise : value);
}

// A table row: the module's name and description, language, version and
// licence, then what can be done with it.
std::string ModuleRow(const ModuleInfo& m, const std::string& actions) {
    return "<tr><td><b>" + Escaped(m.name) + "</b></td><td>" + Or(m.description, "") + "</td><td>" +
           Or(m.language, "?") + "</td><td>" + Or(m.version, "?") + "</td><td>" + Or(m.licence, "not stated") +
           "</td><td>" + actions + "</td></tr>";
}

constexpr std::string_view TableHead =
    "<table cellpadding=4><tr><th align=left>Module</th><th align=left>Description</th><th "
    "align=left>Language</th><th align=left>Version</th><th align=left>Licence</th><th></th></tr>";

// Bibles get a parallel toggle, where "parallel -" stops the current one, and commentaries get a
// make-default link; other kinds have no kind-specific action. Only modules in the user's folder
// can be removed, and that link is joined to the first action by a middle dot.
std::string InstalledActions(const ModuleInfo& m, const LibraryPageData& data) {
    std::string actions;
    if (m.kind == ModuleKind::Bible) {
        actions = m.name == data.parallelModule ? std::string("shown in parallel (") + ActionLink("parallel -", "stop") + ")"
                                                : ActionLink("parallel " + m.name, "use as parallel Bible");
    } else if (m.kind == ModuleKind::Commentary) {
        actions = m.name == data.commentary ? std::string("the default commentary")
                                            : ActionLink("commentary " + m.name, "make default");
    }
    if (m.inUserFolder) {
        if (!actions.empty()) actions += " &middot; ";
        actions += ActionLink("remove " + m.name, "remove");
    }
    return actions;
}

// Rows keep the order of data.installed. When no module is of this kind, the none sentence
// replaces the whole table, header included.
void AppendInstalled(Page& page, const LibraryPageData& data, ModuleKind kind, std::string_view title,
                     std::string_view none) {
    page.AppendCell(HeadingFragment(page.preferences(), "h2", title));
    std::string rows;
    for (const ModuleInfo& m : data.installed)
        if (m.kind == kind) rows += ModuleRow(m, InstalledActions(m, data));
    page.AppendCell(rows.empty() ? std::string(none) : std::string(TableHead) + rows + "</table>");
    page.RowBreak();
}

// Matches by name alone, across every kind, so a repository module sharing the name of any
// installed module shows as installed.
bool IsInstalled(const LibraryPageData& data, const std::string& name) {
    return std::any_of(data.installed.begin(), data.installed.end(),
                       [&](const ModuleInfo& m) { return m.name == name; });
}

void AppendRepositories(Page& page, const LibraryPageData& data) {
    page.AppendCell(HeadingFragment(page.preferences(), "h2", "Install from a module repository"));
    page.AppendCell(
        "Quillmere reaches the network only when you click <i>refresh</i> or <i>install</i> here. Modules are "
        "installed into your own module folder.");
    page.RowBreak();
    for (const LibraryRepository& r : data.repositories) {
        const std::string& name = r.repository.name;
        page.AppendCell("<h3>" + Escaped(name) + "</h3>" + Escaped(r.repository.address) + " &middot; " +
                        ActionLink("refresh " + name, r.repository.refreshed ? "refresh the list" : "fetch the list"));
        page.RowBreak();
        // Until a repository has been refreshed, only its heading and fetch link are shown, not an
        // empty table.
        if (!r.repository.refreshed) continue;
        std::string rows;
        for (const ModuleInfo& m : r.modules) {
            const std::string action = IsInstalled(data, m.name) ? std::string("installed")
                                                                 : ActionLink("install " + name + ' ' + m.name, "install");
            rows += ModuleRow(m, action);
        }
        page.AppendCell(rows.empty() ? std::string("The repository offered no modules.")
                                     : std::string(TableHead) + rows + "</table>");
        page.RowBreak();
    }
    page.AppendCell(
        "To add a repository, type <i>library:add NAME ADDRESS</i> into the search field, for example "
        "<i>library:add Mine https://example.org/modules</i>.");
    page.RowBreak();
}

}  // namespace

void LibraryPage(Page& page, const LibraryPageData& data) {
    page.RowBreak();
    const SingleColumnPart single(page);
    page.AppendCell(HeadingFragment(page.preferences(), "h1", "Library"));
    page.RowBreak();
    if (!data.message.empty()) {
        page.AppendCell("<b>" + Escaped(data.message) + "</b>");
        page.RowBreak();
        page.RowBreak();
    }
    // Without modules the page ends here, after the message, pointing to the .qmpar route instead
    // of the tables and repositories.
    if (!data.available) {
        const std::string why =
            data.unavailable.empty() ? "Modules are not available in this build of Quillmere." : data.unavailable;
        page.AppendCell(Escaped(why) +
                        " A parallel Bible can still be loaded from a .qmpar file in <a "
                        "href=\"about:settings\">Settings</a>.");
        page.RowBreak();
        return;
    }
    AppendInstalled(page, data, ModuleKind::Bible, "Bibles", "No Bible modules are installed.");
    AppendInstalled(page, data, ModuleKind::Commentary, "Commentaries", "No commentaries are installed.");
    AppendInstalled(page, data, ModuleKind::Dictionary, "Dictionaries", "No dictionaries are installed.");
    std::string folders = "Module folders read: ";
    // Folders are joined with ", "; with none listed, the line ends after its label.
    for (std::size_t i = 0; i < data.folders.size(); ++i) folders += (i ? ", " : "") + Escaped(data.folders[i]);
    page.AppendCell(folders);
    page.RowBreak();
    AppendRepositories(page, data);
}

}  // namespace quillmere
