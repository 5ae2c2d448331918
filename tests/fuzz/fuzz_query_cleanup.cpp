// Query clean-up and reference lists: NormaliseQuery, LooksLikeReference and
// ExpandReferenceList, the one-pass expansion compared with the step-by-step
// one on the raw and on the cleaned-up text.
#include "FuzzSupport.h"
#include "refs/References.h"
#include "tests/refs/ExpandByTheSteps.h"

namespace {

using namespace quillmere;

void CompareExpansions(std::string_view text) {
    const std::string fast = ExpandReferenceList(text);
    if (fast.size() > MaxExpandedListLength) fuzz::Finding("expansion past its limit", text);
    // Near the limit the one-pass expansion stops where the other goes on.
    if (fast.size() + text.size() + 64 >= MaxExpandedListLength) return;
    if (fast != bythesteps::ExpandReferenceListByTheSteps(text)) fuzz::Finding("expansions differ", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::Text(data, size);
    std::string query(input);
    NormaliseQuery(query);
    (void)LooksLikeReference(query);
    CompareExpansions(input);
    CompareExpansions(query);
    return 0;
}
