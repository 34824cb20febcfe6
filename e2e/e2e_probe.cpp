// Helper of the end-to-end suite, which drives the real program from outside:
//   e2e_probe layout                     where the controls the suite clicks lie in their window
//   e2e_probe known-tests <data folder> [seconds]
//                                        writes a tests file whose Arithmetic level 1 always asks 2 + 3
//                                        and Geography level 1 one question, right answer ".",
//                                        every test lasting 900 seconds or the seconds given
//   e2e_probe sample-class <data folder> writes a students file of four students with some scores
//   e2e_probe students <file> <N>        what a students file holds, N being the highest subject index
//   e2e_probe tests <file>               what a tests file holds
//   e2e_probe icon <svg file>            renders the icon as a desktop would, or says why it cannot
//   e2e_probe hold-data-lock <data folder> <seconds>
//                                        holds the data lock that long, as another copy's slow save
// The dumps print one fact a line, so that the suite can look for exact lines; the exit code
// is 1 when a file cannot be read.
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTableView>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

#include "editor/frmTests.h"
#include "profiles/frmProfiles.h"
#include "store/data_files.h"
#include "store/folder_lock.h"
#include "store/store.h"
#include "teacher/frmTeacher.h"
#include "teacher/tabSettings.h"
#include "testing/frmMain.h"

