// What the three help windows share: the view `WB` showing one help text and the "Close"
// button, which is the default and cancel button, so Enter, Esc and a click all close it.
#pragma once

#include <string>

#include "toolkit/form.h"

class QPushButton;

namespace lernova {

class HtmlView;

class HelpWindow : public Form {
    Q_OBJECT
public:
    HtmlView* WB = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    // Widths and the button's left edge in twips; the heights are the same in all three.
    HelpWindow(QWidget* parent, const QString& name, const QString& caption, int clientWidth, int viewWidth,
               int closeLeft);
    virtual std::string HelpText() const = 0;
    void Form_Load() override;

private:
    void cmdClose_Click();
};

}  // namespace lernova
