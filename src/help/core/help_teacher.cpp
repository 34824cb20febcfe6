// The help of the Teacher screen, shown by its Help button. Each tab has a section of its own,
// in the order of the tabs.
#include "help/core/help_page.h"
#include "help/core/help_texts.h"

namespace lernova {

using namespace help_page;

// Builds the page from fixed text: an introduction, then the sections Scores, Progress, Questions
// and Settings. Each section is a block from its Heading to its SectionEnd, and moving a tab on
// the screen means moving its whole block here.
std::string TeacherHelpText() {
    std::string html = Begin();

    html += Heading("Teacher");
    // This introduction tells the reader that the sections follow the order of the tabs, so the
    // order of the blocks below is part of what the page promises.
    html += R"(<p>Use this screen for the work of the teacher beyond the class list and the Tests themselves.
Each tab at the top of the screen holds one kind of work; the sections below explain them in the order of the tabs.</p>
<p>Press <b>[Esc]</b> or click the <b>[Close]</b> button when you are done. Everything you change here is
stored at once.</p>
)";
    html += SectionEnd();

    html += Heading("Scores");
    // By this wording the export has one row for each combination: 2 Students, 3 Subjects and 4
    // Levels give 24 rows, fewer when only levels with a score are wanted. The text keeps an empty
    // cell (not tested) apart from a 0 (tested, with a score of 0), a difference a teacher needs
    // when averaging. The history line is described with two durations, the seconds of the Test
    // and, at the end, the seconds it really ran, which differ when a Test is stopped early. The
    // description follows the order of the fields, so a new field has to be added at its own
    // place.
    html +=
        R"(<p>The <b>Scores</b> tab shows the last and the high score of the class, as the <b>Students</b> screen does:
choose <b>Subject</b> and a Subject to see every Student, or <b>Student</b> and a name to see every Subject.</p>
<p>Choose the <b>Period</b> of the gradebook and the report: this week, the last 4 weeks, this term, from a day
to a day, or all. <b>[Export scores...]</b> writes the gradebook, a file that a spreadsheet opens: one row for
each Student, Subject and Level, with the period, the number of Tests in it, the last, best and average score,
the day of the last Test and the high score. A Level not tested in the period has empty cells; a 0 is a score.
With <b>Only levels with a score</b> checked, Levels without a Test or a score are left out.</p>
<p><b>Class list:</b> <b>[Import students...]</b> adds Students from a spreadsheet file (a column <b>Name</b> or
<b>Student</b>, and <b>Level</b> if you like) or a text file with one name a line, after a preview of what comes
in and of every row that cannot. <b>[Export class list...]</b> writes the class with levels and extra time.</p>
<p><b>The history of tests:</b> every Test that ends, whether it ran out or was stopped, adds one line to the file
<b>Lernova_History.csv</b> in the <b>data</b> folder: the date and time, the computer, the Student, the Subject,
the Level, the seconds, the <b>Right</b> and <b>Wrong</b> answers, the <b>Score</b>, how the Test ended,
every Question asked with its result, and at the end the seconds the Test really ran and the answers chosen. An Arithmetic Question reads like <b>7x8=56</b>; a <b>!</b> marks a wrong
answer (<b>9-4=5!</b>). A spreadsheet opens the file as it is. <b>[Export history...]</b> copies it, all of it or
the Tests from one date to another.</p>
<p><b>Reports:</b> type the name of the class for the heading (it is kept for next time), choose <b>The whole
class</b> (a summary of every Student first, then a table for every Subject: for each Student and Level the Tests
of the period, the best and the average score, the change against the period before, the last and the high
score) or one Student (every Subject, and the Student's last ten Tests), then click <b>[Print...]</b> or
<b>[Save as PDF...]</b>. Every page shows the name, the date and its page number.</p>
<p>When a file cannot be written (for example, a folder that you may not write in), a message says so, and
nothing half-written is left behind.</p>
)";
    html += SectionEnd();

    html += Heading("Progress");
    // The grid is explained in two ways because its axes change with the operation. For + and x,
    // row 7 and column 8 is the fact 7 + 8 or 7 x 8. For - and / the column is the result, so the
    // first number has to be worked out: row 4 and column 5 is 9 - 4 under subtraction, and row 3
    // and column 2 is 6 / 3 under division. White means not asked, which is not the same as green,
    // asked and never wrong. The colours and the axes are words here, so a change to the drawing
    // needs a change to this text.
    html +=
        R"(<p>The <b>Progress</b> tab draws the scores of one Student over time, from the history of tests. Choose the
<b>Student</b>, the <b>Subject</b>, the <b>Level</b> and the <b>Period</b>: the last 4 weeks, this term (from
the date in <b>Term began</b>), or all. The chart shows the Student's Tests, the Student's high score as a
dashed green line, and the median of the class on each day as a second line, so that you see whether the
Student is ahead of the class or behind it. Choose <b>The whole class</b> to see every Test of the class with
the median.</p>
<p><b>Arithmetic facts:</b> the grid on the right shows, for the Student or the whole class and one operation,
every fact that was asked, coloured by how often it was answered wrong: green when never, yellow when half of the
time, red when always; white when it was not asked. Point at a square to see how many times the fact was asked
and how often it was wrong. For <b>+</b> and <b>x</b> the rows are the first number and the columns the second;
for <b>-</b> and <b>/</b> the rows are the number taken away (or divided by) and the columns the result. So a
glance shows that, for example, 7 x 8 and 6 x 9 are the trouble. Choose <b>All levels</b> or one Level.</p>
<p>A line of the history that was damaged (for example cut when the computer was switched off, or changed by
hand) cannot be read: it is skipped, and the line at the bottom of the tab says how many were skipped. The
program never changes the history; it only adds to it.</p>
)";
    html += SectionEnd();

    html += Heading("Questions");
    // The limits (100, 40, 50, 40 and 50 characters, and 10 MB for the file) are typed into the
    // text and differ from column to column, so compare each one by itself when the import
    // changes. The column names matter as well, since a teacher copies them into the first row of
    // a spreadsheet. That row is described as optional: with it the columns may come in any order,
    // without it they must come in the order listed. Arithmetic is left out of both importing and
    // exporting here, because its Tests are set as ranges of numbers and not as a list of
    // Questions.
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
    // The example of extra time adds up as 30 seconds plus half of 30, which is 45. Readers act on
    // the paragraph about a forgotten password by editing a file themselves, so the file name and
    // the word that starts the line must match what the program writes; if either changes, the
    // steps lead nowhere. The minimum of 4 characters, the ten minutes and the three wrong entries
    // are plain text too. Extra time is explained by name because that decides what the teacher
    // sees after a rename, after a deletion, or with two Students of the same name.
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

    // Closes the font element only after the last tab's section, so that all of them share the
    // typeface set by Begin.
    html += End();
    return html;
}

}  // namespace lernova
