// Reading the system's font list ahead, while the first windows are being made.
#pragma once

#include <thread>

namespace lernova {

// For its lifetime, a thread of its own fills Qt's font database (for fontconfig: parsing its
// configuration and listing every font, the largest single cost of a start). The first text
// measured or painted then finds the list ready, or waits for the rest of it. Make it once the
// QGuiApplication exists; it waits for the thread when it goes, before the application does.
class FontsReadAhead {
public:
    FontsReadAhead();
    ~FontsReadAhead();
    FontsReadAhead(const FontsReadAhead&) = delete;
    FontsReadAhead& operator=(const FontsReadAhead&) = delete;

private:
    std::thread thread_;
};

}  // namespace lernova
