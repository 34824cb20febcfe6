/*
 * Wraps Qt widgets as the controls the forms use: text boxes, drop-downs, lists, options, frames
 * and labels that cut, wrap or shrink their text to fit. The Make functions create a control under
 * its parent and place it with PlaceTw. Input events pass through the overridden handlers, which
 * raise signals such as Click, KeyPress and GotFocus around Qt's own handling. The drop-down and
 * the list hold flags that silence or delay Click, so a change made while filling them does not
 * look like a choice.
 */
#include "toolkit/controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "toolkit/input_rules.h"
#include "toolkit/twips.h"

namespace lernova {

// Letters, digits and function keys run consecutively in Qt, so an offset from the first of each
// run gives the code: F5 becomes 112 + 4 = 116. Both Enter keys share one code, as do Tab and
// Shift+Tab. A key that is not listed gives 0.
int KeyCodeOf(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kKeyReturn;
        case Qt::Key_Escape:
            return kKeyEscape;
        case Qt::Key_Insert:
            return kKeyInsert;
        case Qt::Key_Delete:
            return kKeyDelete;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 9;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        default:
            return 0;
    }
}

// One bit for each modifier, so they add up: Shift with Ctrl gives 1 + 2 = 3. Other modifiers,
// such as the keypad's, are dropped.
int ShiftStateOf(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= 1;
    if (modifiers & Qt::ControlModifier) shift |= 2;
    if (modifiers & Qt::AltModifier) shift |= 4;
    return shift;
}

