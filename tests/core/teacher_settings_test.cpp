// The teacher's controls without windows: the password hash, the lock and its back-off, extra
// time and whom it belongs to, and the settings file on disk.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "../store/file_test_support.h"
#include "help/core/help_texts.h"
#include "store/binary_io.h"
#include "teacher/core/extra_time.h"
#include "teacher/core/password.h"
#include "teacher/core/history.h"
#include "teacher/core/settings.h"
#include "teacher/core/teacher_lock.h"

namespace {

using namespace lernova;
using namespace std::chrono_literals;
using lernova::testing::DataFolderTest;
using lernova::testing::FileSizeLimit;
using lernova::testing::ReadBytes;
using lernova::testing::WriteBytes;

// GoogleTest runs an environment's SetUp after main starts and before the first test, so the tests
// here make their hashes under the cheapest limits. The limits are a setting of the whole process:
// a test that changed them would have to put them back for those after it.
class FastHashes : public ::testing::Environment {
public:
    void SetUp() override { SetHashLimits(FastestHashLimits()); }
};
// The initialiser registers the environment during static initialisation, which is early enough
// because it has to happen before RUN_ALL_TESTS. GoogleTest then owns the object and deletes it,
// so nothing here may. The variable exists only to give the call a place to run.
const auto* const kFastHashes = ::testing::AddGlobalTestEnvironment(new FastHashes);

// EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns a
// value. A failed hash is therefore recorded and the test goes on with "", which the lock and the
// settings take to mean that no password is set; look at this failure first when others follow it.
std::string HashOf(std::string_view password) {
    const auto hash = HashPassword(password);
    EXPECT_TRUE(hash.has_value());
    return hash.value_or("");
}

// --- the password -----------------------------------------------------------------------------

TEST(TeacherPassword, HashIsSaltedArgon2idAndChecksOnlyTheRightPassword) {
    const std::string hash = HashOf("Blue heron 7");
    EXPECT_TRUE(hash.starts_with("$argon2id$v=19$"));
    EXPECT_EQ(hash.find("Blue heron 7"), std::string::npos);
    // Because of the salt two hashes of one password differ, so comparing hash texts says nothing
    // about the password; only VerifyPassword can tell.
    EXPECT_NE(HashOf("Blue heron 7"), hash);  // a new salt every time
    EXPECT_TRUE(VerifyPassword(hash, "Blue heron 7"));
    // Near misses: another case, a missing end, a trailing space, nothing at all. They fail only
    // as long as the entry is neither trimmed nor case-folded before it is checked.
    for (std::string_view wrong : {"blue heron 7", "Blue heron", "Blue heron 7 ", ""})
        EXPECT_FALSE(VerifyPassword(hash, wrong)) << wrong;
}

TEST(TeacherPassword, TheDefaultLimitsAreLibsodiumsInteractiveOnes) {
    const HashLimits limits = DefaultHashLimits();
    EXPECT_EQ(limits.ops, 2u);
    // 64 << 20 is 67108864 bytes, or 64 MiB. The m= field of a hash text counts KiB, so the same
    // amount appears there as m=65536.
    EXPECT_EQ(limits.memory, size_t{64} << 20);
}

TEST(TeacherPassword, OnlyHashesThatCostAReasonableCheckArePlausible) {
    const std::string made = HashOf("secret");
    // This hash was made under the fastest limits, so the check must bound the cost from above
    // without refusing cheap hashes. A lower bound over those limits would break the tests that
    // save a HashOf result and read it back.
    EXPECT_TRUE(PlausibleHash(made));
    EXPECT_TRUE(PlausibleHash("$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0$aGFzaGhhc2hoYXNoaGFzaA"));
    // Up to four times the memory and twice the passes of what is made here.
    EXPECT_TRUE(PlausibleHash("$argon2id$v=19$m=262144,t=4,p=1$c2FsdA$aGFzaA"));
    // The accepted edge is m=262144 with t=4. Here m=262145 and t=5 each step just over one of the
    // two bounds while the other value stays ordinary, so each bound is tested by itself.
    for (std::string_view bad : {
             "", "secret",
             "$argon2i$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA",     // another algorithm
             "$argon2id$v=16$m=65536,t=2,p=1$c2FsdA$aGFzaA",    // another version
             "$argon2id$v=19$m=4194304,t=2,p=1$c2FsdA$aGFzaA",  // 4 GiB a check
             "$argon2id$v=19$m=1048576,t=10,p=1$c2FsdA$aGFzaA", // 1 GiB and 10 passes: 8 s a check
             "$argon2id$v=19$m=262145,t=2,p=1$c2FsdA$aGFzaA",   // just over 256 MiB
             "$argon2id$v=19$m=65536,t=5,p=1$c2FsdA$aGFzaA",    // five passes
             "$argon2id$v=19$m=65536,t=500,p=1$c2FsdA$aGFzaA",  // 500 passes
             "$argon2id$v=19$m=65536,t=2,p=8$c2FsdA$aGFzaA",    // lanes never made here
             "$argon2id$v=19$t=2,p=1$c2FsdA$aGFzaA",            // no memory
         }) {
        EXPECT_FALSE(PlausibleHash(bad)) << bad;
        // VerifyPassword has to refuse these as well, since a check would have to spend the memory
        // and passes that the text asks for. The entry "secret" equals the password tried, so
        // comparing plain texts would be caught here.
        EXPECT_FALSE(VerifyPassword(std::string(bad), "secret")) << bad;
    }
}

TEST(TeacherPassword, WipeOverwritesTheBytes) {
    char typed[] = "secret words";
    // sizeof counts the closing NUL, so one less covers exactly the 12 characters of "secret
    // words". The comparison below needs the same length, because an std::string made from the
    // pointer alone would stop at the first zero byte and come out empty.
    WipeBytes(typed, sizeof typed - 1);
    EXPECT_EQ(std::string(typed, sizeof typed - 1), std::string(sizeof typed - 1, '\0'));
}

// --- the lock -----------------------------------------------------------------------------------

class LockTest : public ::testing::Test {
protected:
    // Made here and not in a member initialiser, so that a hash that fails is reported as part of
    // the running test.
    void SetUp() override { hash_ = HashOf("right one"); }
    // The time the lock sees. It moves only when a test adds to it, so waits of minutes or hours
    // cost nothing. It is declared before lock_ because members are initialised in that order and
    // the lock's clock reads it.
    std::chrono::steady_clock::time_point now_{std::chrono::hours(1000)};
    // The clock captures the fixture and reads now_ at each call, so an addition to now_ takes
    // effect at the lock's next question.
    TeacherLock lock_{[this] { return now_; }};
    std::string hash_;
};

// An empty hash stands for no password. The lock is then open without any Unlock, and a day later
// it still is, so the ten-minute limit does not apply to it.
TEST_F(LockTest, WithoutAPasswordEverythingIsOpen) {
    EXPECT_TRUE(lock_.IsOpen(""));
    now_ += 24h;
    EXPECT_TRUE(lock_.IsOpen(""));
}

TEST_F(LockTest, TheRightEntryOpensForTenMinutesOrUntilLocked) {
    EXPECT_FALSE(lock_.IsOpen(hash_));
    EXPECT_EQ(lock_.Unlock(hash_, "wrong").outcome, TeacherLock::Outcome::Wrong);
    EXPECT_FALSE(lock_.IsOpen(hash_));
    EXPECT_EQ(lock_.Unlock(hash_, "right one").outcome, TeacherLock::Outcome::Right);
    EXPECT_TRUE(lock_.IsOpen(hash_));
    now_ += 9min + 59s;
    EXPECT_TRUE(lock_.IsOpen(hash_));
    // 9 min 59 s plus 1 s is exactly ten minutes, and that moment already counts as closed. The
    // IsOpen a second earlier said yes and still did not prolong the time: asking is not using.
    now_ += 1s;
    EXPECT_FALSE(lock_.IsOpen(hash_));

    EXPECT_EQ(lock_.Unlock(hash_, "right one").outcome, TeacherLock::Outcome::Right);
    // One minute is far within the ten, so it can only be Lock() that closes it.
    now_ += 1min;
    lock_.Lock();
    EXPECT_FALSE(lock_.IsOpen(hash_));
}

// Check and Unlock judge an entry alike, but only Unlock starts the ten minutes. A caller that
// needs the password confirmed without opening the controls must use Check.
TEST_F(LockTest, CheckingForAChangeOpensNothing) {
    EXPECT_EQ(lock_.Check(hash_, "right one").outcome, TeacherLock::Outcome::Right);
    EXPECT_FALSE(lock_.IsOpen(hash_));
}

TEST_F(LockTest, AfterThreeWrongEntriesEachTryWaitsLonger) {
    // The first two wrong entries cost no wait; the third, below, is the first to answer with one.
    for (int i = 0; i < 2; ++i) {
        const auto answer = lock_.Unlock(hash_, "guess");
        EXPECT_EQ(answer.outcome, TeacherLock::Outcome::Wrong);
        EXPECT_EQ(answer.waitSeconds, 0);
    }
    EXPECT_EQ(lock_.Unlock(hash_, "guess").waitSeconds, 5);
    // While waiting even the right password is not looked at.
    now_ += 4s;
    // The refused try must not lengthen the wait either: 5 s were set and 4 s have passed, so 1 s
    // is left below, the same as without this call.
    EXPECT_EQ(lock_.Unlock(hash_, "right one").outcome, TeacherLock::Outcome::Wait);
    EXPECT_EQ(lock_.WaitSeconds(), 1);
    EXPECT_FALSE(lock_.IsOpen(hash_));
    now_ += 1s;
    EXPECT_EQ(lock_.Check(hash_, "guess").waitSeconds, 10);  // the change question counts too
    now_ += 10s;
    // Each further wrong entry adds five seconds: 5 for the third, 10 for the fourth, 15 for the
    // fifth.
    EXPECT_EQ(lock_.Unlock(hash_, "guess").waitSeconds, 15);
    // An hour is longer than any wait, so each of these guesses is really checked and counted.
    // They bring the count to 25, where steps of five seconds would give 5 * 23 = 115; the 60
    // expected below shows the cap. It also shows that quiet hours do not bring the count down.
    for (int i = 0; i < 20; ++i) {
        now_ += 1h;
        lock_.Unlock(hash_, "guess");
    }
    EXPECT_EQ(lock_.WaitSeconds(), 60);
    // The right entry ends the back-off.
    now_ += 60s;
    EXPECT_EQ(lock_.Unlock(hash_, "right one").outcome, TeacherLock::Outcome::Right);
    // The right entry opened the controls, so they are closed again before the next guess. That
    // guess is then the first of a new series and costs nothing; with the old count it would have
    // meant another full minute.
    lock_.Lock();
    EXPECT_EQ(lock_.Unlock(hash_, "guess").waitSeconds, 0);
}

// --- extra time ---------------------------------------------------------------------------------

struct DurationCase {
    // One row of the table: the ordinary time for a question in seconds, the extra time given, and
    // the seconds and caption that must come out.
    int32_t base;
    ExtraTime extra;
    int32_t seconds;
    std::string caption;
};

class Durations : public ::testing::TestWithParam<DurationCase> {};

// The two functions work from the same inputs separately, so a change to the rounding in one and
// not the other would show a student a time that is not the one given.
TEST_P(Durations, SecondsAndTheMainWindowsCaption) {
    const DurationCase& c = GetParam();
    EXPECT_EQ(ExtendedDuration(c.base, c.extra), c.seconds);
    EXPECT_EQ(DurationCaption(c.base, c.extra), c.caption);
}

// Fractions of a second go up, not to the nearest: 5 s and 25% make 6.25, which becomes 7, and
// 37.5 becomes 38. An amount that is not offered counts as none, so its caption has no brackets.
// 999 seconds is still accepted when the file is read, 1000 is not.
INSTANTIATE_TEST_SUITE_P(
    ExtraTime, Durations,
    ::testing::Values(DurationCase{30, ExtraTime::None(), 30, "30 secs"},
                      DurationCase{30, ExtraTime::Percent(50), 45, "45 secs (30 + 50%)"},
                      DurationCase{30, ExtraTime::Percent(25), 38,
                                   "38 secs (30 + 25%)"},  // 37.5: the student's way
                      DurationCase{5, ExtraTime::Percent(25), 7, "7 secs (5 + 25%)"},
                      DurationCase{999, ExtraTime::Percent(100), 1998, "1998 secs (999 + 100%)"},
                      DurationCase{30, ExtraTime::Seconds(20), 50, "50 secs (30 + 20 secs)"},
                      DurationCase{30, ExtraTime::Seconds(1), 31, "31 secs (30 + 1 sec)"},
                      // Not offered, so not given.
                      DurationCase{30, ExtraTime::Percent(30), 30, "30 secs"},
                      DurationCase{30, ExtraTime::Seconds(1000), 30, "30 secs"}));

const ExtraTime kHalf = ExtraTime::Percent(50);
const ExtraTime kQuarter = ExtraTime::Percent(25);
const ExtraTime kNone = ExtraTime::None();

// Fills in only what extra time looks at; the other fields keep their defaults.
Student Named(const std::string& name, Identity id) {
    Student student;
    student.Name = name;
    student.Id = id;
    return student;
}

// Extra time belongs to the student, never to a name: renaming gains and loses nothing, and two
// students of one name keep their own. A line from before there were ids (by name) is handed to
// every student of that name as soon as one of them is given another time.
TEST(ExtraTime, BelongsToTheStudentNotToTheName) {
    // SetExtraTime needs the roster to learn which students share a name when it replaces a
    // by-name line with entries by id.
    const std::vector<Student> roster = {Named("Ann", 1), Named("Ann", 2), Named("Bo", 3), Named("Cy", 4)};
    TeacherSettings settings;
    settings.SetExtraTime(3, "Bo", kHalf, roster);
    EXPECT_EQ(settings.ExtraTimeOf(3, "Bo"), kHalf);
    // An entry by id decides alone; the name passed in matters only when there is none.
    EXPECT_EQ(settings.ExtraTimeOf(3, "Bo renamed"), kHalf);
    EXPECT_EQ(settings.ExtraTimeOf(4, "Bo"), kNone);  // Cy renamed to Bo takes nothing

    // Neither student called Ann has an entry by id yet, so both fall back on this line.
    settings.SetExtraTimeByName("Ann", kQuarter);  // an older line
    EXPECT_EQ(settings.ExtraTimeOf(1, "Ann"), kQuarter);
    EXPECT_EQ(settings.ExtraTimeOf(2, "Ann"), kQuarter);
    // Giving the second Ann no extra time cannot be done by leaving her without an entry while the
    // by-name line stands, since she would fall back on it and get the 25% again. So the line is
    // dissolved: the first Ann gets the 25% under her id, the second gets nothing, and the line
    // goes.
    settings.SetExtraTime(2, "Ann", kNone, roster);
    EXPECT_EQ(settings.ExtraTimeOf(1, "Ann"), kQuarter);
    EXPECT_EQ(settings.ExtraTimeOf(2, "Ann"), kNone);
    EXPECT_TRUE(settings.extraTimeByName.empty());
    EXPECT_EQ(settings.ExtraTimeOf(1, "Anna"), kQuarter);  // and now follows the student
}

// --- the settings file --------------------------------------------------------------------------

TEST(SettingsFormat, WritesAndReadsBackEveryEntry) {
    TeacherSettings settings;
    settings.passwordHash = HashOf("pw12");
    // The empty roster means that there are no namesakes to hand a by-name line on to; each call
    // touches only its own id.
    settings.SetExtraTime(0x3f2a9c0e12ab44d1, "Anna Berg", kHalf, {});
    settings.SetExtraTime(2, "Łukasz", ExtraTime::Seconds(20), {});
    // A backslash, a line feed and a carriage return are what could break a format of one entry to
    // a line. They are written as two-character escapes, so the name stays on its line and reads
    // back unchanged.
    settings.SetExtraTime(3, "odd\\name\nwith\rbreaks", ExtraTime::Percent(100), {});
    // An id with no name after it is refused among the damaged files below, yet an empty name must
    // survive the round trip, so the writer has to keep the two apart.
    settings.SetExtraTime(4, "", kQuarter, {});  // a student not yet named
    settings.SetExtraTime(5, "Removed", kHalf, {});
    // Setting none removes the entry, so no line is written and the name is gone from the file.
    settings.SetExtraTime(5, "Removed", kNone, {});
    settings.SetExtraTimeByName("Di", kQuarter);  // an older line
    settings.className = "Year 4 \\ Blue";
    settings.termFirstDay = DaysFromCivil(2026, 9, 7);
    settings.schoolContact = "Mrs Berg\\office\n12";
    const std::string text = FormatSettings(settings);
    EXPECT_TRUE(text.starts_with("Lernova settings 1\n"));
    // The leading line feed in these searches ties the match to the start of a line, and the
    // closing one to its end, so a partial match does not pass.
    EXPECT_NE(text.find("\npassword " + settings.passwordHash + "\n"), std::string::npos);
    EXPECT_NE(text.find("\nextra-time 50% id:3f2a9c0e12ab44d1 Anna Berg\n"), std::string::npos) << text;
    // Ids are written as 16 hexadecimal digits with leading zeros, and the reader insists on that
    // width: id:12ab is refused below.
    EXPECT_NE(text.find("\nextra-time 20s id:0000000000000002 Łukasz\n"), std::string::npos);
    EXPECT_NE(text.find("\nextra-time 100% id:0000000000000003 odd\\\\name\\nwith\\rbreaks\n"), std::string::npos);
    EXPECT_NE(text.find("\nextra-time 25% Di\n"), std::string::npos);
    EXPECT_EQ(text.find("Removed"), std::string::npos);
    EXPECT_NE(text.find("\nclass-name Year 4 \\\\ Blue\n"), std::string::npos);
    EXPECT_NE(text.find("\nterm-start 2026-09-07\n"), std::string::npos);
    EXPECT_NE(text.find("\nschool-contact Mrs Berg\\\\office\\n12\n"), std::string::npos);

    const TeacherSettings back = ParseSettings(text);
    EXPECT_EQ(back.passwordHash, settings.passwordHash);
    EXPECT_EQ(back.extraTime, settings.extraTime);
    EXPECT_EQ(back.className, settings.className);
    EXPECT_EQ(back.termFirstDay, settings.termFirstDay);
    // Neither is written until the teacher gives it.
    const std::string bare = FormatSettings(TeacherSettings{});
    // A default TeacherSettings shows what is left out of the file. The reader does not need these
    // lines, as the empty school contact read back from the same text shows.
    EXPECT_EQ(bare.find("class-name"), std::string::npos);
    EXPECT_EQ(bare.find("term-start"), std::string::npos);
    EXPECT_EQ(back.schoolContact, settings.schoolContact);
    EXPECT_EQ(bare.find("school-contact"), std::string::npos);
    EXPECT_EQ(ParseSettings(bare).schoolContact, "");
    EXPECT_EQ(back.extraTimeByName, settings.extraTimeByName);
}

// A student's choice has three states: yes, no, and none made. "No" is written as off and
// outweighs the class's default; std::nullopt removes the line, and the default applies again.
TEST(SettingsFormat, ReadingAloudIsKeptPerStudentWithTheClasssDefaultAndPace) {
    TeacherSettings settings;
    settings.SetReadAloud(0x3f2a9c0e12ab44d1, "Anna Berg", true);
    settings.SetReadAloud(0x9b, "Ben", false);
    settings.SetReadAloud(0x77, "Removed", true);
    settings.SetReadAloud(0x77, "Removed", std::nullopt);
    settings.readAloudYoungest = true;
    settings.speechRate = SpeechRate::Slow;
    const std::string text = FormatSettings(settings);
    EXPECT_NE(text.find("\nread-aloud on id:3f2a9c0e12ab44d1 Anna Berg\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nread-aloud off id:000000000000009b Ben\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Removed"), std::string::npos) << text;
    const TeacherSettings back = ParseSettings(text);
    EXPECT_EQ(back.readAloud, settings.readAloud);
    EXPECT_TRUE(back.readAloudYoungest);
    EXPECT_EQ(back.speechRate, SpeechRate::Slow);
    // Ben said no, Anna yes at any level, a student without a choice follows the default.
    EXPECT_FALSE(back.ReadsAloudFor(0x9b, 0));
    EXPECT_TRUE(back.ReadsAloudFor(0x3f2a9c0e12ab44d1, 9));
    // No student with id 0x5e is in the file, so readAloudYoungest decides, and it depends on the
    // level: 1 is still read aloud, 2 no longer.
    EXPECT_TRUE(back.ReadsAloudFor(0x5e, 1));
    EXPECT_FALSE(back.ReadsAloudFor(0x5e, 2));
    // Nothing is written for the defaults, so a file without reading aloud stays as it was.
    EXPECT_EQ(FormatSettings(TeacherSettings{}).find("read-aloud"), std::string::npos);
    EXPECT_EQ(FormatSettings(TeacherSettings{}).find("speech-rate"), std::string::npos);
}

TEST(SettingsFormat, ReadsWhatATextEditorLeaves) {
    // A byte order mark, CRLF line ends, a blank line, a note and a last line without a line end
    // must all be accepted, as editors leave such things behind.
    const TeacherSettings settings = ParseSettings(
        "\xEF\xBB\xBFLernova settings 1\r\n"
        "\r\n"
        "# a note\r\n"
        "extra-time 25% Ben  Cole\r\n"
        "extra-time 999s Di");
    EXPECT_FALSE(settings.HasPassword());
    // The carriage return must not become part of a name, while the two spaces inside "Ben  Cole"
    // must stay. Neither line has an id, so both land in the by-name table.
    EXPECT_EQ(settings.extraTimeByName, (ExtraTimeTable{{"Ben  Cole", kQuarter}, {"Di", ExtraTime::Seconds(999)}}));
}

class DamagedSettings : public ::testing::TestWithParam<std::string> {};

// Only FormatError counts as a refusal; any other exception leaves the try block and fails the
// test. The length check asks for a sentence that can be shown to a teacher, not an empty or
// one-word reason.
TEST_P(DamagedSettings, AreRefusedWithAReason) {
    try {
        ParseSettings(GetParam());
        ADD_FAILURE() << "read: " << GetParam();
    } catch (const FormatError& e) {
        EXPECT_GT(std::string(e.what()).size(), 10u);
    }
}

// The cases cover a missing or different first line, unknown words, repeated single entries,
// amounts not offered, unfinished or unknown escapes, impossible dates and malformed ids. The last
// one needs its length given: 19 characters of heading, a NUL and a line feed make 21. Without the
// length the string would end at the NUL and be a valid file.
INSTANTIATE_TEST_SUITE_P(
    SettingsFormat, DamagedSettings,
    ::testing::Values<std::string>(
        "", "\n", "Lernova settings 2\n", "password $argon2id$v=19$m=8,t=1,p=1$c2FsdA$aGFzaA\n",
        "Lernova settings 1\ncolour blue\n", "Lernova settings 1\npassword hunter2\n",
        "Lernova settings 1\npassword $argon2id$v=19$m=8,t=1,p=1$c2FsdA$aGFzaA\n"
        "password $argon2id$v=19$m=8,t=1,p=1$c2FsdA$aGFzaA\n",
        "Lernova settings 1\npassword $argon2id$v=19$m=1048576,t=10,p=1$c2FsdA$aGFzaA\n",
        "Lernova settings 1\nextra-time 30% Ann\n", "Lernova settings 1\nextra-time 0s Ann\n",
        "Lernova settings 1\nextra-time 50 Ann\n", "Lernova settings 1\nextra-time 50%\n",
        "Lernova settings 1\nextra-time 50% Ann\\\n", "Lernova settings 1\nextra-time 50% A\\tB\n",
        "Lernova settings 1\nclass-name 4B\nclass-name 4C\n", "Lernova settings 1\nterm-start 2026-9-7\n",
        "Lernova settings 1\nterm-start 2026-02-30\n",
        "Lernova settings 1\nterm-start 2026-09-07\nterm-start 2027-01-04\n",
        "Lernova settings 1\nschool-contact Ann\nschool-contact Ben\n",
        "Lernova settings 1\nread-aloud yes id:000000000000009b Ann\n", "Lernova settings 1\nread-aloud on\n",
        "Lernova settings 1\nread-aloud on Ann\n", "Lernova settings 1\nread-aloud on id:00000000000000zz Ann\n",
        "Lernova settings 1\nread-aloud-youngest maybe\n", "Lernova settings 1\nspeech-rate fast\n",
        "Lernova settings 1\nextra-time 50% id:12ab Ann\n", "Lernova settings 1\nextra-time 50% id:0000000000000001\n",
        std::string("Lernova settings 1\n\0\n", 21)));

class SettingsFile : public DataFolderTest {
protected:
    // gTeacherSettings is global and outlives the test, so a hash left in it would lock the next
    // one. It is reset before the base class takes its folder down.
    void TearDown() override {
        ResetTeacherSettings();
        DataFolderTest::TearDown();
    }
    std::string Path() const { return SettingsFilePath(); }
};

TEST_F(SettingsFile, LivesInTheDataFolderAndAMissingOneMeansNoPassword) {
    EXPECT_EQ(Path(), (folder_ / "Lernova_Settings.txt").string());
    // Something in memory that the load has to clear. Without it the check below would pass even
    // if a missing file left the old settings in place.
    gTeacherSettings.passwordHash = HashOf("stale");
    EXPECT_EQ(LoadTeacherSettings().outcome, LoadOutcome::CreatedFresh);
    EXPECT_FALSE(gTeacherSettings.HasPassword());
    // CreatedFresh speaks of the settings in memory: loading alone writes nothing, and the folder
    // stays empty until something is saved.
    EXPECT_TRUE(Listing().empty());
}

TEST_F(SettingsFile, TheFileNeverHoldsThePassword) {
    const std::string password = "Tr0ub4dor&3";
    const std::string hash = HashOf(password);
    ASSERT_TRUE(UpdateTeacherSettings([&](TeacherSettings& s) { s.passwordHash = hash; }).saved);
    const std::string bytes = ReadBytes(Path());
    // Finding the hash proves that the right file was read, without which the two searches for the
    // password would mean nothing.
    EXPECT_NE(bytes.find(hash), std::string::npos);
    EXPECT_EQ(bytes.find(password), std::string::npos);
    EXPECT_EQ(bytes.find("Tr0ub4dor"), std::string::npos);
    EXPECT_EQ(Listing(), std::vector<std::string>{"Lernova_Settings.txt"});  // no temporary left
}

TEST_F(SettingsFile, ADamagedFileIsSetAsideAndTheProgramHasNoPassword) {
    const std::string damaged = "Lernova settings 1\npassword $argon2id$v=19$m=65536,t=2,p=1$cut";
    WriteBytes(Path(), damaged);
    gTeacherSettings.passwordHash = HashOf("stale");
    const LoadResult loaded = LoadTeacherSettings();
    EXPECT_EQ(loaded.outcome, LoadOutcome::Refused);
    EXPECT_NE(loaded.reason.find("Line 2"), std::string::npos);
    EXPECT_EQ(loaded.keptAs, Path() + ".damaged-1");
    EXPECT_EQ(ReadBytes(loaded.keptAs), damaged);
    EXPECT_FALSE(gTeacherSettings.HasPassword());
    // The file was renamed, not copied: the usual name is free again, and a later save cannot
    // overwrite the damaged text, from which the teacher may still recover something.
    EXPECT_EQ(Listing(), std::vector<std::string>{"Lernova_Settings.txt.damaged-1"});
}

TEST_F(SettingsFile, AnUpdateKeepsWhatAnotherComputerWrote) {
    ASSERT_TRUE(UpdateTeacherSettings([](TeacherSettings& s) { s.SetExtraTime(1, "Ann", kHalf, {}); }).saved);
    // Another computer on the same folder gives Bo extra time and sets a password.
    TeacherSettings other = ParseSettings(ReadBytes(Path()));
    // "other" is a separate object written straight to the disk, so gTeacherSettings still knows
    // only Ann at this point.
    other.SetExtraTime(2, "Bo", kQuarter, {});
    other.passwordHash = HashOf("theirs");
    WriteBytes(Path(), FormatSettings(other));

    // An update reads the file first, applies the change to what it found and then writes the
    // result. Were the change applied to the settings in memory, saving Cy would wipe out Bo and
    // the new password.
    const SettingsUpdate update =
        UpdateTeacherSettings([](TeacherSettings& s) { s.SetExtraTime(3, "Cy", kHalf, {}); });
    ASSERT_TRUE(update.saved);
    EXPECT_EQ(update.loaded.outcome, LoadOutcome::Loaded);
    EXPECT_EQ(gTeacherSettings.extraTime,
              (std::map<Identity, StudentExtraTime>{{1, {"Ann", kHalf}}, {2, {"Bo", kQuarter}}, {3, {"Cy", kHalf}}}));
    EXPECT_EQ(gTeacherSettings.passwordHash, other.passwordHash);
    EXPECT_EQ(ParseSettings(ReadBytes(Path())).extraTime, gTeacherSettings.extraTime);
}

TEST_F(SettingsFile, AFailedWriteLeavesTheFileAsItWas) {
    ASSERT_TRUE(UpdateTeacherSettings([](TeacherSettings& s) { s.SetExtraTime(1, "Ann", kHalf, {}); }).saved);
    const std::string before = ReadBytes(Path());
    {
        // The limit is the size of the present file, so the longer text with a second student
        // cannot be written in full. The inner block lifts the limit before the checks that
        // follow.
        const FileSizeLimit limit(before.size());
        const SettingsUpdate update =
            UpdateTeacherSettings([](TeacherSettings& s) { s.SetExtraTime(2, "A much longer name", kHalf, {}); });
        EXPECT_FALSE(update.saved);
        EXPECT_NE(update.saved.error.find("Lernova_Settings.txt"), std::string::npos);
    }
    EXPECT_EQ(ReadBytes(Path()), before);
    // Ann's time must still hold in memory as well, and the folder must contain no half-written
    // temporary file.
    EXPECT_EQ(gTeacherSettings.ExtraTimeOf(1, "Ann"), kHalf);
    EXPECT_EQ(Listing(), std::vector<std::string>{"Lernova_Settings.txt"});
}

// What the README tells a teacher who forgot the password: delete the line starting with
// "password" in Lernova_Settings.txt, with any text editor.
TEST_F(SettingsFile, RemovingThePasswordLineForgetsOnlyThePassword) {
    ASSERT_TRUE(UpdateTeacherSettings([&](TeacherSettings& s) {
                    s.passwordHash = HashOf("forgotten");
                    s.SetExtraTime(1, "Ann", kHalf, {});
                }).saved);
    std::string kept;
    const std::string bytes = ReadBytes(Path());
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t end = bytes.find('\n', at);
        // The +1 keeps the line feed with its line, and the next line starts one past it. This
        // relies on the file ending in a line feed, as the saved text does.
        const std::string line = bytes.substr(at, end - at + 1);
        if (!line.starts_with("password")) kept += line;
        at = end + 1;
    }
    WriteBytes(Path(), kept);
    // Loaded, not Refused: a file without a password line is complete, so nothing is set aside and
    // Ann's time survives.
    EXPECT_EQ(LoadTeacherSettings().outcome, LoadOutcome::Loaded);
    EXPECT_FALSE(gTeacherSettings.HasPassword());
    EXPECT_EQ(gTeacherSettings.ExtraTimeOf(1, "Ann"), kHalf);
}

// The help tells the same way out as the file: its name and the line's first word.
TEST(TeacherHelp, GivesTheWayOutThatWorks) {
    const std::string help = TeacherHelpText();
    // The name comes from the constant, so renaming the file without changing the help fails here.
    EXPECT_NE(help.find("<b>" + std::string(kSettingsFileName) + "</b>"), std::string::npos);
    EXPECT_NE(help.find("deletes the one line that starts with <b>password</b>"), std::string::npos);
    TeacherSettings settings;
    settings.passwordHash = HashOf("secret");
    const std::string text = FormatSettings(settings);
    // Ties the help's wording to the writer: the line must really begin with this word, followed
    // by a space.
    EXPECT_NE(text.find("\npassword "), std::string::npos);
}

}  // namespace
