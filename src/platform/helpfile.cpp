/*
 * Parses the line-based markup of help files into topics made of blocks, cells and spans, and
 * writes a topic out as HTML. ParseHelpText cuts the text into lines for Parser, which collects a
 * paragraph or list item until something ends it and then has ParseInline split it into plain,
 * bold and link spans. The first error stops the parse, empties the file and leaves a message with
 * a line number. TopicHtml writes links as "topic:N" and ContextOfLink reads them back, so the two
 * must agree on that form.
 */
#include "platform/helpfile.h"

#include <algorithm>
#include <charconv>

#include "storage/filesystem.h"

namespace {

constexpr std::string_view kBlank = " \t";

// The result is a view into `s`, or an empty view when `s` holds nothing but blanks.
std::string_view Trim(std::string_view s) {
    std::size_t first = s.find_first_not_of(kBlank);
    if (first == std::string_view::npos) return {};
    std::size_t last = s.find_last_not_of(kBlank);
    return s.substr(first, last - first + 1);
}

std::string AtLine(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

// A topic number: digits only, and few enough to fit any context.
bool ParseContext(std::string_view s, int& context) {
    // Nine digits reach at most 999999999, below the 2147483647 a 32-bit int holds, so from_chars
    // cannot overflow and its result needs no check.
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    std::from_chars(s.data(), s.data() + s.size(), context);
    return true;
}

// Joins text to the last span when both are of one kind, so "a**b****c**" ends in a single bold
// span "bc". Links stay apart because each has its own target.
void AddText(std::vector<HelpSpan>& spans, HelpSpan::Kind kind, std::string_view text) {
    if (text.empty()) return;
    if (!spans.empty() && spans.back().kind == kind && kind != HelpSpan::Kind::Link) {
        spans.back().text += text;
        return;
    }
    spans.push_back({kind, std::string(text), 0});
}

std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// Splits running text into plain text, **bold** text and [[text|N]] links;
// a backslash takes the character after it literally.
bool ParseInline(std::string_view text, int line, std::vector<HelpSpan>& spans,
                 std::string& error) {
    // Plain characters gather here and are added just before the next link or bold run, which
    // keeps the spans in reading order.
    std::string plain;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            plain += text[i + 1];
            i += 2;
        } else if (text.compare(i, 2, "[[") == 0) {
            std::size_t close = text.find("]]", i + 2);
            if (close == std::string_view::npos) {
                error = AtLine(line, "a link is not closed with ]]");
                return false;
            }
            std::string_view inner = text.substr(i + 2, close - i - 2);
            // The last bar divides label from number: [[a|b|12]] has the label "a|b" and target
            // 12. [[12]] has no label, and AppendSpans finds one for it.
            std::size_t bar = inner.rfind('|');
            std::string_view label =
                bar == std::string_view::npos ? "" : Trim(inner.substr(0, bar));
            std::string_view number =
                Trim(bar == std::string_view::npos ? inner : inner.substr(bar + 1));
            HelpSpan span{HelpSpan::Kind::Link, Unescape(label), 0};
            if (!ParseContext(number, span.target)) {
                error = AtLine(
                    line, "the link [[" + std::string(inner) + "]] does not end in a topic number");
                return false;
            }
            AddText(spans, HelpSpan::Kind::Text, plain);
            plain.clear();
            spans.push_back(std::move(span));
            i = close + 2;
        } else if (text.compare(i, 2, "**") == 0) {
            std::string bold;
            std::size_t j = i + 2;
            // Only backslashes are special in here, so a [[ inside bold text stays as characters
            // and makes no link.
            while (j < text.size() && text.compare(j, 2, "**") != 0) {
                if (text[j] == '\\' && j + 1 < text.size()) ++j;
                bold += text[j++];
            }
            if (j >= text.size()) {
                error = AtLine(line, "bold text is not closed with **");
                return false;
            }
            AddText(spans, HelpSpan::Kind::Text, plain);
            plain.clear();
            AddText(spans, HelpSpan::Kind::Bold, bold);
            i = j + 2;
        } else {
            plain += text[i++];
        }
    }
    AddText(spans, HelpSpan::Kind::Text, plain);
    return true;
}

