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

    html += End();
    return html;
}

}  // namespace lernova