// Code 1 and codes outside the list take the default, left and vertically centred.
Qt::Alignment AlignmentOfCode(int code) {
    switch (code) {
        case 0:
            return Qt::AlignLeft | Qt::AlignTop;
        case 2:
            return Qt::AlignLeft | Qt::AlignBottom;
        case 3:
            return Qt::AlignHCenter | Qt::AlignTop;
        case 4:
            return Qt::AlignCenter;
        case 5:
            return Qt::AlignHCenter | Qt::AlignBottom;
        case 6:
            return Qt::AlignRight | Qt::AlignTop;
        case 7:
            return Qt::AlignRight | Qt::AlignVCenter;
        case 8:
            return Qt::AlignRight | Qt::AlignBottom;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

namespace {

// Window activation and pop-ups move the focus without the user moving between controls.
bool IsControlFocusChange(const QFocusEvent* event) {
    // A setFocus() call from code carries another reason, so it counts as a change like Tab or a
    // click.
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

// The Disabled group is left alone, so a disabled control keeps its greyed colours. The palette is
// a copy and takes effect only when it is set back on the widget.
void SetRoles(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles, const QColor& colour) {
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : roles) {
        palette.setColor(QPalette::Active, role, colour);
        palette.setColor(QPalette::Inactive, role, colour);
    }
    widget->setPalette(palette);
}

// A frame that draws its caption in its border, like a group box, while staying a QFrame.
class CaptionFrame : public QFrame {
public:
    // The ampersands are doubled here because the style draws the caption as a group box label,
    // where a single one would mark a shortcut letter.
    CaptionFrame(QWidget* parent, const QString& caption) : QFrame(parent), caption_(PlainCaption(caption)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionGroupBox option;
        option.initFrom(this);
        option.text = caption_;
        option.lineWidth = 1;
        option.midLineWidth = 0;
        option.textAlignment = Qt::AlignLeft;
        option.textColor = palette().color(QPalette::WindowText);
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.features = QStyleOptionFrame::None;
        style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
    }

private:
    QString caption_;
};

}  // namespace

// "Salt & pepper" becomes "Salt && pepper", which a button shows with one ampersand. Undoubled,
// the sign would vanish and turn what follows it into a shortcut.
QString PlainCaption(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
    return escaped;
}

void SetPlainCaption(QAbstractButton* button, const QString& text) {
    button->setText(PlainCaption(text));
}

// Qt draws text from a different palette role in each kind of widget, so the type picks the role.
// Push buttons are tested before QAbstractButton, which they derive from; options and check boxes
// reach that later branch and get both roles.
void SetForeColour(QWidget* widget, uint32_t vbColour) {
    const QColor colour = VbColour(vbColour);
    if (qobject_cast<QLineEdit*>(widget) != nullptr || qobject_cast<QAbstractItemView*>(widget) != nullptr ||
        qobject_cast<QComboBox*>(widget) != nullptr) {
        SetRoles(widget, {QPalette::Text}, colour);
    } else if (qobject_cast<QPushButton*>(widget) != nullptr) {
        SetRoles(widget, {QPalette::ButtonText}, colour);
    } else if (qobject_cast<QAbstractButton*>(widget) != nullptr) {
        SetRoles(widget, {QPalette::WindowText, QPalette::ButtonText}, colour);
    } else {
        // Labels and frames; a frame's labels and options inherit it, its push buttons do not.
        SetRoles(widget, {QPalette::WindowText}, colour);
    }
}

void SetBackColour(QWidget* widget, uint32_t vbColour) {
    const QColor colour = VbColour(vbColour);
    if (qobject_cast<QLineEdit*>(widget) != nullptr || qobject_cast<QAbstractItemView*>(widget) != nullptr) {
        SetRoles(widget, {QPalette::Base}, colour);
    } else if (qobject_cast<QPushButton*>(widget) != nullptr || qobject_cast<QComboBox*>(widget) != nullptr) {
        SetRoles(widget, {QPalette::Button}, colour);
    } else {
        SetRoles(widget, {QPalette::Window}, colour);
        // A plain child widget does not paint its Window colour unless this is on.
        widget->setAutoFillBackground(true);
    }
}

void SetBold(QWidget* widget, bool bold) {
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

void SetFontSize(QWidget* widget, int points) {
    QFont font = widget->font();
    font.setPointSize(points);
    widget->setFont(font);
}

// The format is set to plain text so that a caption holding something like <b> is shown as typed
// and not read as markup.
QLabel* MakeLabel(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(caption);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceTw(label, left, top, width, height);
    return label;
}

// Gives the control the label's text as its name for screen readers, without the final colon:
// "Level:" becomes "Level". The text is read once, so a label changed later needs another call.
void NameBy(QLabel* label, QWidget* control) {
    label->setBuddy(control);
    QString name = label->text().simplified();
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    control->setAccessibleName(name);
}

OneLineLabel::OneLineLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Measures in the same rectangle paintEvent draws in, so the text compared for the tool tip is
// exactly the text on screen.
QString OneLineLabel::ShownText() const {
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    return fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
}

// Cut text offers the whole of it as the tip; text that fits leaves the label's ordinary tool tip
// in place.
QString OneLineLabel::ToolTipText() const {
    return ShownText() != text() ? text() : toolTip();
}

// Replaces QLabel's own painting, which would draw the full text and clip it without an ellipsis.
void OneLineLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), ShownText(), foregroundRole());
}

bool OneLineLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) return ShowWholeText(event, this, ToolTipText());
    return QLabel::event(event);
}

OneLineLabel* MakeOneLineLabel(QWidget* parent, const QString& caption, int left, int top, int width,
                               int height) {
    auto* label = new OneLineLabel(parent);
    label->setText(caption);
    PlaceTw(label, left, top, width, height);
    return label;
}

// --- texts shown whole ------------------------------------------------------------------------

