/*
 * Checks the help system at three levels: the help file built with the program, the window WinHelp
 * opens, and the parser and HTML writer behind them. HelpTest parses the file into file_ for each
 * test, so what the window reports can be compared with topics read independently of it. The help
 * window and the records of TestDriver outlive a single test, so SetUp and TearDown reset them.
 * HelpFileTest needs neither and works on short texts. The last tests walk over all dialog
 * templates and tie each help context to a topic that names the dialog's controls and opens with
 * F1.
 */
#include "platform/help.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/dialog.h"
#include "platform/helpfile.h"
#include "platform/testdriver.h"
#include "resources/dialoghelp.h"
#include "resources/dialogs.h"

namespace {

// The macro must be a string literal, since it is joined to the file name when the code is
// compiled.
const std::string kHelpFile = LUMITAPE_BINARY_DIR "/lumiwin.hlp";

// The contexts the program asks for: its commands, then the parts of its window.
constexpr int kProgramContexts[] = {
    101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 300, 301,
    303, 402, 400, 401, 500, 501, 502, 503, 504, 505, 506, 600, 601, 602,
    603, 700, 701, 702, 800, 200, 201, 202, 203, 204, 205, 206, 207, 208,
};

// Counts words span by span, so a word that is bold only in part counts twice, and a link without
// a text of its own counts as none. The title is left out.
int WordCount(const HelpTopic& topic) {
    int words = 0;
    for (const HelpBlock& block : topic.blocks)
        for (const auto& cell : block.cells)
            for (const HelpSpan& span : cell) {
                std::istringstream in(span.text);
                std::string w;
                while (in >> w) ++words;
            }
    return words;
}

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Taking the driver out and putting it in again drops what earlier tests recorded; the
        // tests below count message boxes and help requests from zero.
        TestDriver::Uninstall();
        TestDriver::Install();
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so tests can use file_
        // without asking whether it was loaded.
        ASSERT_TRUE(LoadHelpFile(kHelpFile, file_, error)) << kHelpFile << ": " << error;
    }
    void TearDown() override {
        // Closes the window for the next test, because one of them expects to find none open. The
        // driver is then installed afresh, also for the test that took it out itself.
        WinHelp(nullptr, kHelpFile.c_str(), HELP_QUIT, 0);
        TestDriver::Uninstall();
        TestDriver::Install();
    }

    // Gives an empty string when there was no box, so it can stand in a failure message without a
    // check.
    std::string LastBoxText() const {
        const auto& boxes = TestDriver::MessageBoxes();
        return boxes.empty() ? std::string() : boxes.back().text;
    }

    HelpFile file_;
};

TEST_F(HelpTest, EveryContextOfTheProgramShowsARealTopic) {
    for (int context : kProgramContexts) {
        SCOPED_TRACE("context " + std::to_string(context));
        const HelpTopic* topic = file_.Find(context);
        ASSERT_NE(topic, nullptr);
        // The minimum of 40 words tells a written topic from a mere heading or placeholder.
        EXPECT_GE(WordCount(*topic), 40) << topic->title;
        EXPECT_TRUE(WinHelp(nullptr, kHelpFile.c_str(), HELP_CONTEXT, context));
        EXPECT_EQ(HelpShownContext(), context);
        EXPECT_EQ(HelpShownTitle(), topic->title);
    }
    EXPECT_TRUE(TestDriver::MessageBoxes().empty()) << LastBoxText();
    // Each call must be recorded exactly once, in order. The 208 expected below is the last entry
    // of kProgramContexts, so a new entry at the end of that list changes it too.
    ASSERT_EQ(TestDriver::HelpRequests().size(), std::size(kProgramContexts));
    EXPECT_EQ(TestDriver::HelpRequests().back().command, HELP_CONTEXT);
    EXPECT_EQ(TestDriver::HelpRequests().back().data, 208u);
}

TEST_F(HelpTest, EveryLinkLeadsToATopic) {
    for (const HelpTopic& topic : file_.topics)
        for (int target : LinkTargets(topic))
            EXPECT_NE(file_.Find(target), nullptr)
                << "topic " << topic.context << " links to " << target;
}