namespace lernova {
namespace {

// Client-area pixels of a control: left, top, width, height.
void PrintPlace(const char* window, const std::string& control, const QWidget* form, const QWidget* widget) {
    const QPoint at = widget->mapTo(form, QPoint(0, 0));
    std::cout << window << '.' << control << ' ' << at.x() << ' ' << at.y() << ' ' << widget->width() << ' '
              << widget->height() << '\n';
}

int Layout(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    frmMain main;
    main.EnsureTestSurface();
    const struct {
        const char* name;
        const QWidget* widget;
    } mainControls[] = {
        {"cmdSelectStudent", main.cmdSelectStudent},
        {"cmdTest", main.cmdTest},
        {"cmdHelp", main.cmdHelp},
        {"cmdTeacher", main.cmdTeacher},
        {"cmdExit", main.cmdExit},
        {"cmbSubject", main.cmbSubject},
        {"cmdStartTest", main.cmdStartTest},
        {"cmdStop", main.cmdStop},
        {"lblScoreRight", main.lblScoreRight},
        {"lblScoreWrong", main.lblScoreWrong},
        {"txtAnswer", main.txtAnswer},
        {"txtNum1", main.txtNum1},
        {"txtNum2", main.txtNum2},
    };
    for (const auto& [name, widget] : mainControls) PrintPlace("frmMain", name, &main, widget);
    for (const auto& [index, option] : main.optLevel)
        PrintPlace("frmMain", "optLevel" + std::to_string(index), &main, option);
    for (const auto& [index, option] : main.optAnswer)
        PrintPlace("frmMain", "optAnswer" + std::to_string(index), &main, option);

    frmProfiles profiles;
    PrintPlace("frmProfiles", "cmdAddStudent", &profiles, profiles.cmdAddStudent);
    PrintPlace("frmProfiles", "txtStudent", &profiles, profiles.txtStudent);
    PrintPlace("frmProfiles", "cmdHelp", &profiles, profiles.cmdHelp);
    PrintPlace("frmProfiles", "List1", &profiles, profiles.List1);
    PrintPlace("frmProfiles", "cmdResetTotals_All", &profiles, profiles.cmdResetTotals_All);

    frmTests tests;
    PrintPlace("frmTests", "cmbSubject", &tests, tests.cmbSubject);
    PrintPlace("frmTests", "txtDuration", &tests, tests.txtDuration);
    PrintPlace("frmTests", "cmdAddSubject", &tests, tests.cmdAddSubject);
    PrintPlace("frmTests", "cmdHelp", &tests, tests.cmdHelp);

    // The teacher's window is laid out by Qt's layouts: shown (offscreen) on its Settings tab,
    // with a class of four so that the extra-time rows exist.
    BuildDefaultTests();
    for (const char* name : {"Mia Jensen", "Noah Berg", "Lena Ortiz", "Omar Haddad"})
        gStudents[static_cast<size_t>(AddStudent())].Name = name;
    frmTeacher teacher;
    auto* settings = teacher.findChild<tabSettings*>();
    const int settingsTab = teacher.tabTeacher->indexOf(settings);
    teacher.tabTeacher->setCurrentIndex(settingsTab);
    teacher.show();
    QApplication::processEvents();
    QTabBar* bar = teacher.tabTeacher->tabBar();
    const QRect tab = bar->tabRect(settingsTab);
    const QPoint tabAt = bar->mapTo(&teacher, tab.topLeft());
    std::cout << "frmTeacher.tabSettings " << tabAt.x() << ' ' << tabAt.y() << ' ' << tab.width() << ' '
              << tab.height() << '\n';
    PrintPlace("frmTeacher", "txtNewPassword", &teacher, settings->txtNewPassword);
    PrintPlace("frmTeacher", "cmdSetPassword", &teacher, settings->cmdSetPassword);
    // The cells of the extra-time choices, where a click opens the drop-down.
    QTableView* extra = settings->grdExtraTime;
    for (int row = 0; row < extra->model()->rowCount(); ++row) {
        const QRect cell = extra->visualRect(extra->model()->index(row, 1));
        const QPoint at = extra->viewport()->mapTo(&teacher, cell.topLeft());
        std::cout << "frmTeacher.extraTime" << row << ' ' << at.x() << ' ' << at.y() << ' ' << cell.width() << ' '
                  << cell.height() << '\n';
    }
    return 0;
}

// The built-in tests, with Arithmetic level 1 narrowed to one question, "2 + 3 = [ ]", and
// tests as long as asked (900 seconds unless told: none runs out while the suite answers).
int KnownTests(const std::string& folder, int32_t seconds) {
    BuildDefaultTests();
    constexpr int kLevel = 1;
    constexpr int kAdd = 0;
    gsOperations[kLevel] = "+";
    gnLow1[kLevel][kAdd] = gnHigh1[kLevel][kAdd] = 2;
    gnLow2[kLevel][kAdd] = gnHigh2[kLevel][kAdd] = 3;
    gbSwitch[kLevel] = {false, false};
    // Geography level 1: one question whose right answer is the one short caption, so that
    // the suite can see on the screen which option is right.
    constexpr int kGeography = 2;
    gSubjects[kGeography].UseAdjacentLevels = false;
    gSubjectLevels[kGeography].LastQuestion[kLevel] = 0;
    gSubjectQuestions[kGeography].Questions(kLevel, 0) =
        Question{"Which one is the dot", ".", "WWWWWWWWWW", "MMMMMMMMMM", "HHHHHHHHHH"};
    for (SubjectLevels& levels : gSubjectLevels) levels.Duration = seconds;
    SetDataPaths(folder);
    const SaveResult saved = SaveTests();
    if (!saved) {
        std::cerr << "e2e_probe: " << saved.error << '\n';
        return 1;
    }
    return 0;
}

// Four students with the scores of a few weeks, for the screenshots; the built-in tests.
int SampleClass(const std::string& folder) {
    BuildDefaultTests();
    SetDataPaths(folder);
    const char* names[] = {"Mia Jensen", "Noah Berg", "Lena Ortiz", "Omar Haddad"};
    gStudents.clear();
    for (const char* name : names) {
        const int index = AddStudent();
        Student& student = gStudents[static_cast<size_t>(index)];
        student.Name = name;
        student.Level = static_cast<int16_t>(1 + index % 3);
        for (int subject = 0; subject <= 3; ++subject) {
            for (int level = 1; level <= 4; ++level) {
                StudentResult& result = student.Results[static_cast<size_t>(subject)];
                const int last = (7 * index + 5 * subject + 3 * level) % 11 - 1;
                result.LastScore[static_cast<size_t>(level)] = static_cast<int16_t>(last);
                result.HighScore[static_cast<size_t>(level)] =
                    static_cast<int16_t>(std::max(last, 0) + index % 4);
            }
        }
    }
    gStudents[1].IsCurrent = true;
    gnCurrentSubject = 0;
    gbShowByStudent = true;
    const SaveResult saved = SaveStudents();
    if (!saved) {
        std::cerr << "e2e_probe: " << saved.error << '\n';
        return 1;
    }
    return 0;
}

bool ReadWhole(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "e2e_probe: cannot open " << path << '\n';
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

int Students(const std::string& path, int32_t subjectCount) {
    std::string bytes;
    if (!ReadWhole(path, bytes)) return 1;
    const ReadOutcome<StudentsContent> read = ReadStudentsFile(bytes, subjectCount);
    if (!read.content) {
        std::cerr << "e2e_probe: " << path << ": " << read.reason << '\n';
        return 1;
    }
    const StudentsContent& c = *read.content;
    std::cout << "show_by_student " << c.showByStudent << '\n';
    std::cout << "current_subject " << c.currentSubject << '\n';
    std::cout << "students " << c.students.size() << '\n';
    for (size_t i = 0; i < c.students.size(); ++i) {
        const Student& s = c.students[i];
        std::cout << "student " << i << " name=\"" << s.Name << "\" level=" << s.Level
                  << " current=" << s.IsCurrent << '\n';
        for (size_t subject = 0; subject < s.Results.size(); ++subject) {
            for (int level = 0; level < kLevelCount; ++level) {
                const auto last = s.Results[subject].LastScore[static_cast<size_t>(level)];
                const auto high = s.Results[subject].HighScore[static_cast<size_t>(level)];
                if (last != 0 || high != 0)
                    std::cout << "score student=" << i << " subject=" << subject << " level=" << level
                              << " last=" << last << " high=" << high << '\n';
            }
        }
    }
    // Reading brings every student to N + 1 results; writing that back gives the same bytes
    // only when the file already held exactly that many, in the program's own layout.
    std::cout << "rewritten " << (EncodeStudentsFile(ViewOf(c)) == bytes ? "same" : "different") << '\n';
    return 0;
}

int Tests(const std::string& path) {
    std::string bytes;
    if (!ReadWhole(path, bytes)) return 1;
    const ReadOutcome<TestsContent> read = ReadTestsFile(bytes);
    if (!read.content) {
        std::cerr << "e2e_probe: " << path << ": " << read.reason << '\n';
        return 1;
    }
    const TestsContent& c = *read.content;
    std::cout << "subjects " << c.subjects.size() << '\n';
    std::cout << "max_question " << c.maxQuestion << '\n';
    for (size_t i = 0; i < c.subjects.size(); ++i) {
        std::cout << "subject " << i << " name=\"" << c.subjects[i].Name
                  << "\" adjacent=" << c.subjects[i].UseAdjacentLevels << " duration=" << c.levels[i].Duration
                  << " last_question=";
        for (int level = 0; level < kLevelCount; ++level)
            std::cout << (level != 0 ? "," : "") << c.levels[i].LastQuestion[static_cast<size_t>(level)];
        std::cout << '\n';
    }
    for (int level = 0; level < kLevelCount; ++level)
        std::cout << "operations " << level << " \"" << c.operations[static_cast<size_t>(level)] << "\"\n";
    std::cout << "rewritten " << (EncodeTestsFile(ViewOf(c)) == bytes ? "same" : "different") << '\n';
    return 0;
}

// Draws the icon with Qt's SVG module at a menu's size. A file that does not parse, an icon
// that is not square, or one that leaves the picture nearly empty or of one colour is refused.
int Icon(int argc, char* argv[], const std::string& path) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer renderer;
    if (!renderer.load(QString::fromStdString(path))) {
        std::cerr << "e2e_probe: " << path << " is no SVG image that Qt can read\n";
        return 1;
    }
    const QSize size = renderer.defaultSize();
    if (size.isEmpty() || size.width() != size.height()) {
        std::cerr << "e2e_probe: " << path << " is " << size.width() << "x" << size.height()
                  << ", not square\n";
        return 1;
    }
    constexpr int kSide = 48;
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    int opaque = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) < 255) continue;
            ++opaque;
            colours.insert(pixel);
        }
    std::cout << "icon " << size.width() << "x" << size.height()
              << " opaque=" << 100 * opaque / (kSide * kSide) << "% colours=" << colours.size() << '\n';
    if (opaque < kSide * kSide / 2 || colours.size() < 3) {
        std::cerr << "e2e_probe: " << path << " draws next to nothing\n";
        return 1;
    }
    return 0;
}