namespace {

// Lays the text out in lines of `width` pixels; returns the lines and their size.
FittedText LayOut(const QString& text, const QFont& font, int width) {
    // Breaks between words, and inside a word only when that word is wider than the line. A line's
    // width must be set before its height is read, since setting it is what lays the line out.
    // Each line starts where the heights so far end, and the sizes are rounded up so that a
    // fraction of a pixel is not lost.
    FittedText fitted{font, {}, {}};
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    qreal widest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
        fitted.lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    fitted.size = QSize(static_cast<int>(std::ceil(widest)), static_cast<int>(std::ceil(height)));
    return fitted;
}

void DrawFitted(QPainter& painter, const FittedText& fitted, const QRect& area, Qt::Alignment alignment,
                const QColor& colour) {
    painter.setFont(fitted.font);
    painter.setPen(colour);
    const QFontMetrics metrics(fitted.font);
    int top = area.top();
    if (alignment & Qt::AlignVCenter) top += (area.height() - fitted.size.height()) / 2;
    for (const QString& line : fitted.lines) {
        const QRect row(area.left(), top, area.width(), metrics.height());
        // Trimmed because a wrapped line keeps the space it broke at, which would push centred or
        // right-aligned text off its place.
        painter.drawText(row, static_cast<int>((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter),
                         line.trimmed());
        top += metrics.height();
    }
}

}  // namespace

// Goes down one point at a time from the font's own size and returns the first layout whose height
// fits. With 12 points asked for, 12, 11 and 10 are tried in turn until one fits. At
// kSmallestPoints the layout is returned even if it is too tall. A font set in pixels reports a
// point size of -1, so it starts at kSmallestPoints, as does a font smaller than that.
FittedText FitText(const QString& text, const QFont& font, const QSize& area) {
    QFont trying = font;
    const int largest = std::max(font.pointSize(), kSmallestPoints);
    for (int points = largest; points >= kSmallestPoints; --points) {
        trying.setPointSize(points);
        FittedText fitted = LayOut(text, trying, area.width());
        if (fitted.size.height() <= area.height() || points == kSmallestPoints) return fitted;
    }
    return LayOut(text, trying, area.width());
}

WholeTextLabel::WholeTextLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Worked out afresh at each call, so a new text, font or size needs no cache to be cleared.
FittedText WholeTextLabel::Fitted() const {
    return FitText(text(), font(), contentsRect().size());
}

void WholeTextLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    DrawFitted(painter, Fitted(), contentsRect(), alignment(), palette().color(foregroundRole()));
}

WholeTextLabel* MakeWholeTextLabel(QWidget* parent, int left, int top, int width, int height) {
    auto* label = new WholeTextLabel(parent);
    PlaceTw(label, left, top, width, height);
    return label;
}

WholeTextOption::WholeTextOption(QWidget* parent) : QRadioButton(parent) {}

// The room left for the text beside the round button, measured with the caption emptied just as
// paintEvent hands the option to the style.
QRect WholeTextOption::TextRect() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    return style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
}

FittedText WholeTextOption::Fitted() const {
    // The caption is the program's own text made plain: '&&' shows as '&'.
    QString shown = text();
    shown.replace(QLatin1String("&&"), QLatin1String("&"));
    // Measured after the ampersands are single again; the doubled ones would take width that is
    // not drawn and could shrink the font needlessly.
    return FitText(shown, font(), TextRect().size());
}

// With the text emptied, the style draws only the round button, and the caption is then drawn over
// several lines in the fitted font. The focus state is taken out as well, because the style would
// put its focus frame around a caption that is empty; the frame is drawn below around the real
// lines.
void WholeTextOption::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_RadioButton, option);
    const FittedText fitted = Fitted();
    const QRect area = TextRect();
    DrawFitted(painter, fitted, area, Qt::AlignLeft | Qt::AlignVCenter,
               palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // Follows the vertical centring in DrawFitted: text 20 high in an area of 50 gets a frame
        // starting 15 down, then one pixel wider on each side. The width stops at the area's edge.
        focus.rect = QRect(area.left(), area.top() + (area.height() - fitted.size.height()) / 2,
                           std::min(fitted.size.width(), area.width()), fitted.size.height())
                         .adjusted(-1, -1, 1, 1);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

WholeTextOption* MakeWholeTextOption(QWidget* parent, int left, int top, int width, int height) {
    auto* option = new WholeTextOption(parent);
    PlaceTw(option, left, top, width, height);
    JoinContainerOptions(option);
    return option;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
    auto* button = new QPushButton(caption, parent);
    PlaceTw(button, left, top, width, height);
    return button;
}

QRadioButton* MakeOption(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
    auto* option = new QRadioButton(caption, parent);
    PlaceTw(option, left, top, width, height);
    JoinContainerOptions(option);
    return option;
}

QRadioButton* MakeOption(QWidget* parent, const QString& caption) {
    auto* option = new QRadioButton(caption, parent);
    JoinContainerOptions(option);
    return option;
}

QCheckBox* MakeCheck(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
    auto* check = new QCheckBox(caption, parent);
    PlaceTw(check, left, top, width, height);
    return check;
}

QFrame* MakeFrame(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
    // Only a frame with a caption needs the class that draws a border. QFrame's own border is
    // turned off for both kinds, so it cannot appear beside the drawn one.
    QFrame* frame = caption.isEmpty() ? new QFrame(parent) : new CaptionFrame(parent, caption);
    frame->setFrameShape(QFrame::NoFrame);
    PlaceTw(frame, left, top, width, height);
    return frame;
}

// --- TextBox ---------------------------------------------------------------------------------

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    AttachTextRules(this);
    // A change the rules took back reports the text it had before; that is no change.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text == reported_) return;
        // Stored before Change goes out, so that a handler which sets the text again is compared
        // with this text and not with the one before it.
        reported_ = text;
        emit Change();
    });
}