TEST_F(HelpTest, IndexListsEveryTopicAndOpensFirst) {
    const HelpTopic* index = file_.Index();
    ASSERT_NE(index, nullptr);
    std::vector<int> links = LinkTargets(*index);
    // A set, because the index may link to a topic more than once and only being linked at all
    // matters.
    std::set<int> linked(links.begin(), links.end());
    for (const HelpTopic& topic : file_.topics)
        if (&topic != index) {
            EXPECT_TRUE(linked.count(topic.context)) << topic.title;
        }

    EXPECT_FALSE(HelpWindowOpen());
    EXPECT_TRUE(WinHelp(nullptr, kHelpFile.c_str(), HELP_INDEX, 0));
    EXPECT_TRUE(HelpWindowOpen());
    EXPECT_EQ(HelpShownContext(), file_.indexContext);
}

TEST_F(HelpTest, QuitClosesTheWindow) {
    ASSERT_TRUE(WinHelp(nullptr, kHelpFile.c_str(), HELP_CONTEXT, 105));
    EXPECT_TRUE(WinHelp(nullptr, kHelpFile.c_str(), HELP_QUIT, 0));
    EXPECT_FALSE(HelpWindowOpen());
    // With no window open the context reads as -1 and the title as empty; no topic of the file may
    // rely on -1 as its number.
    EXPECT_EQ(HelpShownContext(), -1);
    EXPECT_EQ(HelpShownTitle(), "");
    // Quitting with nothing open is no error.
    EXPECT_TRUE(WinHelp(nullptr, kHelpFile.c_str(), HELP_QUIT, 0));
}

TEST_F(HelpTest, FileThatCannotBeUsedIsReported) {
    std::string broken = ::testing::TempDir() + "broken.hlp";
    std::ofstream(broken) << "@index 1 Index\nSee [[the other|2\n";
    struct Case {
        std::string path;
        std::string detail;
    };
    const Case cases[] = {
        {LUMITAPE_BINARY_DIR "/?", "cannot be read"},  // a program folder too long for a help path
        {"/nonexistent/lumiwin.hlp", "cannot be read"},
        {broken, "Line 2"},
    };
    // A good topic is opened first, so that every failed request below can be seen to leave it in
    // place.
    ASSERT_TRUE(WinHelp(nullptr, kHelpFile.c_str(), HELP_CONTEXT, 401));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared for each case, so the count of two below means one box for each of the two
        // failed calls. LastBoxText then looks at the second.
        TestDriver::ClearMessageBoxes();
        EXPECT_FALSE(WinHelp(nullptr, c.path.c_str(), HELP_INDEX, 0));
        EXPECT_FALSE(WinHelp(nullptr, c.path.c_str(), HELP_CONTEXT, 401));
        ASSERT_EQ(TestDriver::MessageBoxes().size(), 2u);
        const std::string text = LastBoxText();
        EXPECT_NE(text.find("Cannot open the help file"), std::string::npos) << text;
        EXPECT_NE(text.find(c.path), std::string::npos) << text;
        EXPECT_NE(text.find(c.detail), std::string::npos) << text;
        // What was shown stays.
        EXPECT_EQ(HelpShownContext(), 401);
    }
    std::remove(broken.c_str());
}

TEST_F(HelpTest, UnknownContextIsReported) {
    ASSERT_TRUE(WinHelp(nullptr, kHelpFile.c_str(), HELP_CONTEXT, 300));
    TestDriver::ClearMessageBoxes();
    // The largest value would become -1 if it were narrowed to a 32-bit int. The message must
    // still give it as 4294967295, and the shown topic must not change.
    for (unsigned long context : {999ul, 0ul, 4294967295ul}) {
        EXPECT_FALSE(WinHelp(nullptr, kHelpFile.c_str(), HELP_CONTEXT, context));
        EXPECT_NE(LastBoxText().find("no help topic for context " + std::to_string(context)),
                  std::string::npos)
            << LastBoxText();
        EXPECT_EQ(HelpShownContext(), 300);
    }
    EXPECT_EQ(TestDriver::MessageBoxes().size(), 3u);
}

