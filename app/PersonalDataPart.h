// The reader's own data in the window: the database opened at start (a
// damaged one kept aside with its newest backup offered), the bookmark,
// highlight and note commands on the verses selected or the passage shown,
// the highlight menu, the note editor, and the questions and messages the
// bookmark and note pages ask for. Every change shows the page again at
// the same scroll position.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "personal/Records.h"
#include "session/PersonalSession.h"

class wxFrame;

namespace quillmere {

class PageViewWindow;

class PersonalDataPart {
public:
    // currentQuery: the query of the page shown; run: runs a query without
    // a history entry, keeping the scroll position.
    PersonalDataPart(wxFrame& window, PageViewWindow& view, std::function<std::string()> currentQuery,
                     std::function<void(const std::string&)> run);

    // Opens the database (for reading: it is made at the first change); a
    // damaged one is kept aside and its newest backup offered.
    void Open(const std::string& path);
    PersonalSession& Session() { return session_; }

    void Bookmark();
    // colour: a HighlightNumber, 0 takes the highlight off.
    void Highlight(int colour);
    void ShowHighlightMenu();
    // The note editor on the first note of the verses selected or the
    // passage shown, or a new note there.
    void EditNote();
    // A link of a bookmark or note page ("note:", "bookmark:"): run without
    // a history entry; true when the target was one.
    bool FollowLink(const std::string& target);

    // For the dispatcher (QueryHost).
    bool OpenNoteEditor(std::string_view reference);
    std::optional<std::string> AskText(std::string_view prompt, std::string_view caption, std::string_view value);
    void ReportError(std::string_view message);
    // The database opened for writing (it is made at the first change);
    // false, the reason told, when it cannot be.
    bool EnsureWritable();

private:
    // The verses selected in the page, else the passage the page shows.
    std::optional<Passage> TargetPassage();
    std::optional<Passage> SelectedPassage();
    void EditNoteOn(const Passage& passage);
    void PopUpHighlightMenu();
    void ShowAgain() { run_(currentQuery_()); }

    wxFrame& window_;
    PageViewWindow& view_;
    std::function<std::string()> currentQuery_;
    std::function<void(const std::string&)> run_;
    PersonalSession session_;
    std::string path_;
};

}  // namespace quillmere