// The cells of a table row "| a | b |"; a bar inside a link or after a
// backslash does not split.
std::vector<std::string_view> SplitCells(std::string_view row) {
    std::vector<std::string_view> cells;
    std::size_t start = 1;  // after the leading bar
    bool inLink = false;
    // Runs one step past the end so that text after the last bar is stored too. "| a | b |" gives
    // "a" at index 4, "b" at 8 and an empty cell at 9, which is dropped below.
    for (std::size_t i = 1; i <= row.size(); ++i) {
        // The backslash stays in the cell, because ParseInline still has to see it.
        if (i + 1 < row.size() && row[i] == '\\') {
            ++i;
            continue;
        }
        if (i < row.size() && row.compare(i, 2, "[[") == 0) inLink = true;
        if (i < row.size() && row.compare(i, 2, "]]") == 0) inLink = false;
        if (i == row.size() || (row[i] == '|' && !inLink)) {
            cells.push_back(Trim(row.substr(start, i - start)));
            start = i + 1;
        }
    }
    // A closing bar leaves an empty last cell behind it.
    if (cells.size() > 1 && cells.back().empty()) cells.pop_back();
    return cells;
}

// Takes the lines in order through Line, then one call of Finish. `pending_` holds the paragraph
// or item still being collected, and that text reaches its topic only through Flush, so a line
// that starts something else flushes first to keep the blocks in order. The file and the error
// string belong to the caller and must outlive the parser.
class Parser {
public:
    Parser(HelpFile& file, std::string& error) : file_(file), error_(error) {}

    bool Line(std::string_view line, int number) {
        // Skipped without a flush, so such a line can stand inside a paragraph without splitting
        // it.
        if (!line.empty() && line[0] == '#') return true;
        if (line.empty()) return Flush();
        // The flush comes first, or the waiting text would land in the topic about to be opened.
        if (line[0] == '@') return Flush() && Directive(line, number);
        if (file_.topics.empty()) return Fail(AtLine(number, "text before the first @topic"));
        if (line.rfind("==", 0) == 0) {
            if (!Flush()) return false;
            return Block(HelpBlock::Kind::Heading, Trim(line.substr(2)), number);
        }
        if (line.rfind("* ", 0) == 0) {
            if (!Flush()) return false;
            // Headings and rows are complete in one line, but an item has to wait, as indented
            // lines may carry it on.
            Start(HelpBlock::Kind::Item, line.substr(2), number);
            return true;
        }
        if (line[0] == '|') {
            if (!Flush()) return false;
            HelpBlock row{HelpBlock::Kind::Row, {}};
            for (std::string_view cell : SplitCells(line)) {
                row.cells.emplace_back();
                if (!ParseInline(cell, number, row.cells.back(), error_)) return false;
            }
            Topic().blocks.push_back(std::move(row));
            return true;
        }
        // An item goes on only over indented lines, a paragraph over any line that starts nothing
        // else. After "* Open", the line "  a file" makes the item "Open a file", while "a file"
        // without the indent starts a paragraph.
        bool indented = line[0] == ' ' || line[0] == '\t';
        if (pendingKind_ == HelpBlock::Kind::Item && indented && !pending_.empty()) {
            Append(line);
            return true;
        }
        if (pendingKind_ == HelpBlock::Kind::Paragraph && !pending_.empty()) {
            Append(line);
            return true;
        }
        if (!Flush()) return false;
        Start(HelpBlock::Kind::Paragraph, line, number);
        return true;
    }

    // The flush comes before the check for text, since the last topic's only text may still be
    // waiting.
    bool Finish(int lastLine) {
        if (!Flush() || !CheckTopicHasText()) return false;
        if (file_.topics.empty()) return Fail(AtLine(lastLine, "the file holds no @topic"));
        if (file_.indexContext < 0) return Fail(AtLine(lastLine, "the file has no @index topic"));
        return true;
    }

private:
    // Text always goes to the topic opened last.
    HelpTopic& Topic() { return file_.topics.back(); }

    bool Fail(const std::string& message) {
        error_ = message;
        return false;
    }