void TextBox::SetText(const QString& value) {
    SetTextFromCode(AttachTextRules(this), this, value);
}

void TextBox::SetMaxLength(int characters) {
    SetTypingLimit(AttachTextRules(this), characters);
}

void TextBox::SetStored() {
    HoldStorableText(this);
}

// Only the horizontal half of the alignment is used, so codes 3, 4 and 5 all centre the text and
// the vertical part has no effect.
void TextBox::SetLook(uint32_t foreColour, uint32_t backColour, bool border, int alignment) {
    SetForeColour(this, foreColour);
    SetBackColour(this, backColour);
    setFrame(border);
    setAlignment(AlignmentOfCode(alignment) & Qt::AlignHorizontal_Mask);
}

// The signal goes out before QLineEdit handles the key, so a handler still sees the old text: a 5
// typed into an empty box arrives as 53 while Text() is empty. Both Enter keys arrive as
// kKeyReturn, whatever text they carry. Keys without text, such as the arrows, raise nothing.
void TextBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit KeyPress(kKeyReturn);
    } else if (!event->text().isEmpty()) {
        emit KeyPress(static_cast<int>(event->text().at(0).unicode()));
    }
    QLineEdit::keyPressEvent(event);
}

void TextBox::focusInEvent(QFocusEvent* event) {
    // QLineEdit goes first, so its own focus work is finished before a handler runs; a handler may
    // move the focus straight on to another box, as the test window's does.
    QLineEdit::focusInEvent(event);
    if (IsControlFocusChange(event)) emit GotFocus();
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (IsControlFocusChange(event)) emit LostFocus();
}

TextBox* MakeTextBox(QWidget* parent, int left, int top, int width, int height, int maxLength) {
    auto* box = new TextBox(parent);
    // Zero or a negative length means that no limit is set here.
    if (maxLength > 0) box->SetMaxLength(maxLength);
    PlaceTw(box, left, top, width, height);
    return box;
}

// --- DropDown --------------------------------------------------------------------------------

DropDown::DropDown(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);  // the wheel takes no focus
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        // Set while items are added or cleared, when Qt moves the index by itself.
        if (quiet_) return;
        // A move made by browsing only shows the item and leaves a Click owed in pending_, which
        // CommitChoice pays. A selection set through SetListIndex meanwhile is not held back.
        if (browsing_ && !byCode_) {
            pending_ = true;
            return;
        }
        pending_ = false;
        // Qt sends currentIndexChanged first and activated after it for one choice by a person.
        // This flag tells the second handler that Click has already gone out.
        if (!byCode_) personChanged_ = true;
        emit Click();
    });
    // A person choosing the item that is already selected still clicks it (the editor moves a
    // question to the end of its level that way); a choice that changed the index has already
    // raised Click above, also when its handler has moved the selection since.
    connect(this, &QComboBox::activated, this, [this] {
        if (browsing_) return;  // the keys only showed the item
        if (!personChanged_ && !quiet_) {
            pending_ = false;
            emit Click();
        }
        personChanged_ = false;
    });
}

