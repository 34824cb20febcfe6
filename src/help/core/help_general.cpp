// The general help, shown by the Help button of the main window.
#include "help/core/help_page.h"
#include "help/core/help_texts.h"
#include "store/version.h"

namespace lernova {

using namespace help_page;

// Gives the general help without the parts that belong to one installation: with no folder and no
// contact, both optional paragraphs drop out and the fixed text remains.
std::string GeneralHelpText() {
    // The empty braces can only match the overload that takes parameters, where they become an
    // empty dataFolder; schoolContact gets its empty default from help_texts.h. The call therefore
    // goes to the function below and does not recurse.
    return GeneralHelpText({});
}

// Appends to one string from top to bottom: Begin, then for each section a Heading, its body and
// SectionEnd, and End last, so the page shows the sections in the order of these statements. The
// two views are only read during the call and their text is copied into the result, so the
// caller's strings need not outlive it. An empty view leaves its paragraph out.
std::string GeneralHelpText(std::string_view dataFolder, std::string_view schoolContact) {
    std::string html = Begin();

    html += Heading("Help Topics");
    // Nothing derives these entries from the Heading calls below. They name the seven sections
    // that follow, in the same order, so adding, renaming or moving a section means changing this
    // list too. A raw literal ends at the first closing parenthesis followed by a double quote, so
    // that pair cannot stand in the text.
    html += R"(<ul>
<li><b><u>Overview:</u></b> A general description of the entire Skolaro program.</li>
<li><b><u>Performing a Test:</u></b> How to Start and Stop a Test.</li>
<li><b><u>Students:</u></b> How to manage an entire class of Students.</li>
<li><b><u>Tests:</u></b> How to select the Subjects and Levels of the Tests that will be performed.</li>
<li><b><u>Teacher:</u></b> Scores for a spreadsheet, printed reports, and the progress of each Student.</li>
<li><b><u>Backups:</u></b> How to go back to the data of an earlier day or hour.</li>
<li><b><u>Several Computers:</u></b> How a whole class shares one set of data.</li>
</ul>
)";
    // The condition covers the whole paragraph, so that without a contact the page has no sentence
    // breaking off after "please contact".
    if (!schoolContact.empty()) {
        html += "<p>For help with this program, and for your comments, please contact <font color=\"blue\"><b>";
        // The contact is plain text and has to be escaped before it joins the markup: "Room 4 & 5"
        // goes in as "Room 4 &amp; 5", and a name in angle brackets shows as typed instead of
        // being taken for a tag.
        html += EscapeHtml(schoolContact);
        html += "</b></font></p>\n";
    }
    // Stands outside the condition, so the version shows with or without a contact.
    html += "<p>Lernova version ";
    html += kVersion;
    html += "</p>\n";
    html += SectionEnd();

    html += Heading("Overview");
    html += R"(<p>The Skolaro program will enable Students to perform <b>Multi-Level Timed Tests</b>.
The questions, and the multiple choices of each answer, are always presented in a random sequence.
All of the questions of the selected Subject and Level are asked before a new random sequence is begun.</p>
<p>Before a Test, a Student may review all of the answers of that Subject and Level on the <b>Tests</b> screen.</p>
<p>The <b>Students</b> screen shows the last and the high results of each Student for each Subject and Level,
so that each Student can try to improve on their best performance.</p>
<p>Besides the default Tests, you can add and edit your own Subjects and Tests.</p>
<p>Nothing ever has to be saved by hand.
All modifications (to the <b>Students</b> and <b>Tests</b> data) are automatically Saved for you.</p>
<p>Please back up your data often. All of the files are in a directory named <b>data</b>, directly beneath
the program's path. For example, when the program is in <b>/opt/lernova</b>,
the files are in <b>/opt/lernova/data</b>. When that folder cannot be written, they are in
<b>~/.local/share/Lernova/data</b>.</p>
)";
    // The paths in the text above are fixed examples; this sentence names the folder the caller
    // passed in.
    if (!dataFolder.empty()) {
        // EscapeHtml returns a std::string, which lets the literals on both sides be joined with
        // +; a literal and a bare string_view have no such operator.
        html += "<p>On this computer, the files are in <b>" + EscapeHtml(dataFolder) + "</b>.</p>\n";
    }
    html += SectionEnd();

    html += Heading("Performing a Test");
    html +=
        R"(<p>After a Student and a Test have been selected, click the <b>[Start Test]</b> button to start the Test.
The Test runs for the number of seconds shown next to the <b>Subject</b> name at the top of the screen.</p>
<p>Click the <b>[Stop Test]</b> button (in the upper-right corner) to stop the Test at any time.
The upper-right corner also shows the status of the Test.</p>
<p>The <u><b>Score</b></u> is determined by subtracting the <b>Wrong</b> answers from the <b>Right</b> answers.
For example, 5 <b>Right</b> answers and 2 <b>Wrong</b> answers give a <b>Score</b> of 3.</p>
)";
    html += SectionEnd();

    html += Heading("Students");
    html +=
        R"(<p>The <b>Students</b> screen is always displayed when the program is initially run, so you may select the first Student that will take the Tests.</p>
