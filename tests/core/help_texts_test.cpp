// The help texts as HTML: their sections, the sentences they must carry word for word, the
// button names they use, and that nothing in them points outside the program.
#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "help/core/help_texts.h"

namespace {

// The section number is a position in the headings of the same HelpCase, counted from 0. Inserting
// a heading there moves the number of each later section.
struct Quote {
    size_t section;  // index into the headings
    std::string html;
};

struct HelpCase {
    std::string name;
    // The pointer type takes no parameters, which picks the overload of GeneralHelpText without a
    // folder or contact. Default arguments would not fit it, as they are not part of a function's
    // type.
    std::string (*text)();
    std::vector<std::string> headings;
    std::vector<Quote> quotes;
    std::vector<std::string> buttons;  // bracketed names the text must use
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failed case instead
// of the bytes of the struct.
void PrintTo(const HelpCase& c, std::ostream* os) {
    *os << c.name;
}

// A tag runs from "<" to the next ">", even over a line break. Entities such as "&amp;" stay as
// they are.
std::string WithoutTags(const std::string& html) {
    return std::regex_replace(html, std::regex("<[^>]*>"), "");
}

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \n\t");
    // Without this return a string of blanks would pass npos to substr, which throws.
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \n\t") - first + 1);
}

// The offsets belong to the very string given to HeadingsOf and mean nothing in a trimmed copy of
// it.
struct Heading {
    size_t begin;  // offset of "<h3"
    size_t end;    // offset just past "</h3>"
    std::string openTag;
    std::string inner;
};

std::vector<Heading> HeadingsOf(const std::string& html) {
    std::vector<Heading> found;
    // The class [\s\S] also matches line breaks, which a dot does not, and the lazy star stops at
    // the nearest "</h3>", so two headings are not taken as one. The regex is a named object
    // because the iterator keeps a pointer to it.
    const std::regex h3("(<h3[^>]*>)([\\s\\S]*?)</h3>", std::regex::icase);
    for (auto it = std::sregex_iterator(html.begin(), html.end(), h3); it != std::sregex_iterator(); ++it) {
        const auto pos = static_cast<size_t>(it->position(0));
        found.push_back({pos, pos + static_cast<size_t>(it->length(0)), (*it)[1].str(), (*it)[2].str()});
    }
    return found;
}

// Every button and key of the windows, as the windows caption them.
const std::set<std::string> kWindowButtons = {
    // main window
    "Start Test", "Stop Test", "Students", "Tests", "Help", "Exit",
    // students window
    "Add Student", "Delete Student", "Reset This Student's Totals", "Reset ALL Student Totals", "Close",
    // test editor
    "Add Subject", "Edit Subject", "Delete Subject", "Revert ALL to Default", "Add Question",
    "Delete Question", "Revert this Subject to Default", "On", "Off",
    // teacher window
    "Teacher", "Export scores...", "Export history...", "Print...", "Save as PDF...",
    // keys
    "Enter", "Esc"};

// The pieces join into one line with single blanks. The search for it is exact, so a line break
// inside this passage of a help text would make the quote count as missing.
const std::string kEnterWarning =
    "While using this screen, you should <i><u><b>not</b></u></i> press the <b>[Enter]</b> key until after "
    "you have completed using the screen (as pressing <b>[Enter]</b> causes this screen to Close). All "
    "modifications are then automatically Saved.";

// The headings list is complete and in order, while quotes and buttons name just what must be
// present. A quote has to repeat the line breaks of the HTML, as the one with "and then\n" does.
// Section 6 of the general text is "Backups", section 7 "Several Computers".
std::vector<HelpCase> Cases() {
    return {
        {"General",
         lernova::GeneralHelpText,
         {"Help Topics", "Overview", "Performing a Test", "Students", "Tests", "Teacher", "Backups",
          "Several Computers"},
         {{1, "<p>The Skolaro program will enable Students to perform <b>Multi-Level Timed Tests</b>."},
          {1,
           "All modifications (to the <b>Students</b> and <b>Tests</b> data) are automatically Saved for "
           "you."},
          {2,
           "The <u><b>Score</b></u> is determined by subtracting the <b>Wrong</b> answers from the "
           "<b>Right</b> answers."},
          {3,
           "The <b>Students</b> screen is always displayed when the program is initially run, so you may "
           "select the first Student that will take the Tests."},
          {6, "in the folder <b>backups</b> inside the <b>data</b> directory"},
          {6, "<b>Settings</b> tab and then\n<b>Restore a backup...</b>"},
          {7, "<b>lernova --data-folder /mnt/class/data</b>"}},
         {"Start Test", "Stop Test", "Students", "Tests", "Teacher"}},
        {"Students",
         lernova::StudentsHelpText,
         {"Students", "Scores"},
         {{0, kEnterWarning},
          {1, "<b><u>Resetting Scores</u>:</b>"},
          {1, "<p>These actions will cause the Scores to be <i><b>zeroed-out</b></i>."}},
         {"Enter", "Add Student", "Delete Student", "Reset This Student's Totals",
          "Reset ALL Student Totals"}},
        {"Tests",
         lernova::TestsHelpText,
         {"Tests", "Subjects", "Arithmetic"},
         {{0, kEnterWarning}},
         {"Enter", "Revert ALL to Default", "Revert this Subject to Default", "Add Question",
          "Delete Question", "Add Subject", "Edit Subject", "On"}},
    };
}

class HelpText : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpText, SectionsInOrderUnderCentredUnderlinedHeadingsEachEndingWithARule) {
    const HelpCase& c = GetParam();
    const std::string html = c.text();
    const auto headings = HeadingsOf(html);

