// The controls the windows are built of, with the event semantics they rely on:
// - setting a value from code raises the control's handler when, and only when, the value
//   actually changes (text, selected index, option value, check value);
// - adding items to a drop-down or list never selects one by itself;
// - every caption of user text is plain: an '&' shows as '&', labels never read HTML;
// - option buttons in one container form one group: a click on the selected one keeps it,
//   the arrow keys move the selection with the focus, and Tab stops once, on the selection;
// - keys with Alt, Ctrl or Meta never type text into a box (their shortcuts still work);
// - the wheel changes only a drop-down that has the focus.
#pragma once

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace lernova {

// Windows' key codes, as the handlers receive them.
constexpr int kKeyReturn = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeyInsert = 45;
constexpr int kKeyDelete = 46;

// Qt's key to the key code above (letters and digits as their upper-case character code).
int KeyCodeOf(int qtKey);
// The shift state the key handlers receive: 1 Shift, 2 Ctrl, 4 Alt, added together.
int ShiftStateOf(Qt::KeyboardModifiers modifiers);
// An alignment code (1 left, 4 centre; 0-8 are left, centre, right by top, middle, bottom).
Qt::Alignment AlignmentOfCode(int code);

// A caption shown exactly as written: '&' is doubled so it is no keyboard accelerator.
// Text from the store (UTF-8) as the windows hold it.
inline QString Qs(const std::string& text) {
    return QString::fromStdString(text);
}

QString PlainCaption(const QString& text);
void SetPlainCaption(QAbstractButton* button, const QString& text);

void SetForeColour(QWidget* widget, uint32_t vbColour);
void SetBackColour(QWidget* widget, uint32_t vbColour);  // also makes the widget paint its background
void SetBold(QWidget* widget, bool bold);
void SetFontSize(QWidget* widget, int points);

// Factories; positions in twips relative to the parent. Captions of buttons, options and
// check boxes are the program's own and may carry one '&' accelerator ("E&xit"); put user
// text on them with SetPlainCaption. Labels are always plain text.
QLabel* MakeLabel(QWidget* parent, const QString& caption, int left, int top, int width, int height);

// A label for user text on one line: what does not fit is cut with "…", and the whole text
// is then its tooltip.
class OneLineLabel : public QLabel {
    Q_OBJECT
public:
    explicit OneLineLabel(QWidget* parent = nullptr);
    QString ShownText() const;    // the text as drawn
    QString ToolTipText() const;  // the whole text when it is cut, else the label's own tooltip

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};
OneLineLabel* MakeOneLineLabel(QWidget* parent, const QString& caption, int left, int top, int width,
                               int height);
// A caption read whole however long it is (a test's answers): it wraps onto more lines, at a
// word's end where it can, and takes a smaller font when it must, down to kSmallestPoints.
constexpr int kSmallestPoints = 7;
struct FittedText {
    QFont font;
    QStringList lines;  // the text as drawn, line by line
    QSize size;         // of the lines together, in pixels
};
FittedText FitText(const QString& text, const QFont& font, const QSize& area);

class WholeTextLabel : public QLabel {
    Q_OBJECT
public:
    explicit WholeTextLabel(QWidget* parent = nullptr);
    FittedText Fitted() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
WholeTextLabel* MakeWholeTextLabel(QWidget* parent, int left, int top, int width, int height);

class WholeTextOption : public QRadioButton {
    Q_OBJECT
public:
    explicit WholeTextOption(QWidget* parent = nullptr);
    FittedText Fitted() const;
    QRect TextRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
WholeTextOption* MakeWholeTextOption(QWidget* parent, int left, int top, int width, int height);

QPushButton* MakeButton(QWidget* parent, const QString& caption, int left, int top, int width, int height);
QRadioButton* MakeOption(QWidget* parent, const QString& caption, int left, int top, int width, int height);
// The same for a window whose layout places its controls.
QRadioButton* MakeOption(QWidget* parent, const QString& caption);
QCheckBox* MakeCheck(QWidget* parent, const QString& caption, int left, int top, int width, int height);
// A frame with a caption is drawn with its title; without one it is a plain container.
QFrame* MakeFrame(QWidget* parent, const QString& caption, int left, int top, int width, int height);

// The label beside a control names it for a screen reader ("Student:" for the name box).
void NameBy(QLabel* label, QWidget* control);

// A single-line text box. Change fires on every change of the text, also when code sets it
// (and only when the text differs); KeyPress gets the character code (13 for Enter);
// GotFocus and LostFocus on focus changes. The maximum length limits what is typed or
// pasted; text set by code is shown whole.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    QString Text() const { return text(); }
    void SetText(const QString& value);
    void SetMaxLength(int characters);
    // The box's text goes into a data file: see HoldStorableText.
    void SetStored();
    // The look of a box: text colour, background, border on or off, alignment (1 left, 4 centre).
    void SetLook(uint32_t foreColour, uint32_t backColour, bool border, int alignment);
signals:
    void Change();
    void KeyPress(int charCode);
    void GotFocus();
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString reported_;  // the text the last Change reported
};
TextBox* MakeTextBox(QWidget* parent, int left, int top, int width, int height, int maxLength = 0);

// A box whose text goes into a data file: characters the file cannot hold are not taken
// when typed or pasted (the rest is), and a note beside the box names each of them once
// until the focus leaves it. Works on any line edit (an input box's too).
void HoldStorableText(QLineEdit* box);
QLabel* StoredTextNote(const QLineEdit* box);  // the note, or nullptr for other boxes
// Every box's note also says when a paste's line breaks and tabs became spaces ("one line"),
// and when a paste went past the box's limit; it covers no other control. The note of any
// box, or nullptr while it never had one.
QLabel* TextNote(const QLineEdit* box);
// A box in a laid-out window (an input box) keeps its note at `index` of `layout`, which
// makes room for it.
void KeepNoteIn(QLineEdit* box, QBoxLayout* layout, int index);

// Text for a place that shows one line: each line break (CR LF as one) and tab becomes a space.
QString OneLineText(QString text);
inline QString OneLine(const std::string& text) {
    return OneLineText(QString::fromStdString(text));
}

// A drop-down list (not editable). Position i is item i; -1 is no selection.
// Click fires when the selected index changes, by the user or by SetListIndex, and when the
// user chooses the item that is already selected. What a person's keys do is set with
// SetChoiceKeys; a choice made by code always clicks at once.
class DropDown : public QComboBox {
    Q_OBJECT
public:
    enum class ChoiceKeys {
        AtOnce,       // every item the keys or the wheel move to is chosen
        WhenChosen,   // the arrow keys, the wheel and typing only show an item; it is chosen with
                      // Enter, in the open list, or by leaving the box
        TypedNumber,  // digits typed one after another are one number, chosen when the typing
                      // pauses, with Enter or by leaving the box; the arrow keys choose at once
    };
    explicit DropDown(QWidget* parent = nullptr);
    void SetChoiceKeys(ChoiceKeys keys);
    // Chooses the item a person has moved to but not chosen yet, as leaving the box does
    // (for a window that closes); nothing when there is none.
    void CommitChoice();
    void Clear();                                      // no Click
    void AddItem(const QString& text);                 // keeps the selection as it was; no Click
    void SetItemText(int index, const QString& text);  // index == ListCount() appends
    int ListCount() const { return count(); }
    int ListIndex() const { return currentIndex(); }
    void SetListIndex(int index);  // Click when it changes
    QString Text() const { return currentText(); }
    QString ItemText(int index) const { return itemText(index); }
    // Selects the first item whose text equals `text` (Click when that changes); -1 if none.
    int SelectText(const QString& text);
    // Long texts: the box shows the selected one cut with "…" and the whole as its tooltip;
    // its list stays within the window's width, cut the same way, each cut item with its tip.
    QString ShownText() const;
    QString ToolTipText() const;
    void showPopup() override;
signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect TextRect() const;
    // Moves the shown item without choosing it, when the keys wait for a choice.
    void Browse(const std::function<void()>& move);
    void TypeDigit(const QString& digit);
    bool quiet_ = false;
    bool byCode_ = false;         // SetListIndex is changing the selection
    bool personChanged_ = false;  // a person's choice changed it; its activated is still to come
    ChoiceKeys keys_ = ChoiceKeys::AtOnce;
    bool browsing_ = false;  // a key or the wheel is moving the shown item, not choosing it
    bool pending_ = false;   // an item is shown that is not chosen yet
    QString typed_;          // the digits typed so far
    QTimer* typing_ = nullptr;
};
DropDown* MakeDropDown(QWidget* parent, int left, int top, int width, int height);

// A list box, not sorted. Click fires when the selected index changes, by the user or by
// SetListIndex; KeyDown passes the key code (46 Delete, 45 Insert) and the shift state.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);
    void AddItem(const QString& text);  // appended, plain text; no Click
    void Clear();                       // no Click; afterwards nothing is selected
    void RemoveItem(int index);         // removing the selected item leaves none selected; no Click
    void SetItemText(int index, const QString& text);
    QString ItemText(int index) const;
    int ListCount() const { return count(); }
    int ListIndex() const { return currentRow(); }
    void SetListIndex(int index);  // Click when it changes
    QString Text() const;          // the selected item's text
    // An item too long for the list shows whole as its tooltip: the item's text at `pos`
    // (viewport coordinates) when it is cut there, else empty.
    QString CutTextAt(const QPoint& pos) const;
signals:
    void Click();
    void KeyDown(int keyCode, int shift);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    bool quiet_ = false;
};
ListBox* MakeListBox(QWidget* parent, int left, int top, int width, int height);

// An indexed group of controls (optLevel(0..12), txt(1..5), lbl(n)): one handler gets the index.
template <class W>
class ControlArray {
public:
    void Add(int index, W* widget) { items_[index] = widget; }
    W* operator()(int index) const { return items_.at(index); }
    bool Has(int index) const { return items_.count(index) != 0; }
    int LBound() const { return items_.begin()->first; }
    int UBound() const { return items_.rbegin()->first; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::map<int, W*> items_;
};

// Option buttons whose Click(index) fires when a button becomes selected, by the user or by
// SetValue; buttons in the same container exclude one another.
class OptionGroup : public QObject, public ControlArray<QRadioButton> {
    Q_OBJECT
public:
    explicit OptionGroup(QObject* parent = nullptr) : QObject(parent) {}
    void Add(int index, QRadioButton* button);
    void SetValue(int index);  // selects button `index`: Click(index) when it was not selected
    int Selected() const;      // the selected index, or -1
signals:
    void Click(int index);
};

}  // namespace lernova
