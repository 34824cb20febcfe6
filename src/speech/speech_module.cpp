// The module lernova-speech.so: the voice of a test read aloud, through Qt TextToSpeech
// (speech-dispatcher with espeak-ng, or Flite). Kept out of the program so that it starts
// without the speech libraries; loaded when a student who has questions read starts a test.
#include <QString>
#include <QTextToSpeech>
#include <QVoice>
#include <memory>

#include "testing/core/speaker.h"

namespace lernova {
namespace {

constexpr const char* kNoVoice = "No voice is installed on this computer: install speech-dispatcher and espeak-ng";

class QtSpeaker final : public Speaker {
public:
    explicit QtSpeaker(SpeechRate rate) {
        // speech-dispatcher first, where it is installed; Qt's own choice otherwise.
        const QStringList engines = QTextToSpeech::availableEngines();
        if (engines.isEmpty()) return;
        const QString engine = engines.contains(QStringLiteral("speechd")) ? QStringLiteral("speechd") : QString();
        voice_ = std::make_unique<QTextToSpeech>(engine);
        if (voice_->state() == QTextToSpeech::BackendError || voice_->availableVoices().isEmpty()) {
            voice_.reset();
            return;
        }
        voice_->setRate(rate == SpeechRate::Slow ? -0.4 : 0.0);
    }

    void Say(const std::string& text) override {
        if (!voice_ || text.empty()) return;
        voice_->stop();
        voice_->say(QString::fromStdString(text));
    }
    void Stop() override {
        if (voice_) voice_->stop();
    }
    std::string Problem() const override {
        if (!voice_) return kNoVoice;
        if (voice_->state() == QTextToSpeech::BackendError) return "The voice stopped working on this computer.";
        return {};
    }

private:
    std::unique_ptr<QTextToSpeech> voice_;
};

}  // namespace
}  // namespace lernova

// The module's one entry point: a new voice, owned by the caller.
extern "C" __attribute__((visibility("default"))) lernova::Speaker* lernova_make_speaker(int slow) {
    return new lernova::QtSpeaker(slow != 0 ? lernova::SpeechRate::Slow : lernova::SpeechRate::Normal);
}
