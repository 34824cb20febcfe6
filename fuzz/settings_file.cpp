// Feeds arbitrary bytes to the teacher's settings reader. Whatever it accepts must write out
// and read back the same, with only choices the program offers; whatever it refuses must come
// with a reason. Never touches the data folder.
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "teacher/core/password.h"
#include "teacher/core/settings.h"

namespace {

using namespace lernova;
using fuzz::Check;

// Seeds written by the program's own writer: empty settings, and a password with extra time
// and reading aloud for names that need escaping.
void MakeSeeds(const std::string& folder) {
    SetHashLimits(FastestHashLimits());
    TeacherSettings settings;
    std::ofstream(folder + "/empty", std::ios::binary) << FormatSettings(settings);
    settings.passwordHash = HashPassword("apple tree").value_or("");
    settings.SetExtraTime(0x3f2a9c0e12ab44d1, "Ana", ExtraTime::Percent(25), {});
    settings.SetExtraTime(0x9b00c1d2e3f40516, "Zo\u00EB Berg", ExtraTime::Percent(100), {});
    settings.SetExtraTime(0x51, "back\\slash\nand break", ExtraTime::Seconds(45), {});
    settings.SetExtraTimeByName("Older Line", ExtraTime::Percent(50));
    settings.SetReadAloud(0x3f2a9c0e12ab44d1, "Ana", true);
    settings.SetReadAloud(0x51, "back\\slash\nand break", false);
    settings.readAloudYoungest = true;
    settings.speechRate = SpeechRate::Slow;
    std::ofstream(folder + "/class", std::ios::binary) << FormatSettings(settings);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::HandleMakeSeeds(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TeacherSettings read;
    try {
        read = ParseSettings(bytes);
    } catch (const FormatError& e) {
        Check(std::string(e.what()).size() > 0);
        return 0;
    }
    Check(read.passwordHash.empty() || PlausibleHash(read.passwordHash));
    for (const auto& [id, entry] : read.extraTime) Check(ValidExtraTime(entry.extra) && !entry.extra.IsNone());
    for (const auto& [name, extra] : read.extraTimeByName) Check(ValidExtraTime(extra) && !extra.IsNone());
    const std::string written = FormatSettings(read);
    const TeacherSettings again = ParseSettings(written);
    Check(again.passwordHash == read.passwordHash && again.extraTime == read.extraTime &&
          again.extraTimeByName == read.extraTimeByName && again.readAloud == read.readAloud &&
          again.readAloudYoungest == read.readAloudYoungest && again.speechRate == read.speechRate);
    Check(FormatSettings(again) == written);
    return 0;
}