TEST_F(HelpTest, UsingHelpIsBuiltIntoTheWindow) {
    // The name is matched without regard to case or folder, and the folder need not exist, since
    // no file is read for this topic.
    for (const char* name : {"WINHELP.HLP", "winhelp.hlp", "/no/such/folder/WinHelp.Hlp"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(WinHelp(nullptr, name, HELP_INDEX, 0));
        EXPECT_EQ(HelpShownTitle(), "How to Use Help");
    }
    EXPECT_TRUE(TestDriver::MessageBoxes().empty()) << LastBoxText();
    // Only the whole name counts.
    EXPECT_FALSE(WinHelp(nullptr, "MYWINHELP.HLP", HELP_INDEX, 0));
}

// The real window, as a user drives it: links, Back and Index.
TEST_F(HelpTest, WindowFollowsLinksAndGoesBack) {
    TestDriver::Uninstall();  // the window appears only without the driver
    ASSERT_TRUE(WinHelp(nullptr, kHelpFile.c_str(), HELP_CONTEXT, 101));
    QWidget* window = nullptr;
    // The window is not handed out by WinHelp, so it is found among the top-level widgets by its
    // object name.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "LumitapeHelp") window = w;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle().toStdString(), "Lumitape Help - " + file_.Find(101)->title);

    auto* browser = window->findChild<QTextBrowser*>();
    // Finds a button by its full text, with the '&' of its mnemonic. It gives null when there is
    // none, so the assertions below must come before the first use.
    auto button = [&](const char* text) {
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->text() == text) return b;
        // The cast gives both returns the same type, without which the lambda's return type could
        // not be deduced.
        return static_cast<QPushButton*>(nullptr);
    };
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(button("&Back"), nullptr);
    ASSERT_NE(button("&Index"), nullptr);
    EXPECT_FALSE(button("&Back")->isEnabled());

    // Sends the signal a click on a link would send, without having to find the link on the
    // screen. From here the history runs 101, 105, index; two steps back lead through 105 to 101,
    // where nothing is left and Back is disabled again.
    emit browser->anchorClicked(QUrl("topic:105"));
    EXPECT_EQ(HelpShownContext(), 105);
    EXPECT_TRUE(browser->toPlainText().contains("Old File Records"));
    button("&Index")->click();
    EXPECT_EQ(HelpShownContext(), file_.indexContext);
    button("&Back")->click();
    EXPECT_EQ(HelpShownContext(), 105);
    button("&Back")->click();
    EXPECT_EQ(HelpShownContext(), 101);
    EXPECT_FALSE(button("&Back")->isEnabled());

    // A second request reuses the window.
    ASSERT_TRUE(WinHelp(nullptr, kHelpFile.c_str(), HELP_CONTEXT, 800));
    int helpWindows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "LumitapeHelp") ++helpWindows;
    EXPECT_EQ(helpWindows, 1);
    // Back stays within one file.
    EXPECT_TRUE(button("&Back")->isEnabled());
    ASSERT_TRUE(WinHelp(nullptr, "WINHELP.HLP", HELP_INDEX, 0));
    EXPECT_FALSE(button("&Back")->isEnabled());

    EXPECT_TRUE(WinHelp(nullptr, kHelpFile.c_str(), HELP_QUIT, 0));
    // The pointer is still used after HELP_QUIT, so this check depends on the window being hidden
    // and not deleted.
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(HelpWindowOpen());
}

