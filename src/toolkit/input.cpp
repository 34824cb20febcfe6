// What a person's keys and pastes may do to the controls: option buttons grouped by their
// container, keys with Alt, Ctrl or Meta that type nothing, and the rules of a box's text
// (typed length, characters a data file can hold) with the note that names what was left out.
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTextEdit>
#include <QHelpEvent>
#include <QToolTip>
#include <QValidator>
#include <algorithm>
#include <utility>

#include "store/text.h"
#include "toolkit/controls.h"
#include "toolkit/input_rules.h"

namespace lernova {

namespace {

// --- option buttons ----------------------------------------------------------------------------

const QString kOptionsName = QStringLiteral("lernova-options");

// The option buttons straight inside one container. Qt would otherwise let a button's
// exclusion and Tab handling reach the buttons of frames nested in the same container, so
// that a click could clear the selected level and a view option lose its Tab stop.
class ContainerOptions : public QButtonGroup {
public:
    explicit ContainerOptions(QWidget* container) : QButtonGroup(container) {
        setObjectName(kOptionsName);
        setExclusive(true);
        connect(this, &QButtonGroup::buttonToggled, this, [this] { UpdateTabStops(); });
    }

    void Join(QRadioButton* option) {
        addButton(option);
        option->installEventFilter(this);
        UpdateTabStops();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const int step = Step(key->key());
            if (step != 0 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                Move(static_cast<QAbstractButton*>(watched), step);
                return true;
            }
        }
        return QButtonGroup::eventFilter(watched, event);
    }

private:
    static int Step(int key) {
        if (key == Qt::Key_Down || key == Qt::Key_Right) return 1;
        if (key == Qt::Key_Up || key == Qt::Key_Left) return -1;
        return 0;
    }

    // The selection goes with the focus to the next button that can take it, round the ends.
    void Move(QAbstractButton* from, int step) {
        const QList<QAbstractButton*> all = buttons();
        const auto count = static_cast<int>(all.size());
        const auto at = static_cast<int>(all.indexOf(from));
        if (at < 0) return;
        for (int n = 1; n < count; ++n) {
            QAbstractButton* next = all[((at + step * n) % count + count) % count];
            if (!next->isEnabled() || !next->isVisibleTo(next->window())) continue;
            next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            next->setChecked(true);
            return;
        }
    }

    // Tab stops once in the group, on its selected button (on each while none is selected).
    void UpdateTabStops() {
        const QAbstractButton* stop = checkedButton();
        for (QAbstractButton* option : buttons())
            option->setFocusPolicy(stop == nullptr || option == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
};

// --- keys with Alt, Ctrl or Meta -----------------------------------------------------------------

bool TakesText(const QObject* object) {
    return qobject_cast<const QLineEdit*>(object) != nullptr || qobject_cast<const QTextEdit*>(object) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(object) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(object) != nullptr;
}

// A box gets such a key without its text, so that its shortcuts (Ctrl+C, Ctrl+A, ...) work
// while Alt+D, say, types no "d" (X11 sends the character with the key).
class ModifiedKeysTypeNothing : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        constexpr Qt::KeyboardModifiers kCommand = Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier;
        if (key->text().isEmpty() || (key->modifiers() & kCommand) == Qt::NoModifier || !TakesText(watched))
            return false;
        QKeyEvent bare(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                       key->nativeModifiers(), QString(), key->isAutoRepeat(), static_cast<quint16>(key->count()));
        QCoreApplication::sendEvent(watched, &bare);  // goes on to the parents itself when ignored
        key->accept();
        return true;
    }
};

// Also runs for a program that has only a QGuiApplication (qApp would assume a QApplication).
void InstallKeyRules() {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new ModifiedKeysTypeNothing(app));
}
Q_COREAPP_STARTUP_FUNCTION(InstallKeyRules)

}  // namespace

void JoinContainerOptions(QRadioButton* option) {
    QWidget* container = option->parentWidget();
    if (container == nullptr) return;
    auto* group = static_cast<ContainerOptions*>(
        container->findChild<QButtonGroup*>(kOptionsName, Qt::FindDirectChildrenOnly));
    if (group == nullptr) group = new ContainerOptions(container);
    group->Join(option);
}

