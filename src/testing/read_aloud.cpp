#include "testing/read_aloud.h"

#include <QString>
#include <memory>

#include "toolkit/module.h"

namespace lernova {

namespace {

using MakeSpeaker = Speaker* (*)(int slow);

Speaker* gVoiceForTests = nullptr;
std::unique_ptr<Speaker> gVoice;
SpeechRate gVoiceRate = SpeechRate::Normal;

}  // namespace

Speaker* TestVoice(SpeechRate rate, std::string* problem) {
    problem->clear();
    if (gVoiceForTests != nullptr) return gVoiceForTests;
    if (gVoice && gVoiceRate == rate) return gVoice.get();
    const QString file =
        ModuleFile(QStringLiteral(LERNOVA_SPEECH_MODULE), QStringLiteral(LERNOVA_SPEECH_MODULE_DIR));
    QString why;
    const auto make = reinterpret_cast<MakeSpeaker>(ModuleSymbol(file, "lernova_make_speaker", &why));
    if (make == nullptr) {
        *problem = (why.isEmpty() ? QStringLiteral("the file %1 does not hold the voice.").arg(file) : why).toStdString();
        return nullptr;
    }
    gVoice.reset(make(rate == SpeechRate::Slow ? 1 : 0));
    gVoiceRate = rate;
    return gVoice.get();
}

void UseVoiceForTests(Speaker* voice) {
    gVoiceForTests = voice;
}

}  // namespace lernova