// The timer is made once, and only for typed numbers. TypeDigit uses it without a check, which
// holds because it is reached only in that mode.
void DropDown::SetChoiceKeys(ChoiceKeys keys) {
    keys_ = keys;
    if (keys_ == ChoiceKeys::TypedNumber && typing_ == nullptr) {
        typing_ = new QTimer(this);
        typing_->setSingleShot(true);
        connect(typing_, &QTimer::timeout, this, &DropDown::CommitChoice);
    }
}

// Ends the number being typed and raises the Click that browsing left owing, if there is one. The
// timer, Enter, another key, the wheel and leaving the box all come through here. The flag is
// cleared before the signal, so a handler that moves the focus, and so commits again, does not
// raise a second Click.
void DropDown::CommitChoice() {
    if (typing_ != nullptr) typing_->stop();
    typed_.clear();
    if (!pending_) return;
    pending_ = false;
    emit Click();
}

void DropDown::Browse(const std::function<void()>& move) {
    // The earlier value is put back instead of false, so a browse inside another does not end the
    // outer one.
    const bool was = browsing_;
    browsing_ = true;
    move();
    browsing_ = was;
}

// Typed digits gather into one number, as a list gathers typed letters; a digit that makes no
// item starts a new number.
void DropDown::TypeDigit(const QString& digit) {
    // With the items 1 to 12, typing 1 shows 1 and a following 2 shows 12. A 3 after that makes
    // 123, which is no item, so the number starts again as 3. A digit that matches nothing even
    // alone leaves the selection where it was.
    typed_ += digit;
    int index = findText(typed_, Qt::MatchExactly);
    if (index < 0) {
        typed_ = digit;
        index = findText(typed_, Qt::MatchExactly);
    }
    if (index >= 0 && index != currentIndex()) Browse([&] { setCurrentIndex(index); });
    // Each digit restarts the wait, so the number is committed one interval after the last one.
    typing_->start(QApplication::keyboardInputInterval());
}

void DropDown::keyPressEvent(QKeyEvent* event) {
    // Keys of the number pad carry their own modifier and must still count as plain, or digits
    // typed there would not gather.
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (keys_ == ChoiceKeys::AtOnce || !plain) return QComboBox::keyPressEvent(event);
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && pending_) {
        CommitChoice();  // the window's default button waits for the next Enter
        return;
    }
    if (keys_ == ChoiceKeys::TypedNumber) {
        const QString text = event->text();
        // The digit goes to TypeDigit alone; QComboBox would search its items for it and move the
        // selection itself.
        if (text.size() == 1 && text[0].isDigit()) return TypeDigit(text);
        CommitChoice();  // any other key ends the number first
        return QComboBox::keyPressEvent(event);
    }
    // Reached when choices wait to be confirmed. These are the keys with which QComboBox changes
    // the item, by arrows or by searching for a typed letter, so they run as browsing. Space is
    // left out because it opens the list.
    const bool moves = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                       key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End ||
                       (!event->text().isEmpty() && event->text()[0].isPrint() && key != Qt::Key_Space);
    if (moves) return Browse([&] { QComboBox::keyPressEvent(event); });
    QComboBox::keyPressEvent(event);
}

void DropDown::focusOutEvent(QFocusEvent* event) {
    // Opening its own list is not leaving the box.
    if (event->reason() != Qt::PopupFocusReason) CommitChoice();
    QComboBox::focusOutEvent(event);
}

void DropDown::Clear() {
    // Emptying the list moves the index to -1, which is no choice and must not raise Click.
    quiet_ = true;
    clear();
    quiet_ = false;
}

void DropDown::AddItem(const QString& text) {
    // QComboBox selects the first item added to an empty list; a drop-down here does not.
    const int before = currentIndex();
    // Covers both moves of the index, Qt's selection of the first item and the step back to none.
    quiet_ = true;
    addItem(text);
    if (currentIndex() != before) setCurrentIndex(before);
    quiet_ = false;
}

