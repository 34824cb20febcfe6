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
// for names that need escaping.
void MakeSeeds(const std::string& folder) {
    SetHashLimits(FastestHashLimits());
    TeacherSettings settings;
    std::ofstream(folder + "/empty", std::ios::binary) << FormatSettings(settings);
    settings.passwordHash = HashPassword("apple tree").value_or("");
    settings.SetExtraTime("Ana", ExtraTime::Percent(25));
    settings.SetExtraTime("Zo\u00EB Berg", ExtraTime::Percent(100));
    settings.SetExtraTime("back\\slash\nand break", ExtraTime::Seconds(45));
    settings.SetExtraTime("", ExtraTime::Percent(50));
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
    for (const auto& [name, extra] : read.extraTime) Check(ValidExtraTime(extra) && !extra.IsNone());
    const std::string written = FormatSettings(read);
    const TeacherSettings again = ParseSettings(written);
    Check(again.passwordHash == read.passwordHash && again.extraTime == read.extraTime);
    Check(FormatSettings(again) == written);
    return 0;
}