// --- a box's text --------------------------------------------------------------------------------

namespace {

constexpr int kNoteMargin = 4;  // pixels between the note and the box, and the window's edge

QLabel* MakeNote(QLineEdit* box) {
    auto* note = new QLabel(box->window());
    note->setObjectName(QStringLiteral("storedTextNote"));
    note->setTextFormat(Qt::PlainText);
    note->setFrameShape(QFrame::Box);
    note->setMargin(2);
    note->setForegroundRole(QPalette::ToolTipText);
    note->setBackgroundRole(QPalette::ToolTipBase);
    note->setAutoFillBackground(true);
    note->hide();
    return note;
}

bool ManagedByLayout(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    return parent != nullptr && parent->layout() != nullptr && parent->layout()->indexOf(widget) >= 0;
}

// What a note must leave readable: every shown control of the window but the box itself.
bool IsControl(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return !label->text().isEmpty();
    return qobject_cast<const QAbstractButton*>(widget) != nullptr ||
           qobject_cast<const QLineEdit*>(widget) != nullptr || qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QAbstractScrollArea*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
           qobject_cast<const QTabBar*>(widget) != nullptr;
}

QVector<QRect> ControlsAround(const QWidget* window, const QWidget* note, const QWidget* box) {
    QVector<QRect> taken;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget == note || widget == box || box->isAncestorOf(widget) || !widget->isVisibleTo(window) ||
            !IsControl(widget))
            continue;
        taken << QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    }
    return taken;
}

// The nearest place below or above the box that covers no control, inside the window: first
// right under (or over) the box, slid along it, then further away.
void PlaceNote(QLabel* note, const QLineEdit* box) {
    QWidget* window = note->parentWidget();
    const int width = std::min(note->width(), window->width() - 2 * kNoteMargin);
    const int height = note->height();
    const QRect boxRect(box->mapTo(window, QPoint(0, 0)), box->size());
    const QVector<QRect> taken = ControlsAround(window, note, box);
    const auto free = [&](const QRect& place) {
        return !place.intersects(boxRect) &&
               std::none_of(taken.begin(), taken.end(), [&](const QRect& r) { return r.intersects(place); });
    };
    const int lowest = window->width() - width - kNoteMargin;
    const int start = std::clamp(boxRect.left(), kNoteMargin, std::max(lowest, kNoteMargin));
    const auto freeInRow = [&](int top, QRect& found) {
        if (top < 0 || top + height > window->height()) return false;
        for (int left = start; left <= lowest; left += 8)
            if (free(found = QRect(left, top, width, height))) return true;
        for (int left = start - 8; left >= kNoteMargin; left -= 8)
            if (free(found = QRect(left, top, width, height))) return true;
        return false;
    };
    constexpr int kStep = 4;
    const int below = boxRect.bottom() + 1 + kNoteMargin / 2;
    const int above = boxRect.top() - height - kNoteMargin / 2;
    QRect found;
    for (int away = 0; below + away <= window->height() || above - away >= 0; away += kStep) {
        if (freeInRow(below + away, found) || freeInRow(above - away, found)) {
            note->setGeometry(found);
            return;
        }
    }
    // A window without room at all: under the box, where it hides the least of the box.
    const int top = below + height <= window->height() ? below : std::max(above, 0);
    note->setGeometry(start, top, width, height);
}

}  // namespace

