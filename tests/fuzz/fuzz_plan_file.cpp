// The plan file reader over any bytes: a plan it reads has days of valid
// passages within the limit, and written out again (a title line, a line of
// references a day) reads back to the same verses day by day; a file it
// refuses comes with a reason naming a line.
#include "FuzzSupport.h"
#include "personal/ReadingPlans.h"

namespace {

std::vector<std::pair<int, int>> VersesOf(const std::vector<quillmere::Passage>& day) {
    std::vector<std::pair<int, int>> verses;
    for (const quillmere::Passage& p : day) verses.emplace_back(p.first, p.last);
    return verses;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmere;
    const std::string_view input = fuzz::Text(data, size);
    std::vector<std::string> errors;
    const auto plan = ReadPlanText(input, "fuzz", errors);
    if (!plan) {
        if (errors.empty() || !errors.front().starts_with("line ")) fuzz::Finding("a refused plan without a line", input);
        return 0;
    }
    if (!errors.empty()) fuzz::Finding("a plan read with errors", input);
    if (plan->title.empty() || plan->days.empty() || plan->days.size() > MaxPlanDays)
        fuzz::Finding("a plan without a title or days, or too long", input);
    std::string again = plan->title + "\n";
    for (const auto& day : plan->days) {
        if (day.empty()) fuzz::Finding("an empty day", input);
        for (const Passage& p : day) {
            if (p.first < 0 || p.last >= VerseCount || p.last < p.first) fuzz::Finding("a passage of no verses", input);
        }
        again += DayText(day) + "\n";
    }
    std::vector<std::string> errorsAgain;
    const auto back = ReadPlanText(again, "fuzz", errorsAgain);
    if (!back || back->days.size() != plan->days.size()) fuzz::Finding("a plan written out not read back", input);
    for (std::size_t d = 0; d < plan->days.size(); ++d) {
        // A passage across chapters is written as a list of its pieces.
        std::vector<int> a, b;
        for (const auto& [first, last] : VersesOf(plan->days[d]))
            for (int v = first; v <= last; ++v) a.push_back(v);
        for (const auto& [first, last] : VersesOf(back->days[d]))
            for (int v = first; v <= last; ++v) b.push_back(v);
        if (a != b) fuzz::Finding("a day read back to other verses", input);
    }
    return 0;
}