<p>The name of the current <b>Student</b> is always shown in the upper-left corner of the main screen.</p>
<p>After a Test has been completed or stopped, click the <b>[Students]</b> button to open the <b>Students</b> screen,
where you can choose another Student or add new ones.</p>
<p>For more information, click the <b>[Help]</b> button of the <b>Students</b> screen.</p>
)";
    html += SectionEnd();

    html += Heading("Tests");
    // Brings its own opening sentence and a closed list, so the text after it has to start a new
    // paragraph. TestsHelpText calls it too, and a change to the list shows on both pages.
    html += DefaultSubjects();
    // The Arithmetic levels are described in words only: a change to the default multiplication
    // tables needs this paragraph changed as well.
    html += R"(<p>The current Test is the <b>Subject</b> and <b>Level</b> chosen on the main screen.
When a Level is not available for a Subject, its Level button is disabled: for example, when a Subject
has no questions for Levels 11 and 12, the buttons <b>11</b> and <b>12</b> cannot be chosen.</p>
<p>A Level does not always match a school grade. The default <b>Arithmetic</b> Tests use Levels 6 to 12
as separate multiplication-table quizzes: Level 6 multiplies by 6, Level 7 by 7, and so on.</p>
<p>After a Test has been completed or stopped, click the <b>[Tests]</b> button to open the <b>Tests</b> screen,
where you can edit or add Subjects and Tests, or change the number of seconds of a Test.</p>
<p>For more information, click the <b>[Help]</b> button of the <b>Tests</b> screen.</p>
)";
    html += SectionEnd();

    html += Heading("Teacher");
    // The button labels and the history file's name are quoted again in TeacherHelpText; keep the
    // two texts in step.
    html +=
        R"(<p>After a Test has been completed or stopped, click the <b>[Teacher]</b> button to open the <b>Teacher</b>
screen. Its tabs hold the work of the teacher:</p>
<ul>
<li><b>Scores:</b> the scores of the class; <b>Export scores...</b> for a spreadsheet or a gradebook,
<b>Export history...</b> for the history of every Test, and <b>Print...</b> or <b>Save as PDF...</b>
for a report of the class or of one Student.</li>
<li><b>Progress:</b> a chart of a Student's scores over time beside the median of the class, and a grid of the
Arithmetic facts that shows at a glance which ones are answered wrong most often.</li>
</ul>
<p>Every Test that ends adds a line to the history of tests, <b>Lernova_History.csv</b>, in the <b>data</b>
folder; a spreadsheet opens it as it is.</p>
<p>For more information, click the <b>[Help]</b> button of the <b>Teacher</b> screen.</p>
)";
    html += SectionEnd();

    html += Heading("Backups");
    // The 14 days and 24 hours are typed into the text, not taken from a constant, so a change in
    // how long backups are kept has to be repeated here.
    html += R"(<p>The program keeps copies of the <b>Students</b> and <b>Tests</b> data, the history and the
settings in the folder <b>backups</b> inside the <b>data</b> directory: as they were at the start of each day
(the last 14 days), and once an hour while the program is used (the last 24 hours).</p>
<p>To go back to one of them, open the <b>Teacher</b> screen, click the <b>Settings</b> tab and then
<b>Restore a backup...</b>. Choose a backup by its date and time and click <b>Restore</b>. The data as it
was before is kept as a backup of its own, so a restore can be undone the same way.</p>
)";
    html += SectionEnd();

    html += Heading("Several Computers");
    // The command line is a literal example and does not use dataFolder, even when that is known.
    // Renaming the option means editing it here.
    html += R"(<p>Several computers (or two windows on one computer) can share one <b>data</b> directory,
so that the whole class has one list of Students and one set of Scores. Put the <b>data</b> directory on a
network share, and start the program on each computer with that directory, for example:
<b>lernova --data-folder /mnt/class/data</b></p>
<p>Nothing is lost when two Students finish a Test at the same moment: each computer adds only what was done
on it. A computer shows what the others did when its <b>Students</b> screen opens, before a Test starts, and
when its <b>Tests</b> screen opens.</p>
<p>The Tests are edited on one computer at a time: while the <b>Tests</b> screen is open on one computer,
the others tell which computer has it open, and since when.</p>
<p>When a Student or a Subject is deleted on one computer while another still shows it, what the other
computer does with it afterwards cannot be kept; the program says so.</p>
)";
    html += SectionEnd();

    // Comes after the last SectionEnd, because it closes the font element that Begin opened around
    // all the sections.
    html += End();
    return html;
}

}  // namespace lernova
