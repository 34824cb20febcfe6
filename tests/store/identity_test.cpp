// The ids file: its text, and how the ids are found again for a data file as it is.
#include <gtest/gtest.h>

#include "file_test_support.h"
#include "store/binary_io.h"
#include "store/identity.h"
#include "store/store.h"

namespace lernova::testing {
namespace {

TEST(IdsFile, NamesOfAnyTextComeBackAsTheyWere) {
    IdsContent ids;
    ids.students = {{0x0123456789abcdef, "Ann"}, {1, "back\\slash"}, {2, "two\nlines\r"}, {3, ""}, {4, "Zo\u00eb Ann"}};
    ids.subjects = {{0xffffffffffffffff, "Owls and Kites"}};
    const std::string text = FormatIds(ids);
    EXPECT_EQ(text.substr(0, text.find('\n')), "Lernova ids 1");
    EXPECT_NE(text.find("student 0123456789abcdef Ann\n"), std::string::npos) << text;
    EXPECT_EQ(ParseIds(text), ids);
    EXPECT_EQ(ParseIds("Lernova ids 1\r\n\r\nstudent 0000000000000001 Ann\r\n").students,
              (std::vector<NamedId>{{1, "Ann"}}));
}

struct RefusedIds {
    const char* name;
    const char* text;
    const char* reason;
};

class IdsFileRefuses : public ::testing::TestWithParam<RefusedIds> {};

TEST_P(IdsFileRefuses, WhatIsNotInTheFormat) {
    try {
        ParseIds(GetParam().text);
        ADD_FAILURE() << "accepted";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdsFileRefuses,
    ::testing::Values(RefusedIds{"Empty", "", "empty"},
                      RefusedIds{"OtherHeader", "Lernova settings 1\n", "first line"},
                      RefusedIds{"ShortId", "Lernova ids 1\nstudent 12ab Ann\n", "Line 2"},
                      RefusedIds{"NotHex", "Lernova ids 1\nstudent 0123456789abcdeg Ann\n", "16 hex digits"},
                      RefusedIds{"ZeroId", "Lernova ids 1\nsubject 0000000000000000 Art\n", "16 hex digits"},
                      RefusedIds{"NoName", "Lernova ids 1\nstudent 0000000000000001\n", "16 hex digits"},
                      RefusedIds{"UnknownLine", "Lernova ids 1\nteacher 0000000000000001 Bo\n", "neither"},
                      RefusedIds{"LoneBackslash", "Lernova ids 1\nstudent 0000000000000001 A\\\n", "lone"}),
    [](const auto& row) { return std::string(row.param.name); });

// A data file written without its ids (a crash between the two writes, or a program that keeps
// no ids) still finds them by name; what no line names gets the same id in every copy.
TEST(AlignIds, FindsTheIdsOfADataFileWrittenWithoutThem) {
    const std::vector<NamedId> lines = {{10, "Ann"}, {11, "Sam"}, {12, "Cee"}, {13, "Sam"}};
    EXPECT_EQ(AlignIds(lines, {"Ann", "Sam", "Cee", "Sam"}, IdKind::Student),
              (std::vector<Identity>{10, 11, 12, 13}));
    // Ann deleted above both Sams, Cee renamed: each Sam keeps his own id.
    const std::vector<Identity> later = AlignIds(lines, {"Sam", "Cedric", "Sam"}, IdKind::Student);
    EXPECT_EQ(later[0], 11u);
    EXPECT_EQ(later[2], 13u);
    EXPECT_EQ(later[1], NameIdentity(IdKind::Student, "Cedric", 0));

    // No ids file: the same ids in every copy, the two Sams apart, students and subjects apart.
    const std::vector<Identity> fresh = AlignIds({}, {"Sam", "Sam", "Art"}, IdKind::Student);
    EXPECT_EQ(fresh, AlignIds({}, {"Sam", "Sam", "Art"}, IdKind::Student));
    EXPECT_NE(fresh[0], fresh[1]);
    EXPECT_NE(fresh[2], AlignIds({}, {"Art"}, IdKind::Subject)[0]);

    // An id is never given twice, even by a file that lists one twice.
    const std::vector<Identity> twice = AlignIds({{5, "A"}, {5, "B"}}, {"A", "B"}, IdKind::Student);
    EXPECT_EQ(twice[0], 5u);
    EXPECT_NE(twice[1], 5u);
}

class IdsInTheFolder : public DataFolderTest {};

// The ids are written beside the students file; a damaged ids file is put aside with a note and
// the students keep their ids by name.
TEST_F(IdsInTheFolder, ADamagedIdsFileIsKeptAsideAndTheSaveGoesOn) {
    LoadTests();
    ASSERT_EQ(LoadStudents().outcome, LoadOutcome::CreatedFresh);
    gStudents[0].Name = "Ann";
    gStudents[static_cast<size_t>(AddStudent())].Name = "Bob";
    ASSERT_TRUE(SaveStudents().ok);
    const std::string idsPath = gsDataPath + "Lernova_Ids.txt";
    const IdsContent ids = ParseIds(ReadBytes(idsPath));
    ASSERT_EQ(ids.students.size(), 2u);
    EXPECT_EQ(ids.students[1], (NamedId{gStudents[1].Id, "Bob"}));
    EXPECT_EQ(ids.subjects.size(), 6u);

    WriteBytes(idsPath, "Lernova ids 1\nstudent nonsense\n");
    gStudents[1].Level = 4;
    const SaveResult saved = SaveStudents();
    ASSERT_TRUE(saved.ok) << saved.error;
    ASSERT_EQ(saved.notes.size(), 1u);
    EXPECT_NE(saved.notes[0].find("Lernova_Ids.txt.damaged-1"), std::string::npos) << saved.notes[0];
    EXPECT_EQ(ReadBytes(idsPath + ".damaged-1"), "Lernova ids 1\nstudent nonsense\n");
    EXPECT_EQ(ParseIds(ReadBytes(idsPath)).students.size(), 2u);
}

}  // namespace
}  // namespace lernova::testing