    // "@topic 12 Opening files" gives the word "@topic", context 12 and the title "Opening files";
    // only the first gap after the number splits, so titles may hold blanks.
    bool Directive(std::string_view line, int number) {
        std::size_t end = line.find_first_of(kBlank);
        std::string_view word = line.substr(0, end);
        if (word != "@topic" && word != "@index")
            return Fail(AtLine(number, "unknown directive " + std::string(word)));
        std::string_view rest = end == std::string_view::npos ? "" : Trim(line.substr(end));
        std::size_t gap = rest.find_first_of(kBlank);
        int context = 0;
        if (!ParseContext(rest.substr(0, gap), context))
            return Fail(AtLine(number, std::string(word) + " needs a topic number"));
        std::string_view title = gap == std::string_view::npos ? "" : Trim(rest.substr(gap));
        if (title.empty()) return Fail(AtLine(number, std::string(word) + " needs a title"));
        if (file_.Find(context))
            return Fail(AtLine(number, "topic " + std::to_string(context) + " is defined twice"));
        if (word == "@index") {
            if (file_.indexContext >= 0) return Fail(AtLine(number, "a second @index topic"));
            file_.indexContext = context;
        }
        // This looks at the topic opened before, so it has to run before push_back makes the new,
        // still empty topic the last one.
        if (!CheckTopicHasText()) return false;
        file_.topics.push_back({context, std::string(title), {}, number});
        return true;
    }

    // Reports the line the topic began on, not the one where the lack of text was noticed.
    bool CheckTopicHasText() {
        if (!file_.topics.empty() && Topic().blocks.empty())
            return Fail(
                AtLine(Topic().line, "topic " + std::to_string(Topic().context) + " has no text"));
        return true;
    }

    // Overwrites `pending_`, so callers flush first. The number kept is that of the first line,
    // and an error in a later line of the same block is reported under it.
    void Start(HelpBlock::Kind kind, std::string_view text, int number) {
        pendingKind_ = kind;
        pending_ = std::string(Trim(text));
        pendingLine_ = number;
    }

    void Append(std::string_view line) {
        pending_ += ' ';
        pending_ += Trim(line);
    }

    bool Block(HelpBlock::Kind kind, std::string_view text, int number) {
        // A block other than a row has exactly one cell, and TopicHtml relies on that when it
        // reads cells[0].
        HelpBlock block{kind, {{}}};
        if (!ParseInline(text, number, block.cells[0], error_)) return false;
        Topic().blocks.push_back(std::move(block));
        return true;
    }

    bool Flush() {
        if (pending_.empty()) return true;
        std::string text = std::move(pending_);
        // A moved-from string has no certain content, and the other methods take an empty
        // `pending_` to mean that nothing waits.
        pending_.clear();
        return Block(pendingKind_, text, pendingLine_);
    }

    HelpFile& file_;
    std::string& error_;
    HelpBlock::Kind pendingKind_ = HelpBlock::Kind::Paragraph;
    std::string pending_;
    int pendingLine_ = 0;
};

// Goes by single characters of the source, so the & of an entity it has written is not escaped
// again.
void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
}

void AppendSpans(std::string& out, const HelpFile& file, const std::vector<HelpSpan>& spans) {
    for (const HelpSpan& span : spans) {
        switch (span.kind) {
        case HelpSpan::Kind::Text: AppendEscaped(out, span.text); break;
        case HelpSpan::Kind::Bold:
            out += "<b>";
            AppendEscaped(out, span.text);
            out += "</b>";
            break;
        case HelpSpan::Kind::Link: {
            out += "<a href=\"topic:" + std::to_string(span.target) + "\">";
            std::string label = span.text;
            // A link without a label takes its topic's title, or "topic 12" if the file has no
            // topic 12; parsing does not check that targets exist.
            if (label.empty()) {
                const HelpTopic* target = file.Find(span.target);
                label = target ? target->title : "topic " + std::to_string(span.target);
            }
            AppendEscaped(out, label);
            out += "</a>";
            break;
        }
        }
    }
}

}  // namespace