// The format itself, on small texts.
TEST(HelpFileTest, TurnsTheFormatIntoHtml) {
    // The sample covers the cases that are easy to break. [[2]] has no text and takes the title of
    // a topic defined further down, so links can be resolved only after the whole file is parsed.
    // [[New|Old|2]] is split at its last bar, giving the text "New|Old" and the target 2. A single
    // line break or an indented line continues the text before it, and a backslash keeps the next
    // mark as plain text.
    const char* text =
        "# a comment\n"
        "@index 1 Contents\n"
        "First line\n"
        "second line with [[2]] and [[a <link>|2]].\n"
        "\n"
        "== Keys\n"
        "* one\n"
        "  two\n"
        "* **bold** \\*\\* \\[[x]]\n"
        "| Ctrl+N | [[New|Old|2]] \\| kept\n"
        "@topic 2 New & Old\n"
        "Text.\n";
    HelpFile file;
    std::string error;
    ASSERT_TRUE(ParseHelpText(text, file, error)) << error;
    ASSERT_EQ(file.topics.size(), 2u);
    EXPECT_EQ(file.indexContext, 1);
    // Three links lead to topic 2: two in the paragraph and one in the table. The escaped \[[x]]
    // is text and does not count.
    EXPECT_EQ(LinkTargets(*file.Index()), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(TopicHtml(file, *file.Index()),
              "<h1>Contents</h1>\n"
              "<p>First line second line with <a href=\"topic:2\">New &amp; Old</a> and "
              "<a href=\"topic:2\">a &lt;link&gt;</a>.</p>\n"
              "<h2>Keys</h2>\n"
              "<ul>\n<li>one two</li>\n<li><b>bold</b> ** [[x]]</li>\n</ul>\n"
              "<table cellspacing=\"0\" cellpadding=\"3\">\n"
              "<tr><td class=\"first\">Ctrl+N</td><td><a href=\"topic:2\">New|Old</a> | "
              "kept</td></tr>\n</table>\n");
    EXPECT_EQ(ContextOfLink("topic:2"), 2);
    // An address that is not of the form "topic:" and a number gives -1.
    EXPECT_EQ(ContextOfLink("http://example.org"), -1);
}

TEST(HelpFileTest, RejectsMalformedFiles) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"Stray text\n@index 1 I\nx\n", "line 1: text before the first @topic"},
        {"@index 1 I\nx\n@chapter 2 C\n", "line 3: unknown directive @chapter"},
        {"@index 1 I\nx\n@topic 1 Again\ny\n", "line 3: topic 1 is defined twice"},
        {"@index 1 I\nx\n@topic two T\ny\n", "line 3: @topic needs a topic number"},
        {"@index 1 I\nx\n@topic 2\ny\n", "line 3: @topic needs a title"},
        {"@index 1 I\n@topic 2 T\ny\n", "line 1: topic 1 has no text"},
        {"@index 1 I\nx\n@topic 2 T\n", "line 3: topic 2 has no text"},
        {"@topic 1 T\nx\n", "no @index topic"},
        {"@index 1 I\nx\n@index 2 J\ny\n", "line 3: a second @index topic"},
        {"@index 1 I\nsee [[this|2\n", "line 2: a link is not closed"},
        {"@index 1 I\nsee [[this]]\n", "line 2: the link [[this]] does not end in a topic number"},
        {"@index 1 I\nfirst\nvery **bold\n", "line 2: bold text is not closed"},
        {"# only a comment\n", "no @topic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HelpFile file;
        std::string error;
        EXPECT_FALSE(ParseHelpText(c.text, file, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(file.topics.empty());
    }
}

}  // namespace

namespace {

// A control's text as a reader would look for it: without its mnemonic
// mark and what trails its words (a colon, "...", a key), in lower case.
std::string NameOf(const std::string& text) {
    // "File &name:" becomes "file name". Marks are cut only from the end, so those inside the text
    // stay and must stand in the topic too. The casts to unsigned char are needed because the
    // character functions are undefined for negative values.
    std::string name;
    for (char c : text)
        if (c != '&') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (!name.empty() && !std::isalnum(static_cast<unsigned char>(name.back()))) name.pop_back();
    return name;
}

// The names a reader finds the control by: every button, check box, radio
// button and group, and every label of a field (a text ending in a colon).
// Headings and texts the dialog fills in are not names.
bool IsNamedControl(const ControlTemplate& c) {
    // Must come first, because back() below is undefined on an empty string.
    if (c.text.empty()) return false;
    if (c.cls == ControlTemplate::Class::Button) return true;
    if (c.cls != ControlTemplate::Class::Static) return false;
    // The type is only a part of the style bits, so it is masked out before it is compared.
    if ((c.style & SS_TYPEMASK) == SS_ICON) return false;
    return c.text.back() == ':';
}

// The topic's words as shown, links by their shown text, one blank apart,
// in lower case.
std::string ShownText(const HelpFile& file, const HelpTopic& topic) {
    std::string text = topic.title + " ";
    for (const HelpBlock& block : topic.blocks)
        for (const auto& cell : block.cells) {
            for (const HelpSpan& span : cell) {
                // A link without text shows the title of its target, so that title is what a
                // reader sees and what is searched. If the target is unknown the span adds
                // nothing.
                const HelpTopic* target = span.kind == HelpSpan::Kind::Link && span.text.empty()
                                              ? file.Find(span.target)
                                              : nullptr;
                text += target ? target->title : span.text;
            }
            // Spans are joined without a blank, so a word that is partly bold stays whole; cells
            // get one, so that the last word of a cell does not run into the next.
            text += ' ';
        }
    std::string plain;
    for (char c : text) {
        char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (std::isspace(static_cast<unsigned char>(lower))) lower = ' ';
        // Runs of white space shrink to one blank, so that a name of several words is found even
        // where the topic's text breaks between them.
        if (lower == ' ' && !plain.empty() && plain.back() == ' ') continue;
        plain += lower;
    }
    return plain;
}

}  // namespace

