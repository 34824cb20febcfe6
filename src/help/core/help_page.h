// The frame every help text shares: the Verdana face, centred underlined headings, and a
// horizontal rule closing each section. Only the help text files include this.
#pragma once

#include <string>
#include <string_view>

namespace lernova::help_page {

inline std::string Begin() {
    return "<font face=\"Verdana\">\n";
}
inline std::string End() {
    return "</font>\n";
}

inline std::string Heading(std::string_view title) {
    std::string html = "<h3 align=\"center\"><u>";
    html += title;
    html += "</u></h3>\n";
    return html;
}

// Text of the program's surroundings (a folder name) shown as it is, never read as HTML.
inline std::string EscapeHtml(std::string_view text) {
    std::string html;
    for (char c : text) {
        switch (c) {
            case '<':
                html += "&lt;";
                break;
            case '>':
                html += "&gt;";
                break;
            case '&':
                html += "&amp;";
                break;
            case '"':
                html += "&quot;";
                break;
            default:
                html += c;
        }
    }
    return html;
}

// The six built-in subjects as a bulleted list; the general and the tests help both name them.
inline std::string DefaultSubjects() {
    return R"(<p>The default Subjects are:</p>
<ul>
<li><b>Arithmetic</b></li>
<li><b>Spelling</b></li>
<li><b>Geography</b></li>
<li><b>History</b></li>
<li><b>Music</b></li>
<li><b>Science</b></li>
</ul>
)";
}

inline std::string SectionEnd() {
    return "<hr>\n";
}

}  // namespace lernova::help_page
