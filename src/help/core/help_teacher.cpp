// The help of the Teacher screen, shown by its Help button. Each tab has a section of its own,
// in the order of the tabs.
#include "help/core/help_page.h"
#include "help/core/help_texts.h"

namespace lernova {

using namespace help_page;

std::string TeacherHelpText() {
    std::string html = Begin();

    html += Heading("Teacher");
    html += R"(<p>Use this screen for the work of the teacher beyond the class list and the Tests themselves.
Each tab at the top of the screen holds one kind of work; the sections below explain them in the order of the tabs.</p>
<p>Press <b>[Esc]</b> or click the <b>[Close]</b> button when you are done. Everything you change here is
stored at once.</p>
)";
    html += SectionEnd();

    html += Heading("Questions");
    html +=
        R"(<p>Use the <b>Questions</b> tab to bring in Questions that you keep in a spreadsheet, and to hand a
Subject to a colleague as one file.</p>
<p><b>The file:</b> one Question a row, in six columns: <b>Level</b> (<b>K</b> or <b>1</b> to <b>12</b>),
<b>Question</b>, <b>Answer</b>, <b>Wrong Answer 1</b>, <b>Wrong Answer 2</b> and <b>Wrong Answer 3</b>.
In the spreadsheet, choose <b>Save As</b> and the type <b>CSV</b> (commas, semicolons and tabs all work).
A first row naming the columns may put them in any order; without it, the columns must come in the order above.
The Question may be empty, as in the Spelling Levels 2 to 12.</p>
<p><b>Importing:</b> choose <b>Into the subject</b> and a Subject, and whether to <b>Add to its questions</b>
or <b>Replace its questions</b>; or choose <b>Into a new subject named</b> and type the new name. Arithmetic
cannot take Questions. Then click <b>[Import questions...]</b> and pick the file.</p>
<p>Before anything changes, a window shows how many Questions each Level will get, and lists every row that
cannot be taken, with its line in the file and the reason: no Answer, fewer than three Wrong Answers, an Answer
given twice, a Level that does not exist, a text too long for the Tests screen (Question 100 characters,
Answer 40, Wrong Answer 1 50, Wrong Answer 2 40, Wrong Answer 3 50), or letters the Tests file cannot keep.
Click its <b>Import</b> button (it says how many Questions) to bring in the good rows, or <b>Cancel</b> to change
nothing; you can mend the file
and import it again. Files of up to 10 MB can be imported.</p>
<p><b>Exporting:</b> choose one Subject, or every Subject but Arithmetic (one file each, into a folder you
pick, or all in one file with a <b>Subject</b> column), and click <b>[Export questions...]</b>. A spreadsheet
opens the files, and importing one into a new Subject gives back the same Questions at the same Levels.</p>
<p>An example file, <b>birds.csv</b>, comes with Lernova in its <b>examples</b> folder.</p>
)";
    html += SectionEnd();

    html += Heading("Settings");
    html +=
        R"(<p><b><u>The Teacher Password</u>:</b> A password is not needed; without one, everybody can use every screen.
To set one, type it (at least 4 characters) in <b>New password</b> and again in <b>New password again</b>,
then click the <b>[Set Password]</b> button.</p>
<p>From then on, the password is asked before the <b>Tests</b> screen and this <b>Teacher</b> screen open,
and before the <b>Delete Student</b>, <b>Reset This Student's Totals</b> and <b>Reset ALL Student Totals</b>
buttons of the Students screen do anything. Choosing a Student, a Subject and a Level, taking Tests and adding
Students stay open to the Students.</p>
<p>One right entry is good for ten minutes, or until the main screen is back after this screen or the Tests
screen closes, whichever comes first. The <b>[Lock Now]</b> button locks at once and closes this screen.
A wrong entry opens nothing; after three wrong entries, each further try has to wait a few seconds longer.</p>
<p>To change or remove the password, type the current one in <b>Current password</b> first. Then the
<b>[Set Password]</b> button, which now reads <b>Change Password</b>, takes a new one typed twice, and
<b>[Remove Password]</b> removes it.</p>
<p><b><u>A Forgotten Password</u>:</b> Whoever can reach the <b>data</b> folder opens the file
<b>Lernova_Settings.txt</b> in it with a text editor, deletes the one line that starts with <b>password</b>,
and saves the file. Nothing else is lost: the Students, the Scores, the Tests and the extra time stay as they were.</p>
<p><b><u>Extra Time</u>:</b> For a Student who needs more time, choose <b>+25%</b>, <b>+50%</b>, <b>+100%</b>
or <b>+ seconds</b> (then the number of extra seconds) beside the name. Every Test of that Student then lasts longer,
and the main screen shows it beside <b>Seconds</b>, for example <i>45 secs (30 + 50%)</i>.</p>
<p>Extra time belongs to the Student's <i>name</i>: renaming the Student in the Students screen takes it along,
deleting the Student removes it, and two Students with the same name share it.</p>
<p>The settings are stored in <b>Lernova_Settings.txt</b> in the <b>data</b> folder, so every computer that uses
the same data folder has the same password and extra time.</p>
)";
    html += SectionEnd();

    html += End();
    return html;
}

}  // namespace lernova
