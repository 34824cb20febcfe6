// What the parts of the test editor window share: its layout in twips, small factories and
// the current subject's tables. Only the frmTests*.cpp files include this.
#pragma once

#include <array>
#include <string>

#include "editor/frmTests.h"
#include "store/store.h"
#include "toolkit/controls.h"
#include "toolkit/twips.h"

namespace lernova::tests_window {

constexpr int kClientWidth = 11835;
// A line under the top strip for the test time's note, and a strip below the fields where a
// field's note finds room that hides none of them.
constexpr int kNoteLine = 330;
constexpr int kClientHeight = 6880 + kNoteLine + 780;
constexpr int kFrameTop = 320 + kNoteLine;  // both lower frames, one shown at a time

// Small fonts, so that the captions fit their fixed places and the headings their columns.
constexpr int kFontPoints = 8;
constexpr int kSmallFontPoints = 7;  // the grids, and the check box beside the frame's edge

constexpr int kDurationLength = 3;
// txt(1..5): Question, Answer, Wrong1, Wrong2, Wrong3
constexpr std::array<int, 6> kFieldLength{0, 100, 40, 50, 40, 50};

constexpr int kGrid1Cols = 6;
constexpr std::array<int, kGrid1Cols> kGrid1Widths{550, 4702, 1552, 1552, 1552, 1552};
// SetTopRow keeps the current row among the 20 rows in view below the heading.
constexpr int kRowsBelowTop = 19;

constexpr int kGrid2Rows = 16;
constexpr int kGrid2Cols = 19;
constexpr int kGrid2FixedRows = 3;  // row L + 3 shows level L
constexpr int kSwitchNumbersCol = 17;
constexpr int kSwitchBlanksCol = 18;

struct Place {
    int left, top, width, height;  // twips
};

// The controls' places; the frames' children relative to their frame.
// clang-format off
//                                        left   top  width height
// the top strip
constexpr Place kLbl3                 {     60,    0,   780,  315};  // "Subject:"
constexpr Place kCmbSubject           {    900,    0,  1815,  315};
constexpr Place kLbl1                 {   2760,    0,  1770,  315};  // "Time (in Seconds):"
constexpr Place kTxtDuration          {   4560,    0,   480,  315};
constexpr Place kCmdAddSubject        {   5100,    0,  1110,  315};
constexpr Place kCmdEditSubject       {   6240,    0,  1170,  315};
constexpr Place kCmdDeleteSubject     {   7440,    0,  1230,  315};
constexpr Place kCmdRevertAll         {   8700,    0,  1890,  315};
constexpr Place kCmdHelp              {  10620,    0,   510,  315};
constexpr Place kCmdClose             {  11160,    0,   615,  315};
constexpr Place kLblDurationNote      {   2760,  330,  8955,  300};  // under the time box
constexpr Place kFrame                {     60, kFrameTop, 11715, 6500};
// fraMulti
constexpr Place kGrid1                {      0,    0, 11715, 5070};  // heading and 20 rows
constexpr Place kCmdAdd               {     60, 5220,  1320,  315};
constexpr Place kCmdDelete            {   1440, 5220,  1320,  315};
constexpr Place kLbl4                 {   2820, 5220,  6300,  315};  // the hint, under the grid
constexpr Place kCmdRevert            {   9180, 5220,  2475,  315};
constexpr Place kLbl2                 {     60, 5550,   840,  285};  // "Question:"
constexpr Place kTxt1                 {    900, 5550,  6435,  285};
constexpr Place kLbl0                 {   7425, 5550,   510,  285};  // "Level:"
constexpr Place kCmbLevel             {   7935, 5550,   765,  285};
constexpr Place kChkAdjacentLevels    {   8820, 5580,  2895,  255};
constexpr Place kLeftLabel            {     60,    0,  1620,  285};  // "Answer:", "Wrong Answer #2:"
constexpr Place kLeftBox              {   1680,    0,  4020,  285};
constexpr Place kRightLabel           {   5820,    0,  1620,  285};  // "Wrong Answer #1:", "#3:"
constexpr Place kRightBox             {   7440,    0,  4215,  285};
constexpr int   kAnswerRowTop         =   5850;
constexpr int   kWrongRowTop          =   6150;
// fraMath
constexpr Place kGrid2                {      0,    0, 11715, 3900};  // 3 heading rows and 13 levels
constexpr Place kLbl9                 {     60, 4100,   540,  315};  // "Level:"
constexpr Place kCmbLevel2            {    600, 4100,   700,  315};
constexpr Place kLbl10                {   1380, 4100,  3450,  315};
constexpr Place kCmbSwitchNumbers     {   4860, 4100,   780,  315};
constexpr Place kLbl11                {   5700, 4100,  2730,  315};
constexpr Place kCmbSwitchBlanks      {   8445, 4100,   780,  315};  // "Yes" whole, as beside it
constexpr Place kCmdRevert2           {   9240, 4095,  2475,  315};
constexpr Place kFraMathSub           {    120, 4405,  2865, 2000};  // then one every kMathSubStep
constexpr int   kMathSubStep          =   2880;
constexpr Place kOptOn                {    240,  300,   900,  255};  // inside fraMathSub(op)
constexpr Place kOptOff               {   1320,  300,   900,  255};
constexpr Place kFraMathSub2          {     60,  600,  2745, 1340};
constexpr Place kRangeLabel           {     60,    0,  1680,  315};  // inside fraMathSub2(op)
constexpr Place kRangeList            {   1770,    0,   900,  315};
constexpr int   kRangeStep            =    330;
// clang-format on

const QString kRevertSubjectTitle = QStringLiteral("Confirm: Revert to Original, Default Subject");

const std::array<QString, kOperationCount> kOperationNames{
    QStringLiteral("Addition"), QStringLiteral("Subtraction"), QStringLiteral("Multiplication"),
    QStringLiteral("Division")};

// The two ranges of an operation: addition and multiplication name two numbers,
// subtraction and division the 2nd number and the result.
struct RangeNames {
    QString first, second;
};
inline RangeNames RangeNamesOf(int op) {
    if (op == 1 || op == 3) return {QStringLiteral("2nd Number"), QStringLiteral("Result")};
    return {QStringLiteral("Number 1"), QStringLiteral("Number 2")};
}

// Sets a flag for its lifetime and puts back what it was.
class Filling {
public:
    explicit Filling(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~Filling() { flag_ = saved_; }
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;

private:
    bool& flag_;
    bool saved_;
};

inline QLabel* Label(QWidget* parent, const QString& caption, const Place& p) {
    return MakeLabel(parent, caption, p.left, p.top, p.width, p.height);
}
inline QPushButton* Button(QWidget* parent, const QString& caption, const Place& p) {
    return MakeButton(parent, caption, p.left, p.top, p.width, p.height);
}
inline DropDown* List(QWidget* parent, const Place& p) {
    return MakeDropDown(parent, p.left, p.top, p.width, p.height);
}
inline Place AtTop(const Place& p, int top) {
    return {p.left, top, p.width, p.height};
}

inline void AddLevelItems(DropDown* list) {
    for (int level = 0; level < kLevelCount; ++level) list->AddItem(Qs(LevelCaption(level)));
}

// Shows a stored number in a range list; a number the list does not offer shows nothing.
inline void ShowNumber(DropDown* list, int32_t value) {
    if (list->SelectText(QString::number(value)) < 0) list->SetListIndex(-1);
}

inline SubjectLevels& CurrentLevels() {
    return gSubjectLevels.at(static_cast<size_t>(gnCurrentSubject));
}
inline QuestionTable& CurrentQuestions() {
    return gSubjectQuestions.at(static_cast<size_t>(gnCurrentSubject)).Questions;
}

}  // namespace lernova::tests_window
