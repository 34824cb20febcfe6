// Feeds arbitrary bytes to the students-file reader, for a program that knows six
// subjects. Whatever it accepts must write out and read back the same; whatever it refuses
// must come with a reason. Never touches the data folder.
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "store/data_files.h"
#include "store/store.h"

namespace {

using namespace lernova;
using fuzz::Check;

constexpr int32_t kSubjectCount = 5;

void WriteSeed(const std::string& folder, const std::string& name, const StudentsContent& roster) {
    std::ofstream(folder + "/" + name, std::ios::binary) << EncodeStudentsFile(ViewOf(roster));
}

// Seeds written by the program's own writer: the fresh roster, a class with scores, and a
// roster saved while the program knew fewer subjects.
void MakeSeeds(const std::string& folder) {
    StudentsContent fresh;
    fresh.students.resize(1);
    fresh.students[0].IsCurrent = true;
    fresh.students[0].Results.resize(kSubjectCount + 1);
    WriteSeed(folder, "fresh", fresh);

    StudentsContent roster;
    roster.showByStudent = false;
    roster.currentSubject = 3;
    const char* names[] = {"Ana", "Zo\u00EB", "", "  Ben  ", "Chlo\u00E9 \u2019s"};
    for (int k = 0; k < 5; ++k) {
        Student student;
        student.Name = names[k];
        student.Level = static_cast<int16_t>(k * 3);
        student.IsCurrent = k == 1;
        student.Results.resize(kSubjectCount + 1);
        for (int s = 0; s <= kSubjectCount; ++s) {
            student.Results[s].LastScore[k] = static_cast<int16_t>(s - 3);
            student.Results[s].HighScore[k] = static_cast<int16_t>(s + 7);
        }
        roster.students.push_back(student);
    }
    WriteSeed(folder, "class", roster);

    for (Student& student : roster.students) student.Results.resize(2);
    WriteSeed(folder, "fewer_subjects", roster);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::HandleMakeSeeds(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ReadOutcome<StudentsContent> read = ReadStudentsFile(bytes, kSubjectCount);

    const ReadOutcome<StudentsContent> streamed = fuzz::ReadInPieces<StudentsContent>(
        bytes, 1 + size % 61, [](ByteReader& in) { return ReadStudentsFile(in, kSubjectCount); });
    Check(streamed.reason == read.reason);
    Check(streamed.content.has_value() == read.content.has_value());

    if (!read.content) {
        Check(!read.reason.empty());
        return 0;
    }
    const StudentsContent& roster = *read.content;
    Check(*streamed.content == roster);
    Check(roster.currentSubject >= 0 && roster.currentSubject <= kSubjectCount);
    for (const Student& student : roster.students) {
        Check(student.Results.size() == kSubjectCount + 1);
        Check(student.Level >= 0 && student.Level < kLevelCount);
    }
    const std::string written = EncodeStudentsFile(ViewOf(roster));
    const ReadOutcome<StudentsContent> again = ReadStudentsFile(written, kSubjectCount);
    Check(again.content.has_value() && *again.content == roster);
    Check(EncodeStudentsFile(ViewOf(*again.content)) == written);
    return 0;
}