// An index equal to the count appends: with three items, index 3 adds a fourth, while 5 or -1 does
// nothing.
void DropDown::SetItemText(int index, const QString& text) {
    if (index == count()) {
        AddItem(text);
    } else if (index >= 0 && index < count()) {
        setItemText(index, text);
    }
}

// Selecting from code raises Click too, but only when the index really changes; -1 selects
// nothing, and an index outside the list is ignored. The flag makes the Click go out at once even
// during browsing. Its earlier value is restored because a Click handler may call this again.
void DropDown::SetListIndex(int index) {
    if (index < -1 || index >= count() || index == currentIndex()) return;
    const bool wasByCode = byCode_;
    byCode_ = true;
    setCurrentIndex(index);
    byCode_ = wasByCode;
}

// Needs the whole text in the same case. When it is not found, the result is -1 and the selection
// stays.
int DropDown::SelectText(const QString& text) {
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) SetListIndex(index);
    return index;
}

QRect DropDown::TextRect() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The label is drawn one pixel in from each side of the edit field.
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
        .adjusted(1, 0, -1, 0);
}

// Used for painting and for the tool tip alike, so the tip with the whole text appears exactly
// when the label is cut.
QString DropDown::ShownText() const {
    return fontMetrics().elidedText(currentText(), Qt::ElideRight, TextRect().width());
}

QString DropDown::ToolTipText() const {
    return ShownText() != currentText() ? currentText() : toolTip();
}

void DropDown::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // Replaced after the frame and arrow are drawn, so that the label carries the ellipsis.
    option.currentText = ShownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void DropDown::wheelEvent(QWheelEvent* event) {
    // Scrolling a window past a drop-down must not change its choice.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    // In this mode a turn of the wheel only shows items, and Click waits for Enter or for the
    // focus to leave.
    if (keys_ == ChoiceKeys::WhenChosen) return Browse([&] { QComboBox::wheelEvent(event); });
    // In the other modes a number still being typed is finished first, so its Click comes before
    // the one the wheel causes.
    CommitChoice();
    QComboBox::wheelEvent(event);
}

bool DropDown::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) return ShowWholeText(event, this, ToolTipText());
    return QComboBox::event(event);
}

void DropDown::showPopup() {
    // The list is as wide as its widest item, but never wider than the window it belongs to.
    const int widest = std::max(width(), window()->width());
    QAbstractItemView* list = view();
    list->setTextElideMode(Qt::ElideRight);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QFontMetrics metrics = list->fontMetrics();
    // Leaves two scroll bar widths for the bar and the margins: in 400 pixels with a bar of 16, an
    // item wider than 368 counts as cut.
    const int room = widest - 2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int i = 0; i < count(); ++i) {
        const bool cut = metrics.horizontalAdvance(itemText(i)) > room;
        // Set again at each opening, because the room depends on the window's width; an empty
        // value removes a tip that is no longer needed.
        setItemData(i, cut ? QVariant(WholeTextTip(itemText(i))) : QVariant(), Qt::ToolTipRole);
    }
    // The list gets its size and place only when Qt opens it, so narrowing it has to come
    // afterwards.
    QComboBox::showPopup();
    QWidget* popup = list->window();
    if (popup->width() <= widest) return;
    QRect place = popup->geometry();
    place.setWidth(widest);
    const QRect screenArea = screen()->availableGeometry();
    // The right edge is corrected before the left, so when both cannot fit, the start of the items
    // stays on the screen.
    if (place.right() > screenArea.right()) place.moveRight(screenArea.right());
    if (place.left() < screenArea.left()) place.moveLeft(screenArea.left());
    popup->setGeometry(place);
}

DropDown* MakeDropDown(QWidget* parent, int left, int top, int width, int height) {
    auto* box = new DropDown(parent);
    PlaceTw(box, left, top, width, height);
    return box;
}

