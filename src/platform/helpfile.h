#pragma once

// The help file: topics numbered by their help context, written in a small
// plain-text format (described at the top of lumiwin.hlp) and turned into
// the simple HTML the help window shows. No Qt here, so the parser can be
// tested on its own.

#include <string>
#include <string_view>
#include <vector>

struct HelpSpan {
    enum class Kind { Text, Bold, Link };
    Kind kind = Kind::Text;
    std::string text;  // for a link written [[N]], empty: the target's title stands in
    int target = 0;    // links only
};

struct HelpBlock {
    enum class Kind { Paragraph, Heading, Item, Row };
    Kind kind = Kind::Paragraph;
    // One cell for every kind but Row, which has one per column.
    std::vector<std::vector<HelpSpan>> cells;
};

struct HelpTopic {
    int context = 0;
    std::string title;
    std::vector<HelpBlock> blocks;
    int line = 0;  // of its @topic line, for messages
};

struct HelpFile {
    std::vector<HelpTopic> topics;  // in file order
    int indexContext = -1;          // the topic that Index shows

    const HelpTopic* Find(int context) const;
    const HelpTopic* Index() const { return Find(indexContext); }
};

// Parses the text of a help file. On failure returns false and says why,
// with the line number, in `error`.
bool ParseHelpText(std::string_view text, HelpFile& file, std::string& error);
// Reads and parses a file; a file that cannot be read is an error too.
bool LoadHelpFile(const std::string& path, HelpFile& file, std::string& error);

// Contexts of every link of a topic, in order, repeats included.
std::vector<int> LinkTargets(const HelpTopic& topic);

// The topic as an HTML fragment; links are <a href="topic:N">.
std::string TopicHtml(const HelpFile& file, const HelpTopic& topic);
// The context of a "topic:N" link, or -1 for anything else.
int ContextOfLink(std::string_view href);
