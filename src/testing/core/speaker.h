// A voice for reading a test aloud. The program's own is in the module lernova-speech.so
// (Qt TextToSpeech); tests put one in that writes down what it was asked to say.
#pragma once

#include <string>

namespace lernova {

class Speaker {
public:
    virtual ~Speaker() = default;
    // Starts saying `text` at once, cutting off what is still being said: the newest question
    // is the one that counts. Never waits for the voice.
    virtual void Say(const std::string& text) = 0;
    virtual void Stop() = 0;
    // A voice starts in the background; until it has, Problem() cannot know yet.
    virtual bool Started() const = 0;
    // Empty while the voice works (or is starting); otherwise a sentence for the teacher
    // saying what is wrong.
    virtual std::string Problem() const = 0;
};

// How fast the voice reads, as the teacher sets it.
enum class SpeechRate { Normal, Slow };

}  // namespace lernova
