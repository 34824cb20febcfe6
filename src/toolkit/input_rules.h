// Inside the toolkit: the rules of a box's text and the grouping of option buttons, which
// controls.cpp builds its controls with (the windows use controls.h).
#pragma once

#include <QString>

class QHelpEvent;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace lernova {

class TextRules;

// The box's rules, attached on first use (a text box attaches them when it is made).
TextRules* AttachTextRules(QLineEdit* box);
void SetTypingLimit(TextRules* rules, int characters);
// Puts text into the box as it is: no rule cuts it, and the note goes.
void SetTextFromCode(TextRules* rules, QLineEdit* box, const QString& text);

// Makes the option button one of its container's group.
void JoinContainerOptions(QRadioButton* option);

// The tip that shows a cut text whole (wrapped; a text of thousands of characters is cut).
QString WholeTextTip(const QString& text);
// Answers a tooltip event with `text` whole, or with no tooltip when `text` is empty.
bool ShowWholeText(QEvent* event, QWidget* widget, const QString& text);

}  // namespace lernova