// Checks every change of a box's text against the text before it: the inserted part loses
// what a data file cannot hold (when the box is stored) and what goes past the typing limit.
class TextRules : public QValidator {
public:
    explicit TextRules(QLineEdit* box) : QValidator(box), box_(box), accepted_(box->text()) {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
            accepted_ = text;
            if (!fromCode && limit > 0 && box_->maxLength() > std::max<qsizetype>(limit, text.size()))
                QMetaObject::invokeMethod(this, &TextRules::FitMaxLength, Qt::QueuedConnection);
        });
        box->installEventFilter(this);
    }

    // The box's own maximum is the limit, or the length of a longer text set by code, so
    // that such a text shows whole and may only get shorter.
    void FitMaxLength() {
        if (limit <= 0) return;
        const int fit = std::max(limit, static_cast<int>(box_->text().size()));
        if (box_->maxLength() == fit) return;
        // Qt sets the text again when the maximum changes; the cursor stays where it was.
        const int cursor = box_->cursorPosition();
        const int selectionStart = box_->selectionStart();
        const int selectionLength = box_->selectionLength();
        box_->setMaxLength(fit);
        if (selectionStart >= 0) {
            box_->setSelection(selectionStart, selectionLength);
        } else {
            box_->setCursorPosition(cursor);
        }
    }

    int limit = 0;  // characters that typing may reach; 0 for none
    bool storable = false;
    bool fromCode = false;
    QPointer<QLabel> note;

    State validate(QString& input, int& pos) const override {
        if (fromCode || input == accepted_) return Acceptable;
        const QString& before = accepted_;
        const auto shorter = std::min(before.size(), input.size());
        qsizetype prefix = 0;
        while (prefix < shorter && before[prefix] == input[prefix]) ++prefix;
        qsizetype suffix = 0;
        while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == input[input.size() - 1 - suffix])
            ++suffix;
        if (prefix > 0 && input[prefix - 1].isHighSurrogate()) --prefix;  // never split a pair
        if (suffix > 0 && input[input.size() - suffix].isLowSurrogate()) --suffix;

        const QString inserted = input.mid(prefix, input.size() - prefix - suffix);
        // One line: a pasted line break or tab becomes one space.
        const QString spaced = OneLineText(inserted);
        const bool madeSpaces = spaced != inserted;
        QString kept;
        QStringList refused;
        if (storable) {
            for (const char32_t c : spaced.toUcs4()) {
                const QString character = QString::fromUcs4(&c, 1);
                if (Cp1252Holds(c)) {
                    kept += character;
                } else if (!refused.contains(character)) {
                    refused << character;
                }
            }
        } else {
            kept = spaced;
        }
        bool cut = false;
        if (limit > 0) {
            // Typing never makes the text longer than the limit, nor cuts a longer stored text.
            const qsizetype room = std::max<qsizetype>(limit, before.size()) - (input.size() - inserted.size());
            if (kept.size() > room) {
                kept.truncate(std::max<qsizetype>(room, 0));
                if (!kept.isEmpty() && kept.back().isHighSurrogate()) kept.chop(1);
                // One key more at the limit is plain typing; a longer paste is told.
                cut = inserted.size() > 1;
            }
        }
        if (kept != inserted) {
            const qsizetype oldSize = input.size();
            input = input.left(prefix) + kept + input.right(suffix);
            if (pos >= oldSize - suffix) {
                pos -= static_cast<int>(oldSize - input.size());
            } else if (pos > prefix) {
                pos = static_cast<int>(prefix + std::min<qsizetype>(pos - prefix, kept.size()));
            }
        }
        if (!refused.isEmpty() || madeSpaces || cut)
            const_cast<TextRules*>(this)->Tell(refused, madeSpaces, cut);
        return Acceptable;
    }

    void HideNote() {
        named_.clear();
        madeSpaces_ = false;
        cut_ = false;
        if (note) note->hide();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != box_) return QValidator::eventFilter(watched, event);
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide) HideNote();
        if (IsPaste(event)) OpenForPaste();
        return QValidator::eventFilter(watched, event);
    }

