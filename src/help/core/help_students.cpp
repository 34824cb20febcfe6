// The help of the Students screen, shown by its Help button.
#include "help/core/help_page.h"
#include "help/core/help_texts.h"

namespace lernova {

using namespace help_page;

// Builds the page from fixed text alone, so each call gives the same string. It has two sections,
// one for the list of Students and one for the Scores on the same screen.
std::string StudentsHelpText() {
    std::string html = Begin();

    html += Heading("Students");
    // The warning about the Enter key stands word for word in TestsHelpText as well; if either
    // screen stops closing on Enter, only its own copy should change.
    html +=
        R"(<p>Use this screen to choose the current Student, who will take the Tests, and to add, edit and delete Students.</p>
<p>While using this screen, you should <i><u><b>not</b></u></i> press the <b>[Enter]</b> key until after you have completed using the screen (as pressing <b>[Enter]</b> causes this screen to Close). All modifications are then automatically Saved.</p>
<p><b>Selecting a Student:</b> The list on the left shows all of the Students.
Click a name to make that person the current Student, until another Student is chosen.</p>
<p><b>Editing a Student:</b> Select the Student in the list, then change the name in the <b>Student</b> text box.</p>
<p><b>Adding a New Student:</b> Click the <b>[Add Student]</b> button to add a new, blank row at the bottom of the list,
then type the name of the new Student in the <b>Student</b> text box.</p>
<p><b>Deleting a Student:</b> Click the <b>[Delete Student]</b> button to delete the currently selected Student from the class.</p>
)";
    html += SectionEnd();

    html += Heading("Scores");
    // Last and High differ once a Student does worse than before: a 5 followed by a 3 shows 3 in
    // the upper row and 5 in the lower. The names of the two reset buttons are quoted again in the
    // password section of TeacherHelpText.
    html += R"(<p>The lower right of the screen shows the Scores in one of two modes, chosen with the buttons
to the right of the <b>SCORES FOR</b> heading:</p>
<ul>
<li><b>Show Scores for one Student:</b> all of the Subjects, with only the selected Student's Scores.</li>
<li><b>Show Scores for one Subject:</b> all of the Students, with only the selected Subject's Scores.</li>
</ul>
<p>The upper row of each Subject or Student shows the <b>Last</b> (most recent) Score,
and the lower row shows the <b>High</b> (highest) Score.</p>
<p><b><u>Resetting Scores</u>:</b> The two buttons above the grid reset the totals of the selected Student only
(<b>[Reset This Student's Totals]</b>) or of all of the Students (<b>[Reset ALL Student Totals]</b>).</p>
<p>These actions will cause the Scores to be <i><b>zeroed-out</b></i>.</p>
)";
    html += SectionEnd();

    html += End();
    return html;
}

}  // namespace lernova
