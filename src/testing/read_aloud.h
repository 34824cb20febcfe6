// The voice of a test read aloud. It is made on the first test that needs it, from the module
// lernova-speech.so, so that the program starts without the speech libraries.
#pragma once

#include <string>

#include "testing/core/speaker.h"

namespace lernova {

// The voice, made at `rate` (again when the rate changed); null when it cannot be had, with
// the reason in `problem`. A voice that is had but does not work says so in its Problem().
Speaker* TestVoice(SpeechRate rate, std::string* problem);

// For tests: the voice every later TestVoice returns, or null to take the module's again.
void UseVoiceForTests(Speaker* voice);

}  // namespace lernova