// The pointer leads into `topics` and is no longer valid once that list grows or is replaced.
const HelpTopic* HelpFile::Find(int context) const {
    for (const HelpTopic& t : topics)
        if (t.context == context) return &t;
    return nullptr;
}

bool ParseHelpText(std::string_view text, HelpFile& file, std::string& error) {
    file = HelpFile{};
    Parser parser(file, error);
    int number = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Takes off the carriage return of a CRLF ending and makes a line of blanks empty, so that
        // it ends a paragraph like any empty line.
        std::size_t last = line.find_last_not_of(" \t\r");
        line = last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
        ++number;
        if (!parser.Line(line, number)) {
            // The caller gets an empty file, not the topics read so far.
            file = HelpFile{};
            return false;
        }
        pos = end + 1;
    }
    if (!parser.Finish(number)) {
        file = HelpFile{};
        return false;
    }
    return true;
}

bool LoadHelpFile(const std::string& path, HelpFile& file, std::string& error) {
    std::string text;
    if (ReadWholeFile(ProgramFileSystem(), path, text) != 0) {
        file = HelpFile{};
        error = "the file cannot be read";
        return false;
    }
    return ParseHelpText(text, file, error);
}

// Targets come in reading order, repeated ones included, whether or not such topics exist.
std::vector<int> LinkTargets(const HelpTopic& topic) {
    std::vector<int> targets;
    for (const HelpBlock& block : topic.blocks)
        for (const auto& cell : block.cells)
            for (const HelpSpan& span : cell)
                if (span.kind == HelpSpan::Kind::Link) targets.push_back(span.target);
    return targets;
}

std::string TopicHtml(const HelpFile& file, const HelpTopic& topic) {
    std::string out = "<h1>";
    AppendEscaped(out, topic.title);
    out += "</h1>\n";
    HelpBlock::Kind open = HelpBlock::Kind::Paragraph;  // Item or Row while a list or table is open
    // Sets `open` back to Paragraph, which stands for nothing open, so a further call writes
    // nothing.
    auto close = [&] {
        if (open == HelpBlock::Kind::Item) out += "</ul>\n";
        if (open == HelpBlock::Kind::Row) out += "</table>\n";
        open = HelpBlock::Kind::Paragraph;
    };
    for (const HelpBlock& block : topic.blocks) {
        // Neighbouring items share one list and neighbouring rows one table. Two items and a
        // paragraph give a single list of two entries, closed before the paragraph starts.
        if (block.kind != open) close();
        switch (block.kind) {
        case HelpBlock::Kind::Paragraph:
            out += "<p>";
            AppendSpans(out, file, block.cells[0]);
            out += "</p>\n";
            break;
        case HelpBlock::Kind::Heading:
            out += "<h2>";
            AppendSpans(out, file, block.cells[0]);
            out += "</h2>\n";
            break;
        case HelpBlock::Kind::Item:
            if (open != HelpBlock::Kind::Item) out += "<ul>\n";
            open = HelpBlock::Kind::Item;
            out += "<li>";
            AppendSpans(out, file, block.cells[0]);
            out += "</li>\n";
            break;
        case HelpBlock::Kind::Row:
            if (open != HelpBlock::Kind::Row)
                out += "<table cellspacing=\"0\" cellpadding=\"3\">\n";
            open = HelpBlock::Kind::Row;
            out += "<tr>";
            for (std::size_t i = 0; i < block.cells.size(); ++i) {
                // The help window's style sheet sets the class "first" in heavier type.
                out += i == 0 ? "<td class=\"first\">" : "<td>";
                AppendSpans(out, file, block.cells[i]);
                out += "</td>";
            }
            out += "</tr>\n";
            break;
        }
    }
    // The last block may have left a list or table open.
    close();
    return out;
}

// "topic:12" gives 12; another scheme, or anything but one to nine digits after the colon, gives
// -1, which no parsed topic can have as its number.
int ContextOfLink(std::string_view href) {
    constexpr std::string_view kScheme = "topic:";
    if (href.substr(0, kScheme.size()) != kScheme) return -1;
    int context = 0;
    return ParseContext(href.substr(kScheme.size()), context) ? context : -1;
}