    std::vector<std::string> titles;
    for (const auto& h : headings) titles.push_back(Trimmed(WithoutTags(h.inner)));
    // A fatal check, because the loop below uses one index for both lists.
    ASSERT_EQ(titles, c.headings);

    // The last section has no heading after it and ends at the closing font tag. The search runs
    // from the back because the text may hold inner font tags.
    const auto bodyEnd = html.rfind("</font>");
    ASSERT_NE(bodyEnd, std::string::npos);
    for (size_t i = 0; i < headings.size(); ++i) {
        SCOPED_TRACE(c.headings[i]);
        EXPECT_NE(headings[i].openTag.find("align=\"center\""), std::string::npos);
        // The underline must enclose the whole title, with no further markup inside the heading.
        EXPECT_EQ(Trimmed(headings[i].inner), "<u>" + c.headings[i] + "</u>");

        const size_t sectionEnd = i + 1 < headings.size() ? headings[i + 1].begin : bodyEnd;
        const std::string section = html.substr(headings[i].end, sectionEnd - headings[i].end);
        const auto rule = section.find("<hr>");
        ASSERT_NE(rule, std::string::npos);
        // The search leaves out the ">" so that a following rule with attributes is found too. It
        // starts one character on to get past the first rule.
        EXPECT_EQ(section.find("<hr", rule + 1), std::string::npos) << "one rule per section";
        // The 4 is the length of "<hr>"; blanks and line breaks may follow the rule, but no text
        // or tag.
        EXPECT_EQ(Trimmed(section.substr(rule + 4)), "") << "the rule closes the section";
        // Removing the tags takes the rule away as well, so a section made of nothing but its rule
        // fails here.
        EXPECT_NE(Trimmed(WithoutTags(section)), "") << "the section has a text";
    }
}

TEST_P(HelpText, CarriesEachQuotedSentenceWordForWordInItsSection) {
    const HelpCase& c = GetParam();
    const std::string html = c.text();
    const auto headings = HeadingsOf(html);
    // The quotes index into headings below, so a missing section has to end the test here.
    ASSERT_EQ(headings.size(), c.headings.size());
    for (const Quote& q : c.quotes) {
        SCOPED_TRACE(q.html);
        // This finds the first occurrence. A sentence that also stands in an earlier section would
        // be placed there and fail the range check.
        const auto at = html.find(q.html);
        ASSERT_NE(at, std::string::npos) << "missing";
        // The comparison is strict: at least one character, such as a line break, must stand
        // between "</h3>" and the quote.
        EXPECT_GT(at, headings[q.section].end);
        if (q.section + 1 < headings.size()) {
            EXPECT_LT(at, headings[q.section + 1].begin);
        }
    }
}

TEST_P(HelpText, IsWhollyInVerdana) {
    const std::string html = Trimmed(GetParam().text());
    // Searching backwards from position 0 can match at the start alone, so this asks whether the
    // text begins with the tag. The 7 below is the length of "</font>".
    EXPECT_EQ(html.rfind("<font face=\"Verdana\">", 0), 0u);
    EXPECT_EQ(html.substr(html.size() - 7), "</font>");
    EXPECT_EQ(html.find("face=", html.find("face=") + 1), std::string::npos) << "no other face inside";
}