// A reader who presses F1 in a dialog finds every button, box and field of
// it named in the topic that opens.
TEST_F(HelpTest, EveryControlOfADialogIsNamedInItsTopic) {
    int dialogs = 0;
    for (const DialogTemplate* dialog : AllDialogTemplates()) {
        int context = HelpContextOfDialog(dialog->name.c_str());
        // Context 0 means that the dialog has no help topic, so there is nothing to compare.
        if (!context) continue;
        ++dialogs;
        const HelpTopic* topic = file_.Find(context);
        ASSERT_NE(topic, nullptr) << dialog->name << " opens topic " << context;
        std::string shown = ShownText(file_, *topic);
        for (const ControlTemplate& c : dialog->controls) {
            if (!IsNamedControl(c)) continue;
            // This looks for the name anywhere in the text, also inside a longer word.
            EXPECT_NE(shown.find(NameOf(c.text)), std::string::npos)
                << "topic " << context << " does not name \"" << c.text << "\" of " << dialog->name;
        }
    }
    // Guards against passing for nothing: if the contexts were lost, every dialog would be skipped
    // and the loop would check none.
    EXPECT_GE(dialogs, 40);
}

namespace {
// Handles no message at all, so any template can be opened without the program's own code behind
// it.
BOOL PLAINDLG(HWND, UINT, WPARAM, LPARAM) { return 0; }
}  // namespace

// F1 in each of those dialogs, whatever control has the keyboard, opens its
// topic in the program's help file.
TEST_F(HelpTest, F1InEveryDialogOpensItsTopic) {
    // F1 in a dialog names no file itself, so the help file has to be set before the first box
    // opens.
    SetHelpFileOfDialogs(kHelpFile);
    for (const DialogTemplate* dialog : AllDialogTemplates()) {
        int context = HelpContextOfDialog(dialog->name.c_str());
        if (!context) continue;
        std::vector<TestDriver::HelpRequest> asked;
        TestDriver::OnDialog(dialog->name, [&](HWND box) {
            // The driver's record grows through the whole loop. Remembering its size before the
            // key press lets the handler copy just the requests that this F1 made.
            std::size_t before = TestDriver::HelpRequests().size();
            TestDriver::PressKey(box, Qt::Key_F1);
            const auto& requests = TestDriver::HelpRequests();
            asked.assign(requests.begin() + static_cast<std::ptrdiff_t>(before), requests.end());
            // The 0 given here becomes the return value of DialogBox, which is checked below.
            EndDialog(box, 0);
        });
        EXPECT_EQ(DialogBox(dialog->name.c_str(), nullptr, PLAINDLG, 0), 0) << dialog->name;
        ASSERT_EQ(asked.size(), 1u) << dialog->name;
        EXPECT_EQ(asked[0].command, static_cast<UINT>(HELP_CONTEXT)) << dialog->name;
        EXPECT_EQ(asked[0].data, static_cast<unsigned long>(context)) << dialog->name;
        EXPECT_EQ(asked[0].file, kHelpFile) << dialog->name;
        EXPECT_EQ(HelpShownContext(), context) << dialog->name;
    }
}
