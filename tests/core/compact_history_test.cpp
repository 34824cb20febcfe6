// The history as the Progress tab keeps it: the same tests, names and Arithmetic facts as the
// full reading of the same bytes, damaged lines counted alike, and facts the grid cannot show
// left out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "teacher/core/compact_history.h"
#include "teacher/core/history.h"

namespace lernova {
namespace {

// The time moves on by a minute per point, so records with different scores also differ in time.
// The offset of -18000 seconds is five hours behind UTC.
HistoryRecord Taken(std::string student, std::string subject, int level, int score, std::string questions) {
    HistoryRecord r;
    r.time = 1'797'000'000 + score * 60;
    r.utcOffset = -18000;
    r.computer = "lab-1";
    r.student = std::move(student);
    r.subject = std::move(subject);
    r.level = level;
    r.score = score;
    r.questions = std::move(questions);
    return r;
}

HistoryRecord WithIds(HistoryRecord r, Identity student, Identity subject) {
    r.studentId = student;
    r.subjectId = subject;
    return r;
}

// Every fact of a column the grid can show, packed and unpacked again.
std::vector<std::string> Unpacked(const CompactHistory& history, const CompactRecord& r) {
    std::vector<std::string> facts;
    // A wrong answer gets a "!", as in the history's own text, where the fact is written with its
    // true result: "7x8=56!" unpacks to "x 7,8!".
    for (const PackedFact* f = history.FactsBegin(r); f != history.FactsEnd(r); ++f)
        facts.push_back(std::string(1, f->Op()) + " " + std::to_string(f->Row()) + "," +
                        std::to_string(f->Col()) + (f->Right() ? "" : "!"));
    return facts;
}

TEST(CompactHistory, KeepsTheTestsNamesAndFactsOfTheFullReading) {
    // Two pieces are not records: the foreign line and the last line, cut after 30 bytes. The
    // quoted name with a line break makes one record out of two lines, so a reader that splits at
    // line ends would miscount here.
    const std::string bytes =
        HistoryFileStart() + HistoryLine(Taken("Ann", "Arithmetic", 3, 4, "7x8=56! 6+9=15 12-5=7 30/6=5!")) +
        HistoryLine(
            Taken("Ben", "Music", 0, -2, "K: Which note, \"A\" or \"B\"? | 1!: Sharp: 4+4=8 or not?")) +
        "Name;Score\r\n" +  // foreign: skipped
        HistoryLine(Taken("Ann", "Arithmetic", 12, 9, "31x2=62 2x31=62! 40-9=31 3x4=12")) +  // beyond 30
        "2026-12-11T16:40:00+01:00,lab,\"Cy\r\nD.\",Arithmetic,K,30,1,0,1,completed,2+2=4!\r\n" +  // over two lines
        HistoryLine(WithIds(Taken("Ben", "Arithmetic", 1, 0, ""), 17, 3)) +
        HistoryLine(Taken("Ann", "Arithmetic", 3, 5, "1+1=2")).substr(0, 30);  // the last line, cut
    // The full reader serves as the measure: both readers get the same bytes and have to agree
    // record by record.
    const HistoryFile full = ParseHistory(bytes);
    const CompactHistory compact = CompactOf(bytes);
    ASSERT_EQ(compact.records.size(), full.records.size());
    // A fixed count as well, because comparing the two readers would not notice a record that both
    // lose.
    ASSERT_EQ(compact.records.size(), 5u);
    EXPECT_EQ(compact.skipped, full.skipped);
    EXPECT_EQ(compact.firstSkippedLine, full.firstSkippedLine);
    for (size_t i = 0; i < full.records.size(); ++i) {
        const HistoryRecord& r = full.records[i];
        const CompactRecord& c = compact.records[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(c.time, r.time);
        EXPECT_EQ(c.utcOffset, r.utcOffset);
        EXPECT_EQ(c.score, r.score);
        EXPECT_EQ(c.level, r.level);
        EXPECT_EQ(compact.Name(c.student), r.student);
        EXPECT_EQ(compact.Name(c.subject), r.subject);
        EXPECT_EQ(c.studentId, r.studentId);
        EXPECT_EQ(c.subjectId, r.subjectId);
        EXPECT_EQ(LocalDay(c), LocalDay(r));
    }
    // Records hold a place in a shared list of names, so equal places mean the name was stored
    // once. Find goes the other way, from a name to its place, and gives nullopt for a name that
    // is not there.
    EXPECT_EQ(compact.records[0].student, compact.records[2].student);  // one place for one name
    EXPECT_EQ(compact.Find("Cy\r\nD."), compact.records[3].student);
    EXPECT_EQ(compact.Find("Nobody"), std::nullopt);

    // Row and column are the two numbers for "+" and "x", but for "-" and "/" they are the second
    // number and the result: 12-5=7 becomes 5,7 and 30/6=5 becomes 6,5.
    EXPECT_EQ(Unpacked(compact, compact.records[0]),
              (std::vector<std::string>{"x 7,8!", "+ 6,9", "- 5,7", "/ 6,5!"}));
    EXPECT_TRUE(Unpacked(compact, compact.records[1]).empty());  // not Arithmetic, "4+4=8" in its text
    // In 40-9=31 it is the result that passes 30, since the result is the column; 31x2 and 2x31
    // fail by a factor.
    EXPECT_EQ(Unpacked(compact, compact.records[2]),
              (std::vector<std::string>{"x 3,4"}));  // the rest past 30
    EXPECT_EQ(Unpacked(compact, compact.records[3]), (std::vector<std::string>{"+ 2,2!"}));
    EXPECT_TRUE(Unpacked(compact, compact.records[4]).empty());
    EXPECT_EQ(compact.records[4].studentId, 17u);
    EXPECT_EQ(compact.records[4].subjectId, 3u);
}

TEST(CompactHistory, AFileReadOnceOrSaidWhyNot) {
    // The process number keeps test runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("compact-history-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Lernova_History.csv").string();
    EXPECT_TRUE(ReadCompactHistory(path).missing);
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before it is read.
    std::ofstream(path, std::ios::binary)
        << HistoryFileStart() << HistoryLine(Taken("Ann", "Arithmetic", 2, 3, "2x3=6"));
    const CompactHistory read = ReadCompactHistory(path);
    EXPECT_FALSE(read.missing);
    EXPECT_TRUE(read.error.empty());
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.Name(read.records[0].student), "Ann");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(path);  // a folder in the file's place
    // Something that exists but cannot be read as a file has to give an error, unlike the absent
    // file above, which is only marked missing.
    EXPECT_FALSE(ReadCompactHistory(path).error.empty());
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace lernova