// Holds the data lock of DATA_FOLDER for SECONDS, as another copy's long save would.
int HoldDataLock(const std::string& folder, int seconds) {
    LockAttempt held = WaitForLock(folder + "/" + kDataLockName, LockWait{std::chrono::seconds(20)});
    if (!held.lock.Held()) {
        std::cerr << "e2e_probe: " << held.error << '\n';
        return 1;
    }
    std::cout << "held" << std::endl;
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    return 0;
}

int Usage() {
    std::cerr << "usage: e2e_probe layout | known-tests DATA_FOLDER [SECONDS] | sample-class DATA_FOLDER | "
                 "students FILE N"
                 " | tests FILE | icon SVG_FILE | hold-data-lock DATA_FOLDER SECONDS\n";
    return 2;
}

}  // namespace
}  // namespace lernova

int main(int argc, char* argv[]) {
    using namespace lernova;
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    if (command == "layout") return Layout(argc, argv);
    if (command == "known-tests" && (argc == 3 || argc == 4))
        return KnownTests(argv[2], argc == 4 ? std::stoi(argv[3]) : 900);
    if (command == "sample-class" && argc == 3) return SampleClass(argv[2]);
    if (command == "students" && argc == 4) return Students(argv[2], std::stoi(argv[3]));
    if (command == "tests" && argc == 3) return Tests(argv[2]);
    if (command == "icon" && argc == 3) return Icon(argc, argv, argv[2]);
    if (command == "hold-data-lock" && argc == 4) return HoldDataLock(argv[2], std::stoi(argv[3]));
    return Usage();
}
