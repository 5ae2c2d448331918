#include "personal/ReadingPlans.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>

#include "data/AsciiText.h"
#include "personal/Passages.h"

namespace quillmere {

namespace {

constexpr std::array<BuiltInPlanName, 4> Plans{{
    {"bible-in-a-year", "The Bible in a year"},
    {"ot-nt-in-a-year", "Old and New Testament side by side in a year"},
    {"nt-in-90-days", "The New Testament in 90 days"},
    {"psalms-proverbs-month", "Psalms and Proverbs in a month"},
}};

struct Chapter {
    int book = 0;  // 0 .. BookCount - 1
    VerseIndex first = 0;
    VerseIndex end = 0;  // one past the last verse
};

// The chapter number of a verse ("Genesis 12:3 ..." -> 12).
int ChapterOf(VerseIndex v) {
    const std::string_view s = VerseTable[v];
    const std::size_t colon = s.find(':');
    std::size_t at = colon;
    while (at > 0 && s[at - 1] >= '0' && s[at - 1] <= '9') --at;
    int n = 0;
    for (; at < colon; ++at) n = n * 10 + (s[at] - '0');
    return n;
}

// Every chapter of the text in order, read from the verse table: within a
// book the chapters follow one another, so each chapter's end is found by
// a search from its start (a few verses read a chapter, not all of them:
// the welcome page with a running plan makes its plan).
const std::vector<Chapter>& Chapters() {
    static const std::vector<Chapter> chapters = [] {
        std::vector<Chapter> list;
        list.reserve(1189);
        for (int book = 0; book < BookCount; ++book) {
            VerseIndex first = BookFirstVerseTable[book];
            const VerseIndex bookEnd = BookFirstVerseTable[book + 1];
            while (first < bookEnd) {
                const int chapter = ChapterOf(first);
                // Galloping from the chapter's start, then halving: the
                // verses read stay near one another.
                VerseIndex low = first + 1, step = 16;
                while (low + step < bookEnd && ChapterOf(low + step) == chapter) {
                    low += step + 1;
                    step *= 2;
                }
                VerseIndex high = std::min(low + step, bookEnd);  // the end is in [low, high]
                while (low < high) {
                    const VerseIndex mid = low + (high - low) / 2;
                    if (ChapterOf(mid) == chapter)
                        low = mid + 1;
                    else
                        high = mid;
                }
                list.push_back({book, first, low});
                first = low;
            }
        }
        return list;
    }();
    return chapters;
}

// The chapters [begin, end) of Chapters() shared out over days, in order:
// each day at least one chapter (while there are as many chapters as days),
// the days' verses as even as whole chapters allow.
std::vector<std::pair<std::size_t, std::size_t>> ShareOut(std::size_t begin, std::size_t end, std::size_t days) {
    const std::vector<Chapter>& all = Chapters();
    double total = 0;
    for (std::size_t i = begin; i < end; ++i) total += all[i].end - all[i].first;
    std::vector<std::pair<std::size_t, std::size_t>> out;
    if (end - begin < days) {
        // Fewer chapters than days (the New Testament beside the Old in a
        // year): one chapter a day, spread evenly, some days without.
        // Chapter i on day i * (days - 1) / (chapters - 1): the first on the
        // first day, the last on the last.
        const std::size_t n = end - begin;
        out.assign(days, {end, end});
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t d = n == 1 ? 0 : i * (days - 1) / (n - 1);
            out[d] = {begin + i, begin + i + 1};
        }
        return out;
    }
    double done = 0;
    std::size_t at = begin;
    for (std::size_t d = 0; d < days && at < end; ++d) {
        const std::size_t daysLeft = days - d;
        const double target = total * static_cast<double>(d + 1) / static_cast<double>(days);
        const std::size_t start = at;
        done += all[at].end - all[at].first;
        ++at;
        while (at < end && end - at > daysLeft - 1 &&
               done + (all[at].end - all[at].first) / 2.0 <= target) {
            done += all[at].end - all[at].first;
            ++at;
        }
        out.emplace_back(start, at);
    }
    return out;
}

// The passages of chapters [begin, end): one passage for each run of
// chapters of one book.
void AppendPassages(std::vector<Passage>& day, std::size_t begin, std::size_t end) {
    const std::vector<Chapter>& all = Chapters();
    for (std::size_t i = begin; i < end; ++i) {
        if (!day.empty() && i > begin && all[i - 1].book == all[i].book)
            day.back().last = all[i].end - 1;
        else
            day.push_back({all[i].first, all[i].end - 1});
    }
}

std::size_t FirstChapterOfBook(int book) {
    const std::vector<Chapter>& all = Chapters();
    std::size_t i = 0;
    while (i < all.size() && all[i].book < book) ++i;
    return i;
}

// One or two parts of the chapters, each shared out over the days; a day
// reads its share of each part.
ReadingPlan Make(const BuiltInPlanName& named, std::vector<std::pair<std::size_t, std::size_t>> parts,
                 std::size_t days) {
    ReadingPlan plan{std::string(named.name), std::string(named.title), {}};
    plan.days.resize(days);
    for (const auto& [begin, end] : parts) {
        const auto shares = ShareOut(begin, end, days);
        for (std::size_t d = 0; d < shares.size(); ++d) {
            if (shares[d].first < shares[d].second) AppendPassages(plan.days[d], shares[d].first, shares[d].second);
        }
    }
    return plan;
}

ReadingPlan MakeBuiltIn(const BuiltInPlanName& named) {
    const std::size_t all = Chapters().size();
    const std::size_t matthew = FirstChapterOfBook(39);
    const std::size_t psalms = FirstChapterOfBook(18), proverbs = FirstChapterOfBook(19),
                      ecclesiastes = FirstChapterOfBook(20);
    if (named.name == "bible-in-a-year") return Make(named, {{0, all}}, 365);
    if (named.name == "ot-nt-in-a-year") return Make(named, {{0, matthew}, {matthew, all}}, 365);
    if (named.name == "nt-in-90-days") return Make(named, {{matthew, all}}, 90);
    return Make(named, {{psalms, proverbs}, {proverbs, ecclesiastes}}, 31);
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A piece of a line quoted in a message: printable ASCII, cut short.
std::string Quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s.substr(0, 60)) out += (c >= ' ' && c < 127) ? c : '?';
    if (s.size() > 60) out += "...";
    return out + "\"";
}

