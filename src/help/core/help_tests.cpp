// The help of the Tests screen, shown by its Help button.
#include "help/core/help_page.h"
#include "help/core/help_texts.h"

namespace lernova {

using namespace help_page;

// Builds the page from fixed text in three sections. Arithmetic comes last and has its own
// section, because its Tests are set as ranges of numbers while the other Subjects hold written
// Questions.
std::string TestsHelpText() {
    std::string html = Begin();

    html += Heading("Tests");
    // Level K has only one neighbour in the example because K is the lowest Level, with none below
    // it to draw from.
    html += R"(<p>Use this screen to edit the existing Tests, and to add new Subjects and Tests.
Feel free to experiment: the <b>[Revert ALL to Default]</b> button restores all of the Subjects to their
default questions, and the <b>[Revert this Subject to Default]</b> button restores a single Subject.</p>
<p>While using this screen, you should <i><u><b>not</b></u></i> press the <b>[Enter]</b> key until after you have completed using the screen (as pressing <b>[Enter]</b> causes this screen to Close). All modifications are then automatically Saved.</p>
<p><b>Arithmetic</b> is a special kind of Test, which is explained below.</p>
<p>For the other Subjects (for instance <b>Geography</b>, chosen in the <b>Subject</b> drop-down in the upper-left
corner), the grid beneath the drop-down lists the Questions, Right Answers and Wrong Answers of the current
Subject; use its scroll bar to scroll through them. Click a row to show the fields of that Question at the
bottom of the screen. Your changes take effect the next time the Test is run.</p>
<p><b>Add Question:</b> The <b>[Add Question]</b> button at the bottom left adds a blank Question to the selected
Level. Complete it with a <b>Question</b>, a <b>Right Answer</b> and 3 <b>Wrong Answers</b>.</p>
<p><b>Delete Question:</b> The <b>[Delete Question]</b> button removes the selected Question from the current Subject.</p>
<p><b>Changing a Level:</b> The <b>Level</b> drop-down at the bottom moves the selected Question to another Level.</p>
<p><b>Use Adjacent Levels (during Test):</b> When this is checked, a Test also uses the Questions of the Level
above and of the Level below the selected one, so that more Questions are used. For example:</p>
<ul>
<li>A Level 3 Test also uses the Questions of Levels 2 and 4.</li>
<li>A Level K Test also uses the Questions of Level 1.</li>
</ul>
)";
    html += SectionEnd();

    html += Heading("Subjects");
    // The list comes first because the next paragraph speaks of "the default Subjects" and relies
    // on the reader having just seen them.
    html += DefaultSubjects();
    html += R"(<p>The default Subjects cannot be deleted, and their names cannot be edited, but their Questions can.</p>
<p>You can add new Subjects with the <b>[Add Subject]</b> button, and change their names with the
<b>[Edit Subject]</b> button. Subjects added this way can be deleted with the <b>[Delete Subject]</b> button.
Their Questions are handled as described above.</p>
)";
    html += SectionEnd();

    html += Heading("Arithmetic");
    // The examples are worked by hand and have to stay consistent with their ranges. Addition with
    // 0 to 1 and 0 to 4 gives 2 x 5 = 10 lines. Division sets the 2nd Number and the Result, and
    // the first number is their product: 2nd Number 2 and Result 3 give 6 / 2. In the switched
    // list the second and fourth questions change: 3 - 1 = 2 becomes 3 - 2 = 1, and 6 / 2 = 3
    // becomes 6 / 3 = 2. The blank box examples use that switched list, with the blank at the 1st,
    // 2nd and 3rd number and then the 1st again.
    html += R"(<p>Each Level, <b>K</b> to <b>12</b>, may combine any of these exercises:</p>
<ul>
<li><b>Addition</b></li>
<li><b>Subtraction</b></li>
<li><b>Multiplication</b></li>
<li><b>Division</b></li>
</ul>
<p>For example, choose <b>Arithmetic</b> in the <b>Subject</b> drop-down and click the row of Level <b>K</b> in the
grid: only <b>Addition</b> is on. Clicking the <b>[On]</b> button under the <b>Subtraction</b> heading adds
Subtraction to Level K.</p>
<p><b>Selecting a Range of Numbers:</b> Each exercise has a Low and a High number for each range.
For example, Addition at Level K uses 0 to 1 for the 1st Number and 0 to 4 for the 2nd Number,
which gives these ten questions:</p>
<ul>
<li>0 + 0</li>
<li>0 + 1</li>
<li>0 + 2</li>
<li>0 + 3</li>
<li>0 + 4</li>
<li>1 + 0</li>
<li>1 + 1</li>
<li>1 + 2</li>
<li>1 + 3</li>
<li>1 + 4</li>
</ul>
<p>For Subtraction and Division, the ranges are set for the <b>2nd Number</b> and the <b>Result</b> instead.
For example, a Division with the 2nd Number from 1 to 2 and the Result from 3 to 4 gives these questions:</p>
<ul>
<li>3 / 1</li>
<li>6 / 2</li>
<li>4 / 1</li>
<li>8 / 2</li>
</ul>
<p><b>Alternate (switch) Positions of Numbers:</b> When this is set to <b>Yes</b>, the 1st and the 2nd Numbers
alternate their positions (for Subtraction and Division, the 2nd Number and the Result). For example,
without switching:</p>
<ul>
<li>3 + 1</li>
<li>3 - 1</li>
<li>5 - 1</li>
<li>6 / 2</li>
</ul>
<p>and with every other question switched:</p>
<ul>
<li>3 + 1</li>
<li>3 - 2</li>
<li>5 - 1</li>
<li>6 / 3</li>
</ul>
<p><b>Alternate Position of 'Blank box':</b> When this is set to <b>Yes</b>, the Student completes the 1st, the 2nd
or the 3rd number, as the blank box moves with each question. For example:</p>
<ul>
<li>__ + 1 = 4</li>
<li>3 - __ = 1</li>
<li>5 - 1 = __</li>
<li>__ / 3 = 2</li>
</ul>
)";
    html += SectionEnd();

    // Ends the font element begun at the top; a section added later belongs above this line.
    html += End();
    return html;
}

}  // namespace lernova