private:
    // The box's own maximum would cut a paste before the rules see it, so nobody could be told.
    static bool IsPaste(QEvent* event) {
        switch (event->type()) {
            case QEvent::KeyPress:
                return static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste);
            case QEvent::MouseButtonRelease:
                return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
            case QEvent::Drop:
                return true;
            default:
                return false;
        }
    }

    void OpenForPaste() {
        if (limit <= 0 || box_->isReadOnly()) return;
        const int cursor = box_->cursorPosition();
        const int selectionStart = box_->selectionStart();
        const int selectionLength = box_->selectionLength();
        box_->setMaxLength(static_cast<int>(kMaxCountedBytes));
        if (selectionStart >= 0) {
            box_->setSelection(selectionStart, selectionLength);
        } else {
            box_->setCursorPosition(cursor);
        }
        QMetaObject::invokeMethod(this, &TextRules::FitMaxLength, Qt::QueuedConnection);
    }

    void Tell(const QStringList& characters, bool madeSpaces, bool cut) {
        for (const QString& c : characters)
            if (!named_.contains(c)) named_ << c;
        madeSpaces_ = madeSpaces_ || madeSpaces;
        cut_ = cut_ || cut;
        if (!note && (storable || madeSpaces_ || cut_)) note = MakeNote(box_);
        if (!note) return;
        QStringList lines;
        if (!named_.isEmpty())
            lines << QStringLiteral("Left out (cannot be stored): %1").arg(named_.join(QLatin1Char(' ')));
        if (madeSpaces_) lines << QStringLiteral("Line breaks and tabs became spaces");
        if (cut_) lines << QStringLiteral("Only the first %1 characters are kept").arg(limit);
        note->setText(lines.join(QLatin1Char('\n')));
        note->adjustSize();
        if (!ManagedByLayout(note)) PlaceNote(note, box_);
        note->raise();
        note->show();
    }

    QLineEdit* box_;
    QString accepted_;
    QStringList named_;  // the characters the note names, each once
    bool madeSpaces_ = false;
    bool cut_ = false;
};

namespace {

TextRules* RulesOf(const QLineEdit* box) {
    return dynamic_cast<TextRules*>(const_cast<QValidator*>(box->validator()));
}

}  // namespace

TextRules* AttachTextRules(QLineEdit* box) {
    if (TextRules* rules = RulesOf(box)) return rules;
    auto* rules = new TextRules(box);
    box->setValidator(rules);
    // Stored texts reach 65,535 characters.
    box->setMaxLength(std::max(box->maxLength(), static_cast<int>(kMaxCountedBytes)));
    return rules;
}

void SetTypingLimit(TextRules* rules, int characters) {
    rules->limit = characters;
    rules->FitMaxLength();
}

void SetTextFromCode(TextRules* rules, QLineEdit* box, const QString& text) {
    rules->fromCode = true;
    if (box->maxLength() < text.size()) box->setMaxLength(static_cast<int>(text.size()));
    box->setText(text);
    rules->fromCode = false;
    rules->FitMaxLength();
    rules->HideNote();
}

void HoldStorableText(QLineEdit* box) {
    TextRules* rules = AttachTextRules(box);
    rules->storable = true;
    if (!rules->note) rules->note = MakeNote(box);
}

QLabel* StoredTextNote(const QLineEdit* box) {
    const TextRules* rules = RulesOf(box);
    return rules != nullptr && rules->storable ? rules->note.data() : nullptr;
}

QLabel* TextNote(const QLineEdit* box) {
    const TextRules* rules = RulesOf(box);
    return rules != nullptr ? rules->note.data() : nullptr;
}

void KeepNoteIn(QLineEdit* box, QBoxLayout* layout, int index) {
    TextRules* rules = AttachTextRules(box);
    if (!rules->note) rules->note = MakeNote(box);
    rules->note->setParent(layout->parentWidget());
    rules->note->setWordWrap(true);
    layout->insertWidget(index, rules->note);
    rules->note->hide();
}

QString OneLineText(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\t' || u == u'\v' || u == u'\f' || u == 0x85 ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return text;
}

// --- tooltips of cut texts -----------------------------------------------------------------------

QString WholeTextTip(const QString& text) {
    // A tip wider than the screen helps no one: it wraps, and a text of thousands of
    // characters shows its first thousand.
    constexpr int kTipCharacters = 1000;
    constexpr int kUnbrokenRun = 40;
    QString shown = text.left(kTipCharacters);
    if (shown.size() < text.size()) shown += QChar(0x2026);
    QString html;
    int run = 0;
    for (const QChar c : std::as_const(shown)) {
        run = c.isSpace() ? 0 : run + 1;
        html += QString(c).toHtmlEscaped();
        if (run == kUnbrokenRun) {
            html += QChar(0x200B);  // a place where the tip may break a long word
            run = 0;
        }
    }
    return QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>").arg(html);
}

bool ShowWholeText(QEvent* event, QWidget* widget, const QString& text) {
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), WholeTextTip(text), widget);
    }
    return true;
}

}  // namespace lernova