// --- ListBox ---------------------------------------------------------------------------------

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    // Marks the current item as chosen (none), so that taking the focus does not pick the first.
    setCurrentIndex(QModelIndex());
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        // Mouse, keys and SetListIndex all raise Click through here; only changes made while
        // adding, clearing or removing items are silent.
        if (!quiet_) emit Click();
    });
}

void ListBox::AddItem(const QString& text) {
    quiet_ = true;
    addItem(text);
    quiet_ = false;
}

void ListBox::Clear() {
    quiet_ = true;
    clear();
    // Clearing forgets that the current item was chosen; taking the focus must not pick one.
    setCurrentIndex(QModelIndex());
    quiet_ = false;
}

// Removing the selected item leaves nothing selected, where Qt would move on to a neighbour.
// Whether it was selected has to be read first, since the rows shift: with row 3 selected,
// removing row 1 leaves the same item selected as row 2, without a Click.
void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= count()) return;
    const bool wasSelected = index == currentRow();
    quiet_ = true;
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete takeItem(index);
    if (wasSelected) {
        setCurrentRow(-1);
        clearSelection();
    }
    quiet_ = false;
}

void ListBox::SetItemText(int index, const QString& text) {
    // An index outside the list gives a null item and changes nothing.
    if (QListWidgetItem* entry = item(index)) entry->setText(text);
}

QString ListBox::ItemText(int index) const {
    const QListWidgetItem* entry = item(index);
    // Also what Text() returns when no row is selected, as row -1 has no item.
    return entry != nullptr ? entry->text() : QString();
}

void ListBox::SetListIndex(int index) {
    // Selecting the current row again raises no Click.
    if (index < -1 || index >= count() || index == currentRow()) return;
    setCurrentRow(index);
    if (index == -1) clearSelection();
}

QString ListBox::Text() const {
    return ItemText(currentRow());
}

// Returns the item's text only when it does not fit the visible part of its row, and an empty
// string otherwise or where there is no item. With a style margin of 2, the margins take 2 * (2 +
// 1) = 6 pixels, so a text of 95 in a row of 100 counts as cut.
QString ListBox::CutTextAt(const QPoint& pos) const {
    const QListWidgetItem* entry = itemAt(pos);
    if (entry == nullptr) return {};
    const QRect place = visualItemRect(entry).intersected(viewport()->rect());
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    return fontMetrics().horizontalAdvance(entry->text()) + margins > place.width() ? entry->text() : QString();
}

bool ListBox::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip)
        return ShowWholeText(event, this, CutTextAt(static_cast<QHelpEvent*>(event)->pos()));
    return QListWidget::viewportEvent(event);
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    // Sent before the list handles the key, so a handler sees the selection as it was before an
    // arrow moves it.
    emit KeyDown(KeyCodeOf(event->key()), ShiftStateOf(event->modifiers()));
    QListWidget::keyPressEvent(event);
}

ListBox* MakeListBox(QWidget* parent, int left, int top, int width, int height) {
    auto* box = new ListBox(parent);
    PlaceTw(box, left, top, width, height);
    return box;
}

// --- OptionGroup -----------------------------------------------------------------------------

void OptionGroup::Add(int index, QRadioButton* button) {
    ControlArray<QRadioButton>::Add(index, button);
    // Listens to toggled and not to clicked, so a choice made from code raises Click as well. The
    // button that loses its mark toggles too, and is passed over.
    connect(button, &QRadioButton::toggled, this, [this, index](bool checked) {
        if (checked) emit Click(index);
    });
}

// An option already chosen raises no Click; a caller that needs the handler to run anyway must
// call it, as the test window does for option 0.
void OptionGroup::SetValue(int index) {
    QRadioButton* button = (*this)(index);
    if (!button->isChecked()) button->setChecked(true);
}

// Gives -1 when no option is chosen, so the result must be checked before it is used as an index.
int OptionGroup::Selected() const {
    for (const auto& [index, button] : *this) {
        if (button->isChecked()) return index;
    }
    return -1;
}

}  // namespace lernova