constexpr std::size_t MaxReportedErrors = 5;

}  // namespace

std::span<const BuiltInPlanName> BuiltInPlans() { return Plans; }

const ReadingPlan* BuiltInPlan(std::string_view name) {
    static std::array<std::unique_ptr<ReadingPlan>, Plans.size()> made;
    static std::mutex making;
    for (std::size_t i = 0; i < Plans.size(); ++i) {
        if (Plans[i].name != name) continue;
        const std::lock_guard lock(making);
        if (!made[i]) made[i] = std::make_unique<ReadingPlan>(MakeBuiltIn(Plans[i]));
        return made[i].get();
    }
    return nullptr;
}

std::optional<ReadingPlan> ReadPlanText(std::string_view text, std::string_view name,
                                        std::vector<std::string>& errors) {
    errors.clear();
    ReadingPlan plan;
    plan.name = std::string(name);
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    bool badDays = false;
    auto error = [&](const std::string& message) {
        badDays = true;
        if (errors.size() < MaxReportedErrors) errors.push_back("line " + std::to_string(lineNumber) + ": " + message);
    };
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (raw.size() > MaxPlanLine) {
            error("the line is longer than " + std::to_string(MaxPlanLine) + " bytes");
            continue;
        }
        const std::string_view line = Trimmed(raw);
        if (line.empty() || line.front() == '#') continue;
        if (line.find('\0') != std::string_view::npos) {
            error("the line holds a zero byte; a plan file is plain text");
            continue;
        }
        if (plan.title.empty()) {
            plan.title = std::string(line);
            continue;
        }
        if (plan.days.size() >= MaxPlanDays) {
            error("a plan has at most " + std::to_string(MaxPlanDays) + " days");
            break;
        }
        std::vector<Passage> day;
        std::size_t itemStart = 0;
        while (itemStart <= line.size()) {
            std::size_t itemEnd = line.find(';', itemStart);
            if (itemEnd == std::string_view::npos) itemEnd = line.size();
            const std::string_view item = Trimmed(line.substr(itemStart, itemEnd - itemStart));
            itemStart = itemEnd + 1;
            if (item.empty()) continue;
            const auto passage = PassageOfReference(item);
            if (!passage) {
                error(Quoted(item) + " names no passage of the Bible (a day is references separated by \";\")");
                day.clear();
                break;
            }
            day.push_back(*passage);
        }
        if (!day.empty()) plan.days.push_back(std::move(day));
    }
    if (badDays) return std::nullopt;
    if (plan.title.empty() || plan.days.empty()) {
        lineNumber = lineNumber == 0 ? 1 : lineNumber;
        errors.push_back("line " + std::to_string(lineNumber) +
                         ": the plan has no days (a plan file is a title line, then one line of references a day)");
        return std::nullopt;
    }
    if (plan.title.size() > 200) plan.title.resize(200);
    return plan;
}

std::string PlanNameOfFile(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (const std::size_t dot = file.rfind('.'); dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
    std::string name;
    for (char c : file) {
        const char lower = AsciiLowerChar(c);
        if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) name += lower;
        else if ((c == '-' || c == ' ' || c == '_') && !name.empty() && name.back() != '-') name += '-';
    }
    while (!name.empty() && name.back() == '-') name.pop_back();
    if (name.empty()) name = "plan";
    if (BuiltInPlan(name)) name = "file-" + name;
    return name.substr(0, 64);
}

std::string DayText(const std::vector<Passage>& day) {
    std::string text;
    for (const Passage& p : day) {
        if (!text.empty()) text += "; ";
        text += PassageText(p);
    }
    return text;
}

}  // namespace quillmere
