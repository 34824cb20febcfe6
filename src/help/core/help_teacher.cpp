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

    html += End();
    return html;
}

}  // namespace lernova