// The names are checked both ways. Each bracketed name must be a caption in kWindowButtons, and
// each name the case lists must turn up in the text, so a renamed button shows whichever side was
// forgotten.
TEST_P(HelpText, NamesButtonsBoldInBracketsAsTheWindowsCaptionThem) {
    const HelpCase& c = GetParam();
    const std::string html = c.text();
    std::set<std::string> used;
    const std::regex bracketed("\\[([^\\]]*)\\]");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), bracketed); it != std::sregex_iterator();
         ++it) {
        const std::string name = (*it)[1].str();
        const auto pos = static_cast<size_t>(it->position(0));
        SCOPED_TRACE(name);
        used.insert(name);
        EXPECT_TRUE(kWindowButtons.count(name)) << "no window has this button";
        // The three characters before the bracket and the four after it must be the bold tags
        // themselves, with no blank between. For "<b>[Enter]</b>" the match starts at offset 3 and
        // is 7 long.
        EXPECT_EQ(html.compare(pos - 3, 3, "<b>"), 0) << "bold";
        EXPECT_EQ(html.compare(pos + static_cast<size_t>(it->length(0)), 4, "</b>"), 0) << "bold";
    }
    for (const auto& name : c.buttons) EXPECT_TRUE(used.count(name)) << "[" << name << "] not named";
}

TEST_P(HelpText, PointsNowhereOutsideTheProgram) {
    const std::string html = GetParam().text();
    // These are pieces of markup and style that link to or load something from elsewhere. The
    // search respects case, so "HREF" would not be noticed.
    for (const char* banned :
         {"href", "src=", "<img", "<link", "<script", "<iframe", "<object", "url(", "@import"})
        EXPECT_EQ(html.find(banned), std::string::npos) << banned;

    // The group holds the host after the "@". It takes dots greedily, so an address that ends a
    // sentence would bring its full stop along and not equal "example.org".
    const std::regex address("[A-Za-z0-9._%+-]+@([A-Za-z0-9.-]+)");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), address); it != std::sregex_iterator();
         ++it)
        EXPECT_EQ((*it)[1].str(), "example.org") << it->str();
    const std::regex web("(https?|ftp)://([A-Za-z0-9.-]+)|www\\.([A-Za-z0-9.-]+)");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), web); it != std::sregex_iterator(); ++it) {
        const std::string host = (*it)[2].matched ? (*it)[2].str() : "www." + (*it)[3].str();
        EXPECT_TRUE(host == "example.org" || host == "www.example.org") << it->str();
    }
}

// The row name becomes the last part of the test name, so it must be unique and hold no blanks or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Windows, HelpText, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<HelpCase>& row) { return row.param.name; });

TEST(GeneralHelp, NamesThisComputersDataFolderAsPlainText) {
    // The folder name holds markup characters on purpose: they must arrive as entities, or part of
    // the path would act as bold markup instead of being shown.
    const std::string html = lernova::GeneralHelpText("/home/ann/<b>lernova</b> & co/data/");
    EXPECT_NE(html.find("<b>/home/ann/&lt;b&gt;lernova&lt;/b&gt; &amp; co/data/</b>"), std::string::npos);
    // Without a folder the sentence about this computer is left out altogether.
    EXPECT_EQ(lernova::GeneralHelpText().find("On this computer"), std::string::npos);
}

TEST(GeneralHelp, NamesTheVersionOfTheBuild) {
    // The macro has to expand to a string literal, since it is joined with its neighbours at
    // compile time.
    EXPECT_NE(lernova::GeneralHelpText().find("<p>Lernova version " LERNOVA_PROJECT_VERSION "</p>"), std::string::npos);
}

// No placeholder reaches the class: the school's contact when the teacher set one, else none.
TEST(GeneralHelp, NamesTheSchoolsContactOnlyWhenOneIsSet) {
    // A contact left out and an empty contact must give the same result.
    for (const std::string& html : {lernova::GeneralHelpText(), lernova::GeneralHelpText("/data/", "")}) {
        EXPECT_EQ(html.find("example.org"), std::string::npos);
        EXPECT_EQ(html.find("contact"), std::string::npos);
        EXPECT_EQ(html.find("Website"), std::string::npos);
    }
    const std::string html = lernova::GeneralHelpText("/data/", "Mrs <Berg> & office 12");
    // The contact is typed by a person, so its "<", ">" and "&" must be escaped like those of the
    // folder.
    EXPECT_NE(html.find("please contact <font color=\"blue\"><b>Mrs &lt;Berg&gt; &amp; office 12</b></font>"),
              std::string::npos);
    EXPECT_EQ(html.find("example.org"), std::string::npos);
}

}  // namespace
