// The help file's text, whatever it holds.
#include <string>

#include "fuzz.h"
#include "platform/helpfile.h"

// Parses the input as help text and, when that succeeds, follows the links of each topic both as
// numbers and as written in its page.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    HelpFile file;
    std::string error;
    bool ok = ParseHelpText(text, file, error);
    FUZZ_CHECK(ok == error.empty());
    // The result is ignored; the call only has to survive any text.
    ContextOfLink(text);
    if (!ok) return 0;
    for (const HelpTopic& topic : file.topics) {
        FUZZ_CHECK(file.Find(topic.context) != nullptr);
        std::string html = TopicHtml(file, topic);
        for (int target : LinkTargets(topic)) {
            // Negative targets have no "topic:" form to read back.
            if (target < 0) continue;
            FUZZ_CHECK(ContextOfLink("topic:" + std::to_string(target)) == target);
        }
        // Every link the page holds leads to a topic number.
        for (std::size_t at = html.find("href=\""); at != std::string::npos;
             at = html.find("href=\"", at + 1)) {
            // The 6 skips href=" itself, so the link runs from at + 6 up to the closing quote.
            std::size_t end = html.find('"', at + 6);
            FUZZ_CHECK(end != std::string::npos);
            FUZZ_CHECK(ContextOfLink(std::string_view(html).substr(at + 6, end - at - 6)) >= 0);
        }
    }
    return 0;
}
