// Filling the editor's question grid for one subject of 100, 1,000 and 10,000 questions,
// beside the floor: the same cells (text, left alignment, the index kept per row) put into a
// bare QTableWidget with updates off.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableWidget>
#include <memory>

#include "editor/core/editing.h"
#include "editor/frmTests.h"
#include "store/store.h"

namespace {

using namespace lernova;

// The store with the built-in subjects and one added subject of `count` questions spread over
// the thirteen levels, that subject current.
void FillStore(int count) {
    // The store is global and outlives a benchmark function, which the library may call several
    // times while it settles the iteration count, so each fill starts over.
    ResetStore();
    gsOpSymbol = {"+", "-", "x", "/"};
    BuildDefaultTests();
    const int subject = AddSubject("Benchmark");
    // Done before the loop, since afterwards level 0, index 0 could be one of the loop's own
    // questions.
    DeleteQuestion(subject, 0, 0);
    for (int i = 0; i < count; ++i) {
        // Deals the questions out in turn: with 100 of them, levels 0 to 8 get eight each and
        // levels 9 to 12 get seven.
        const int level = i % kLevelCount;
        const int index = AddQuestion(subject, level);
        // Fetched again after each AddQuestion, so the reference need not survive later additions.
        Question& q = gSubjectQuestions[static_cast<size_t>(subject)].Questions(level, index);
        q.Question = "Which of these is question number " + std::to_string(i);
        q.Answer = "Answer " + std::to_string(i);
        q.Wrong1 = "Wrong one";
        q.Wrong2 = "Wrong two";
        q.Wrong3 = "Wrong three";
    }
    // The floor finds its questions through this index, so it must be set before anything reads
    // the subject.
    gnCurrentSubject = subject;
}

void BM_PopulateGrid(benchmark::State& state) {
    FillStore(static_cast<int>(state.range(0)));
    frmTests form;
    form.Show();
    for (auto _ : state) {
        // The form is made and shown once outside the loop, and no events are processed here or in
        // the floor, so posted repaints are not part of either time.
        form.PopulateGrid();
        benchmark::DoNotOptimize(form.Grid1->Rows());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FloorQTableWidget(benchmark::State& state) {
    FillStore(static_cast<int>(state.range(0)));
    // Both references point into the global store and stay good because the loop does not change
    // it.
    const QuestionTable& questions = gSubjectQuestions[static_cast<size_t>(gnCurrentSubject)].Questions;
    const SubjectLevels& levels = gSubjectLevels[static_cast<size_t>(gnCurrentSubject)];
    QTableWidget table(1, 6);
    table.resize(780, 338);
    table.show();
    for (auto _ : state) {
        table.setUpdatesEnabled(false);
        table.setRowCount(1);
        // Listing the rows is inside the timed loop, so the floor pays for it too.
        const std::vector<QuestionRow> rows = QuestionRows(levels);
        // One more than the questions, because row 0 is left without items and filling starts at
        // row 1.
        table.setRowCount(static_cast<int>(rows.size()) + 1);
        int row = 1;
        for (const QuestionRow& question : rows) {
            const Question& q = questions(question.level, question.index);
            for (int col = 0; col < 6; ++col) {
                const QString text =
                    QString::fromStdString(col == 0 ? LevelCaption(question.level) : QuestionField(q, col));
                auto* item = new QTableWidgetItem(text);
                item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                // Keeps the question's index within its level, which the caption in this column
                // does not show.
                if (col == 0) item->setData(Qt::UserRole, question.index);
                table.setItem(row, col, item);
            }
            ++row;
        }
        table.setUpdatesEnabled(true);
        benchmark::DoNotOptimize(table.rowCount());
    }
    // Counts questions and not cells, so the rate is rows per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_PopulateGrid)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorQTableWidget)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // A mistyped flag ends the program with 1 before anything is measured. QApplication has
    // already removed Qt's own options by then, so those are not reported.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
