/*
 * Keeps one shared speaker, built by a function looked up in a separately loaded module. A speaker
 * set by UseVoiceForTests wins over it and is not deleted here. Otherwise the kept one is reused
 * while the rate stays the same; a new rate deletes it and makes another.
 */
#include "testing/read_aloud.h"

#include <QCoreApplication>
#include <QString>

#include "toolkit/module.h"

namespace lernova {

namespace {

using MakeSpeaker = Speaker* (*)(int slow);

Speaker* gVoiceForTests = nullptr;
// Let go when the program quits, while Qt and the speech plugins are still there; never by a
// static destructor after them.
Speaker* gVoice = nullptr;
SpeechRate gVoiceRate = SpeechRate::Normal;

void LetGoOfTheVoice() {
    delete gVoice;
    gVoice = nullptr;
}

}  // namespace

Speaker* TestVoice(SpeechRate rate, std::string* problem) {
    problem->clear();
    if (gVoiceForTests != nullptr) return gVoiceForTests;
    if (gVoice != nullptr && gVoiceRate == rate) return gVoice;
    const QString file =
        ModuleFile(QStringLiteral(LERNOVA_SPEECH_MODULE), QStringLiteral(LERNOVA_SPEECH_MODULE_DIR));
    QString why;
    const auto make = reinterpret_cast<MakeSpeaker>(ModuleSymbol(file, "lernova_make_speaker", &why));
    if (make == nullptr) {
        *problem = (why.isEmpty() ? QStringLiteral("the file %1 does not hold the voice.").arg(file) : why).toStdString();
        return nullptr;
    }
    // Connected while no voice is held, so a change of rate does not connect again. Deleting
    // through a null gVoice does nothing.
    if (gVoice == nullptr && QCoreApplication::instance() != nullptr)
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &LetGoOfTheVoice);
    LetGoOfTheVoice();
    gVoice = make(rate == SpeechRate::Slow ? 1 : 0);
    gVoiceRate = rate;
    return gVoice;
}

void UseVoiceForTests(Speaker* voice) {
    gVoiceForTests = voice;
}

}  // namespace lernova
